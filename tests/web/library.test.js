// The library of sections in the page. The module: the UIUC zip's directory read by the core, each file
// inflated as the browser does (raw deflate, a byte past its stated size at most) and listed with the
// readouts velmora-convert --info --json gives it, number for number; a bomb, a broken entry and an
// archive cut short refused with the converter's reasons. The page, in headless Chromium: a zip and a
// folder chosen, the table filling until the dialog says it is done, the filters typed into, a heading
// sorting, Return opening a section as a file opened is, and the overlay drawn at one scale.
//   node library.test.js PAGE_DIR VELMORA_CONVERT CORPUS_DIR NODE_MODULES
'use strict';
const { spawnSync } = require('child_process');
const assert = require('assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const [pageDir, convert, corpus, modules] = process.argv.slice(2);
const uiuc = path.join(corpus, 'uiuc', 'coord_seligFmt.zip');
if (!fs.existsSync(uiuc)) {
  console.log(`SKIP: no UIUC zip at ${uiuc}`);
  process.exit(0);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-library-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
const { browserArgs, openPage } = require('./browser');

// A zip archive as a zip tool writes one; Claimed the size its headers state.
function makeZip(files) {
  const locals = [], central = [];
  let offset = 0;
  for (const f of files) {
    const data = f.stored ? f.bytes : zlib.deflateRawSync(f.bytes);
    const crc = zlib.crc32 ? zlib.crc32(f.bytes) : crc32(f.bytes);
    const size = f.claimed ?? f.bytes.length;
    const name = Buffer.from(f.name);
    const head = (central_) => {
      const b = Buffer.alloc(central_ ? 46 : 30);
      let i = 0;
      b.writeUInt32LE(central_ ? 0x02014b50 : 0x04034b50, i); i += 4;
      if (central_) { b.writeUInt16LE(20, i); i += 2; }
      b.writeUInt16LE(20, i); i += 2;
      b.writeUInt16LE(0, i); i += 2;
      b.writeUInt16LE(f.stored ? 0 : 8, i); i += 2;
      b.writeUInt32LE(0, i); i += 4;
      b.writeUInt32LE(crc >>> 0, i); i += 4;
      b.writeUInt32LE(data.length, i); i += 4;
      b.writeUInt32LE(size, i); i += 4;
      b.writeUInt16LE(name.length, i); i += 2;
      b.writeUInt16LE(0, i); i += 2;
      if (central_) { i += 6; b.writeUInt32LE(0, i); i += 4; b.writeUInt32LE(offset, i); }
      return Buffer.concat([b, name]);
    };
    central.push(head(true));
    const local = Buffer.concat([head(false), data]);
    locals.push(local);
    offset += local.length;
  }
  const dir = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(files.length, 8);
  end.writeUInt16LE(files.length, 10);
  end.writeUInt32LE(dir.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, dir, end]);
}
function crc32(bytes) {
  let c, crc = 0xFFFFFFFF;
  for (const b of bytes) {
    c = (crc ^ b) & 0xFF;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    crc = c ^ (crc >>> 8);
  }
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

// Each file of the archive listed by the module, inflated by Node's zlib as the page's browser inflates.
function listed(M, archive) {
  const d = M.libraryZip(archive);
  if (d.error !== undefined) return d;
  return d.entries.map((e, i) => {
    let bytes = Buffer.alloc(0), cut = false, broken = false;
    if (e.error === undefined) {
      const packed = archive.subarray(e.offset, e.offset + e.packed);
      if (e.method === 0) bytes = packed;
      else {
        try {
          bytes = zlib.inflateRawSync(packed, { maxOutputLength: e.size + 1 });
        } catch (error) {
          if (error.code === 'ERR_BUFFER_TOO_LARGE') cut = true;
          else broken = true;
        }
      }
    }
    return M.libraryZipEntry(i, bytes, cut, broken, e.error ?? '');
  });
}

async function module_() {
  const moduleJs = path.join(pageDir, 'velmora.js');
  const wasmBinary = fs.readFileSync(path.join(pageDir, 'velmora.wasm'));
  const M = await require(path.resolve(moduleJs))({ wasmBinary });
  const archive = fs.readFileSync(uiuc);
  const rows = listed(M, archive);
  assert.equal(rows.length, 1621);
  const r = spawnSync(convert, ['--info', '--json', uiuc], { encoding: 'utf8', maxBuffer: 1 << 28 });
  const theirs = JSON.parse(r.stdout);
  assert.equal(theirs.length, rows.length);
  let same = 0, compared = 0;
  for (const [i, row] of rows.entries()) {
    const t = theirs[i];
    assert.equal(row.file, t.file);
    assert.equal(row.read, t.error === undefined, `${t.file}: ${row.error}`);
    if (!row.read) {
      assert.equal(row.error, t.error);
      continue;
    }
    assert.equal(row.name, t.name);
    assert.equal(row.points, t.points);
    // The readouts rest on hypot() and the spline's roots, whose last bits the browser's C library and the
    // desktop's round apart now and then: the same within 2e-15 of the chord, to the bit mostly.
    const near = (a, b) => Math.abs(a - b) <= 8 * Number.EPSILON * Math.max(Math.abs(b), 1);
    for (const [mine, desk] of [[row.thickness, t.thickness.value], [row.thicknessAt, t.thickness.x],
      [row.camber, t.camber.value], [row.camberAt, t.camber.x], [row.noseRadius, t.nose_radius],
      [row.te, t.te_thickness]]) {
      assert.ok(near(mine, desk), `${t.file}: ${mine} ${desk}`);
      same += mine === desk;
      ++compared;
    }
  }
  // Hostile archives, refused as the converter refuses them.
  const section = fs.readFileSync(path.join(pageDir, '..', '..', 'tests', 'data', 'naca2412.dat'));
  const bombZip = makeZip([{ name: 'bomb.dat', bytes: Buffer.alloc(64 << 20, 32) },
    { name: 'liar.dat', bytes: Buffer.alloc(5000, 120), claimed: 4990 },
    { name: 'broken.dat', bytes: section }, { name: 'ok.dat', bytes: section, stored: true }]);
  const at = bombZip.indexOf('broken.dat') + 10 + 30;
  bombZip[at] ^= 0x5A;
  const file = path.join(work, 'hostile.zip');
  fs.writeFileSync(file, bombZip);
  const desktop = JSON.parse(spawnSync(convert, ['--info', '--json', file], { encoding: 'utf8' }).stdout);
  const page = listed(M, bombZip);
  assert.deepEqual(page.map(p => p.error ?? null), desktop.map(d => d.error ?? null));
  assert.equal(page[3].thickness, desktop[3].thickness.value);
  const cut = bombZip.subarray(0, bombZip.length >> 1);
  fs.writeFileSync(path.join(work, 'cut.zip'), cut);
  const cutDesktop = JSON.parse(spawnSync(convert, ['--info', '--json', path.join(work, 'cut.zip')], { encoding: 'utf8' }).stdout);
  assert.equal(M.libraryZip(cut).error, cutDesktop[0].error);
  console.log(`library module: ${rows.length} files of the UIUC zip as the converter lists them (${same} of ${compared} ` +
    'readouts to the bit), 4 hostile entries');
}

async function page_() {
  const { chromium } = require(path.join(path.resolve(modules), 'playwright-core'));
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: browserArgs });
  try {
    const { page, errors } = await openPage(browser, pageDir, 'de-DE');
    await page.click('#libraryButton');
    await page.waitForSelector('#libraryDialog[open]');
    // The UIUC zip: all its files listed once the dialog says it is done.
    await page.setInputFiles('#libraryZip', uiuc);
    await page.waitForSelector('#libraryDialog[data-done="1"]');
    const count = () => page.$$eval('#libraryTable tbody tr', r => r.length);
    assert.equal(await count(), 1621);
    assert.equal(await page.textContent('#libraryStatus'), '1621 Dateien, 1620 Profile; 1621 gezeigt');
    // Filters typed into: the German decimal comma, a camber from 4 %, a name.
    await page.fill('#libraryThicknessFrom', '');
    await page.click('#libraryThicknessFrom');
    await page.keyboard.type('11,5');
    await page.click('#libraryThicknessTo');
    await page.keyboard.type('12,5');
    await page.click('#libraryCamberFrom');
    await page.keyboard.type('4');
    const files = () => page.$$eval('#libraryTable tbody tr', r => r.map(t => t.cells[1].textContent));
    const values = col => page.$$eval('#libraryTable tbody tr', (r, c) => r.map(t => t.cells[c].textContent), col);
    const few = await files();
    assert.ok(few.length > 3 && few.length < 200, String(few.length));
    for (const v of await values(2)) {
      const n = Number(v.replace(',', '.'));
      assert.ok(n >= 11.5 && n <= 12.5, v);
    }
    for (const v of await values(4)) assert.ok(Number(v.replace(',', '.')) >= 4, v);
    // Sorted by the camber, highest first after a second click.
    await page.click('#libraryTable th[data-key="camber"]');
    await page.click('#libraryTable th[data-key="camber"]');
    const cambers = (await values(4)).map(v => Number(v.replace(',', '.')));
    assert.deepEqual(cambers, [...cambers].sort((a, b) => b - a));
    // The name: the Clark Y; Return in the field opens it, as a file opened is.
    await page.fill('#libraryThicknessFrom', '');
    await page.fill('#libraryThicknessTo', '');
    await page.fill('#libraryCamberFrom', '');
    await page.click('#libraryName');
    await page.keyboard.type('clarky.dat');
    assert.deepEqual(await files(), ['coord_seligFmt/clarky.dat']);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.title.includes('clarky.dat | Anzahl'));
    assert.equal(await page.title(), 'Velmora | clarky.dat | Anzahl Koordinaten=' +
      JSON.parse(spawnSync(convert, ['--info', '--json', uiuc], { encoding: 'utf8', maxBuffer: 1 << 28 }).stdout)
        .find(t => t.file === 'coord_seligFmt/clarky.dat').points);
    assert.equal(await page.$eval('#libraryDialog', d => d.open), false);

    // A folder: its files, a subfolder with its reason; three picked and overlaid at one scale.
    const folder = path.join(work, 'series');
    fs.mkdirSync(path.join(folder, 'sub'), { recursive: true });
    fs.writeFileSync(path.join(folder, 'sub', 'x.dat'), 'X\n');
    for (const d of ['0012', '2412', '4415']) {
      const out = path.join(folder, `n${d}.dat`);
      assert.equal(spawnSync(convert, ['--naca', d, '--to', 'selig', '-o', out]).status, 0);
    }
    await page.click('#libraryButton');
    await page.waitForSelector('#libraryDialog[open]');
    await page.fill('#libraryName', ''); // the filters stay as they were typed: the name emptied
    await page.setInputFiles('#libraryFolder', folder);
    await page.waitForSelector('#libraryDialog[data-done="1"]');
    // Sorted as the user left it (by the camber, highest first, the subfolder last); by the file's name now.
    assert.deepEqual(await files(), ['n4415.dat', 'n2412.dat', 'n0012.dat', 'sub']);
    await page.click('#libraryTable th[data-key="file"]');
    assert.deepEqual(await files(), ['n0012.dat', 'n2412.dat', 'n4415.dat', 'sub']);
    assert.match(await page.$eval('#libraryTable tbody tr:last-child', t => t.cells[9].textContent), /Ordner/);
    await page.click('#libraryTable tbody tr:nth-child(1)');
    await page.click('#libraryTable tbody tr:nth-child(2)', { modifiers: ['Control'] });
    await page.click('#libraryTable tbody tr:nth-child(3)', { modifiers: ['Control'] });
    await page.click('#libraryOverlayButton');
    await page.waitForSelector('#overlay:not([hidden])');
    assert.match(await page.textContent('#overlayLargest'), /^größter Abstand der Umrisse [\d,]+ mm bei \d+ mm Tiefe zwischen n0012\.dat und n4415\.dat$/);
    // Each colour painted, each outline from the nose to the trailing edge at the one scale.
    const spans = await page.$eval('#overlayPlot', c => {
      const g = c.getContext('2d'), { data } = g.getImageData(0, 0, c.width, c.height);
      const colours = [[0xdc, 0, 0], [0, 0x5a, 0xdc], [0, 0x96, 0]];
      const out = colours.map(() => ({ n: 0, left: Infinity, right: -Infinity }));
      for (let y = 70; y < c.height; ++y) for (let x = 0; x < c.width; ++x) {
        const i = 4 * (y * c.width + x);
        colours.forEach((k, j) => {
          if (data[i] === k[0] && data[i + 1] === k[1] && data[i + 2] === k[2]) {
            ++out[j].n; out[j].left = Math.min(out[j].left, x); out[j].right = Math.max(out[j].right, x);
          }
        });
      }
      return { out, scale: Number(c.dataset.scale) };
    });
    const nose = 0.05 * spans.scale, tail = 1.05 * spans.scale;
    for (const s of spans.out) assert.ok(s.n > 100, JSON.stringify(spans));
    assert.ok(Math.abs(spans.out[2].left - nose) <= 3 && Math.abs(spans.out[2].right - tail) <= 3, JSON.stringify(spans));
    assert.equal(await page.$$eval('#overlayReadouts tr:first-child th', t => t.length), 3);
    assert.deepEqual(errors, []);
    console.log('library page: the UIUC zip listed, filtered, sorted and opened; a folder overlaid');
  } finally {
    await browser.close();
  }
}

(async () => {
  let failed = false;
  try {
    await module_();
    if (fs.existsSync(path.join(path.resolve(modules), 'playwright-core'))) await page_();
    else console.log(`library page: no playwright-core in ${modules}`);
  } catch (error) {
    failed = true;
    console.error(error);
  }
  process.exit(failed ? 1 : 0);
})();
