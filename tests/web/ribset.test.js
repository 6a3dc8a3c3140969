// The WebAssembly module opens a rib-set file with the section files it names and writes the whole set
// and a file per rib with the bytes velmora-convert --ribs writes; a set with an error is refused with the
// converter's message and line.
//   node ribset.test.js VELMORA_JS VELMORA_CONVERT SECTION TIP
'use strict';
const assert = require('assert/strict');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [moduleJs, convert, section, tip] = process.argv.slice(2);
if (!fs.existsSync(tip)) {
  console.log(`SKIP: no tip section at ${tip}`);
  process.exit(0);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-ribset-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

const sets = {
  // A tapered wing with washout, sweep, sheeting and two notches: every module of the cut line.
  'flügel.toml': 'root = "root.dat"\ntip = "tip.dat"\nhalf_span = 600\nribs = 7\nroot_chord = 200\n' +
    'tip_chord = 120\nwashout = 2\nsweep = 30\nsheeting_top = 1.5\nsheeting_bottom = 1\n' +
    '[[notch]]\nat = 30\nwidth = 6\ndepth = 5\nside = "top"\n' +
    '[[notch]]\nfrom_nose = 15\nwidth = 4\ndepth = 3\nside = "bottom"\n',
  // In inches, stations listed.
  'zoll.toml': 'root = "root.dat"\nunit = "in"\nhalf_span = 24\nstations = [0, 5, 11.5, 24]\n' +
    'root_chord = 8\ntip_chord = 5\nsheeting_top = 0.0625\n',
};
fs.copyFileSync(section, path.join(work, 'root.dat'));
fs.copyFileSync(tip, path.join(work, 'tip.dat'));
const given = ['root.dat', 'tip.dat'].map(name => ({ name, bytes: fs.readFileSync(path.join(work, name)) }));
const options = { offsetX: 0, offsetY: 0, offsetZ: 0, scale: 1, entity: 2, unit: 0, page: 0, maxPages: 500 };

// The WebAssembly given as bytes: Node has fetch, which the module would try on a path.
const wasmBinary = fs.readFileSync(path.resolve(moduleJs).replace(/\.js$/, '.wasm'));
require(path.resolve(moduleJs))({ wasmBinary }).then(M => {
  // A set that takes more than a slice is made on, as the page does between its slices.
  const whole = r => { while (r.pending) r = M.continueRibSet(1000); return r; };
  let compared = 0;
  for (const [name, text] of Object.entries(sets)) {
    fs.writeFileSync(path.join(work, name), text);
    const opened = whole(M.openRibSet(Buffer.from(text), name, given));
    assert.equal(opened.error, undefined, `${name}: ${opened.error}`);
    // The whole set in one drawing.
    for (const format of ['svg', 'dxf', 'pdf']) {
      const out = path.join(work, `${name}.${format}`);
      const r = spawnSync(convert, ['--ribs', path.join(work, name), '--to', format, '-o', out], { encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      const saved = M.saveRibSet(format, false, options);
      assert.equal(saved.error, undefined, `${name} ${format}: ${saved.error}`);
      assert.equal(saved.files.length, 1);
      const desktop = fs.readFileSync(r.stdout.trim());
      assert.ok(Buffer.from(saved.files[0].bytes).equals(desktop), `${name} as ${format}: other bytes`);
      ++compared;
    }
    // A file per rib, named as -d names them.
    for (const [format, args] of [['selig', []], ['dxf', ['--lwpolyline']], ['svg', []], ['csv', []]]) {
      const dir = path.join(work, `${name}-${format}`);
      fs.mkdirSync(dir);
      const r = spawnSync(convert, ['--ribs', path.join(work, name), '--to', format, ...args, '-d', dir], { encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      const saved = M.saveRibSet(format, true, options);
      assert.equal(saved.error, undefined, `${name} ${format}: ${saved.error}`);
      assert.deepEqual(saved.files.map(f => f.name), fs.readdirSync(dir).sort());
      for (const f of saved.files) {
        assert.ok(Buffer.from(f.bytes).equals(fs.readFileSync(path.join(dir, f.name))), `${name} ${f.name}: other bytes`);
        ++compared;
      }
    }
  }
  // In English and French as well: the labels' words and numbers (a decimal point in English, a comma in
  // French) the converter's in that language, byte for byte.
  for (const [code, locale] of [['en', 'en_US.UTF-8'], ['fr', 'fr_FR.UTF-8']]) {
    M.setLanguage(code);
    const name = 'flügel.toml';
    const opened = whole(M.openRibSet(Buffer.from(sets[name]), name, given));
    assert.equal(opened.error, undefined, `${code} ${name}: ${opened.error}`);
    for (const format of ['svg', 'dxf', 'pdf']) {
      const out = path.join(work, `${code}.${format}`);
      const r = spawnSync(convert, ['--ribs', path.join(work, name), '--to', format, '-o', out],
        { encoding: 'utf8', env: { ...process.env, LC_ALL: locale, LANGUAGE: '' } });
      assert.equal(r.status, 0, r.stderr);
      const saved = M.saveRibSet(format, false, options);
      assert.equal(saved.error, undefined, `${code} ${name} ${format}: ${saved.error}`);
      const desktop = fs.readFileSync(r.stdout.trim());
      assert.ok(Buffer.from(saved.files[0].bytes).equals(desktop), `${code}: ${name} as ${format}: other bytes`);
      assert.ok(desktop.includes(code === 'en' ? 'Chord 200 mm' : 'Corde 200 mm'), `${code}: ${name} as ${format}: not in ${code}`);
      ++compared;
    }
  }
  M.setLanguage('de');
  // An error in the set: the converter's words and line; a section not given: named.
  const wrong = 'root = "root.dat"\nhalf_span = 600\nribs = 1\nroot_chord = 200\n';
  fs.writeFileSync(path.join(work, 'falsch.toml'), wrong);
  const said = spawnSync(convert, ['--ribs', path.join(work, 'falsch.toml'), '--to', 'svg', '-o', path.join(work, 'x')], { encoding: 'utf8' }).stderr;
  const [, line, message] = said.match(/:(\d+): (.*)\n/);
  const refused = whole(M.openRibSet(Buffer.from(wrong), 'falsch.toml', given));
  assert.equal(refused.error, `${message}\nfalsch.toml, Zeile ${line}`);
  assert.equal(M.saveRibSet('svg', false, options).error, 'kein Rippensatz geöffnet');
  const missing = M.openRibSet(Buffer.from('root = "fehlt.dat"\nhalf_span = 600\nribs = 3\nroot_chord = 200\n'), 'fehlt.toml', given);
  assert.match(missing.error, /fehlt\.dat/);
  // Heavy sets made in the page's slices of a tenth of a second: a rib of many points, the core's plan of
  // many points, each begun only where it ends within its slice. The slices are measured (not bounded: the
  // machine sets their length), and the set made in them is the converter's to the byte.
  const heavy = {
    'lang.toml': 'root = "root.dat"\nhalf_span = 1000\nribs = 3\nroot_chord = 100000\nsheeting_top = 1.5\n' +
      'sheeting_bottom = 1.5\npoints = 100000\n',
    'kern.toml': 'root = "root.dat"\nhalf_span = 600\nribs = 2\nroot_chord = 200\npoints = 100000\n' +
      '[hotwire]\ntower_distance = 1000\nblock_left = 100\nkerf = 1e-9\nfeed = 300\n',
    // A core per panel, each its own step.
    'kerne.toml': 'root = "root.dat"\nroot_chord = 200\npoints = 50000\n[[panel]]\nspan = 300\nribs = 2\n' +
      '[[panel]]\nspan = 300\nribs = 2\ntip_chord = 150\n' +
      '[hotwire]\ntower_distance = 1000\nblock_left = 100\nkerf = 1e-9\nfeed = 300\n',
  };
  for (const [name, text] of Object.entries(heavy)) {
    fs.writeFileSync(path.join(work, name), text);
    const slices = [];
    const timed = make => { const t = performance.now(); const r = make(); slices.push(performance.now() - t); return r; };
    let r = timed(() => M.openRibSet(Buffer.from(text), name, given));
    while (r.pending) r = timed(() => M.continueRibSet(100));
    assert.equal(r.error, undefined, `${name}: ${r.error}`);
    const hot = text.includes('[hotwire]');
    const format = hot ? 'gcode' : 'svg';
    const out = path.join(work, `${name}.${format}`);
    const said = spawnSync(convert, ['--ribs', path.join(work, name), '--to', format, '-o', out], { encoding: 'utf8' });
    assert.equal(said.status, 0, said.stderr);
    const saved = hot ? M.ribSetGCode() : M.saveRibSet('svg', false, options);
    assert.equal(saved.error, undefined, `${name}: ${saved.error}`);
    const written = said.stdout.trim().split('\n');
    assert.equal(saved.files.length, written.length, name);
    saved.files.forEach((f, i) => assert.ok(Buffer.from(f.bytes).equals(fs.readFileSync(written[i])), `${name} ${f.name}: other bytes`));
    console.log(`${name}: ${slices.length} slices, the longest ${Math.max(...slices).toFixed(0)} ms ` +
      `(${slices.map(t => t.toFixed(0)).join(', ')})`);
  }
  // A rib is one step, which no slice divides: one whose cut line would hold the page beyond a quarter of a
  // second is refused from its numbers at once, in the first call, naming the rib and what to change (the
  // three ribs of 5,000 points at 100 m with 3 m of sheeting, 4.4 s a rib; 11.9 mm of sheeting on a rib of
  // 24 mm, where the offsets nearly meet). The converter makes them.
  for (const [name, text, rib] of [
    ['dick.toml', 'root = "root.dat"\nhalf_span = 600\nribs = 3\nroot_chord = 100000\npoints = 5000\n' +
      'sheeting_top = 3000\nsheeting_bottom = 3000\n', 1],
    ['eng.toml', 'root = "root.dat"\nhalf_span = 600\nribs = 2\nroot_chord = 200\npoints = 5000\n' +
      'sheeting_top = 11.9\nsheeting_bottom = 11.9\n', 1],
  ]) {
    const t = performance.now();
    const r = M.openRibSet(Buffer.from(text), name, given);
    const took = performance.now() - t;
    assert.equal(r.pending, undefined, name);
    assert.equal(r.error, `Rippe ${rib}: ihre Schnittlinie wäre zu viel Arbeit für einen Schritt der Seite ` +
      '(geschätzt über eine Viertelsekunde): weniger Punkte ("points"), eine dünnere Beplankung oder dünnere ' +
      'Aufleimer, oder den Satz im Programm oder mit velmora-convert machen', name);
    console.log(`${name}: refused in ${took.toFixed(0)} ms`);
  }
  // With no time to spare, a slice makes one step: each rib, then each of the core's three (the root face's
  // path, the tip face's, the cut from them), so that no slice holds a whole core of many points.
  {
    let r = M.openRibSet(Buffer.from(heavy['kern.toml']), 'kern.toml', given);
    let coreSteps = 0;
    while (r.pending) {
      if (r.made === r.count) coreSteps++;
      r = M.continueRibSet(0);
    }
    assert.equal(r.error, undefined, r.error);
    assert.equal(coreSteps, 3, 'the ribs all made, then the two faces before the cut');
  }
  // The ribs nested on the set's sheets: all sheets in one drawing with the bytes of velmora-convert --nest
  // -o, the set opened from its file and typed into the dialog's entries (the "Platten" group ticked) alike.
  {
    const name = 'platten.toml';
    const text = `${sets['flügel.toml']}[sheet]\nsize = [80, 700]\ngap = 2.5\ncopies = 2\nkerf = 0.2\n`;
    fs.writeFileSync(path.join(work, name), text);
    const opened = whole(M.openRibSet(Buffer.from(text), name, given));
    assert.equal(opened.error, undefined, `${name}: ${opened.error}`);
    assert.deepEqual([opened.entries.tables.sheet, opened.entries.fields.sheet_grain, opened.entries.fields.sheet_copies],
      [true, '0', '2']);
    assert.equal(opened.entries.fields.sheet_size, '80 700');
    const nested = M.ribSetSheets();
    assert.equal(nested.error, undefined, nested.error);
    assert.equal(nested.parts.length, 14);
    assert.equal(nested.cover.length, nested.sheets);
    const fromEntries = whole(M.ribSetFromEntries(opened.entries, given, name));
    assert.equal(fromEntries.error, undefined, `${name} typed: ${fromEntries.error}`);
    for (const format of ['svg', 'dxf', 'pdf']) {
      const out = path.join(work, `platten-cli.${format}`);
      const r = spawnSync(convert, ['--ribs', path.join(work, name), '--nest', '--to', format, '-o', out], { encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      const saved = M.ribSetNest(format, options);
      assert.equal(saved.error, undefined, `${name} ${format}: ${saved.error}`);
      assert.equal(saved.files.length, 1);
      assert.ok(Buffer.from(saved.files[0].bytes).equals(fs.readFileSync(r.stdout.trim())), `${name} nested as ${format}: other bytes`);
      ++compared;
    }
    // The sections the other way round, six ribs, no sheeting: at a gap of 2.5 the desktop's and the page's C
    // libraries once rounded the tip rib's outline apart in its last bits (the section's chord, a hypot) and
    // ordered places found alike apart, and the ribs lay elsewhere. The same placement and bytes at each gap.
    fs.copyFileSync(section, path.join(work, 'spitze.dat'));
    fs.copyFileSync(tip, path.join(work, 'wurzel.dat'));
    const swapped = [['wurzel.dat', tip], ['spitze.dat', section]].map(([name, from]) => ({ name, bytes: fs.readFileSync(from) }));
    for (const gap of ['2', '2.5']) {
      const name = `gedreht-${gap}.toml`;
      const text = 'root = "wurzel.dat"\ntip = "spitze.dat"\nhalf_span = 600\nribs = 6\nroot_chord = 200\n' +
        `tip_chord = 120\n[sheet]\nsize = [80, 700]\ngap = ${gap}\ncopies = 2\n`;
      fs.writeFileSync(path.join(work, name), text);
      const opened = whole(M.openRibSet(Buffer.from(text), name, swapped));
      assert.equal(opened.error, undefined, `${name}: ${opened.error}`);
      assert.equal(M.ribSetSheets().error, undefined, name);
      for (const format of ['svg', 'dxf', 'pdf']) {
        const out = path.join(work, `gedreht-${gap}-cli.${format}`);
        const r = spawnSync(convert, ['--ribs', path.join(work, name), '--nest', '--to', format, '-o', out], { encoding: 'utf8' });
        assert.equal(r.status, 0, r.stderr);
        const saved = M.ribSetNest(format, options);
        assert.equal(saved.error, undefined, `${name} ${format}: ${saved.error}`);
        assert.ok(Buffer.from(saved.files[0].bytes).equals(fs.readFileSync(r.stdout.trim())), `${name} nested as ${format}: other bytes`);
        ++compared;
      }
    }
    // Without the table: none, and the export says what to tick.
    const plain = whole(M.openRibSet(Buffer.from(sets['flügel.toml']), 'flügel.toml', given));
    assert.equal(plain.entries.tables.sheet, false);
    assert.equal(M.ribSetSheets(), null);
    assert.match(M.ribSetNest('svg', options).error, /^keine Platten/);
  }
  console.log(`rib sets: ${compared} files compared byte for byte with velmora-convert`);
});
