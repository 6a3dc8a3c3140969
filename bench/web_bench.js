// Times the page in headless Chromium on this machine: ready (module compiled, buttons usable), a 200-point
// file loaded and drawn, 1,000,000 points loaded and drawn, and a scroll through their listing; and the
// size of the folder, as it is and compressed as a web host sends it. Best of RUNS (default 5).
//   usage: node bench/web_bench.js NODE_MODULES [PAGE_DIR]
//   (NODE_MODULES: where playwright-core is, e.g. build/web-build/node-test/node_modules; PAGE_DIR:
//   build/web)
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const [modules, pageDir = 'build/web'] = process.argv.slice(2);
const { chromium } = require(path.join(path.resolve(modules), 'playwright-core'));
const serve = require('../tests/web/serve');
const runs = Number(process.env.RUNS || 5);
const args = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run'];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-web-bench-'));
const small = path.join(work, 'naca200.dat'), large = path.join(work, 'naca1m.dat');
execFileSync('python3', [path.join(__dirname, 'make_naca.py'), '200', small]);
execFileSync('python3', [path.join(__dirname, 'make_naca.py'), '1000000', large]);
const tip = path.join(work, 'naca2412.dat'), ribSet = path.join(work, 'wing.toml');
fs.copyFileSync(path.join(__dirname, '..', 'tests', 'data', 'naca2412.dat'), tip);
fs.writeFileSync(ribSet, 'root = "naca200.dat"\ntip = "naca2412.dat"\nhalf_span = 800\nribs = 20\nroot_chord = 220\n' +
  'tip_chord = 140\nsweep = 30\nwashout = 2\nsheeting_top = 1.5\nsheeting_bottom = 1.5\n' +
  '[[notch]]\nat = 25\nwidth = 6\ndepth = 5\nside = "top"\n');

// From the page asked for to the buttons usable (the module compiled and started), as the page measures it.
async function readyAt(page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-ready="1"]');
  return Number(await page.evaluate(() => document.body.dataset.readyMs));
}

// Served over http: the first visit (nothing kept), and the next (from the service worker's cache).
async function overHttp(base) {
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', args, locale: 'de-DE' });
  const page = context.pages()[0] || await context.newPage();
  const first = await readyAt(page, base);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const again = await readyAt(page, base);
  await context.close();
  return { httpFirst: first, httpAgain: again };
}

async function once(browser, base) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 }, locale: 'de-DE' });
  const ready = await readyAt(page, 'file://' + path.resolve(pageDir, 'index.html'));
  // From the file chosen to the section drawn, as the page measures it.
  const load = async file => {
    await page.setInputFiles('#openFile', file);
    await page.waitForFunction(name => document.title.includes(name + ' | Anzahl'), path.basename(file));
    return Number(await page.evaluate(() => document.body.dataset.loadMs));
  };
  const first = await load(small);
  // An edit of the 200 points ("Normalisieren"), from the click to the section drawn again.
  const edit = await page.evaluate(async () => {
    document.getElementById('editButton').click();
    const t0 = performance.now();
    document.querySelector('#editEntries [data-edit="Normalisieren"]').click();
    await new Promise(r => requestAnimationFrame(() => r()));
    return document.title.endsWith('| bearbeitet') ? performance.now() - t0 : NaN;
  });
  // A 20-rib set with its two sections, from chosen in "Öffnen …" to its pictures drawn.
  // The section is not saved after the edit: the set is opened without saving it, and loading the next
  // file discards the edit.
  page.on('dialog', d => (d.message().includes('jetzt speichern') ? d.dismiss() : d.accept()));
  await page.click('#ribButton');
  const t1 = Date.now();
  await page.setInputFiles('#ribFiles', [ribSet, small, tip]);
  await page.waitForFunction(() => document.getElementById('ribSummary').textContent.includes('20 Rippen'));
  const ribSet20 = Date.now() - t1;
  await page.click('#ribDialog button[value=close]');
  const million = await load(large);
  // While the readouts of the million points are measured (in a worker): a click on "Bearbeiten", from
  // the click to its menu drawn; and how long the readouts take to come.
  const { click, busy, readouts } = await page.evaluate(async () => {
    const t0 = performance.now();
    const busy = document.getElementById('readouts').textContent === '';
    document.getElementById('editButton').click();
    await new Promise(r => requestAnimationFrame(() => r()));
    const click = performance.now() - t0;
    document.getElementById('editButton').click();
    while (document.getElementById('readouts').textContent === '') await new Promise(r => setTimeout(r, 5));
    return { click, busy, readouts: performance.now() - t0 };
  });
  if (!busy) console.warn('the readouts came before the click: no measure of the page answering meanwhile');
  // A wheel step and a pan step over the million points: from the event to the next frame drawn, the
  // slowest of ten each (a step into the nose, where the points stand densest).
  const steps = await page.evaluate(async () => {
    const c = document.getElementById('plot');
    const r = c.getBoundingClientRect();
    const at = { clientX: r.left + r.width * 0.2, clientY: r.top + r.height / 2 };
    const frame = () => new Promise(done => requestAnimationFrame(() => setTimeout(done, 0)));
    const time = async fire => {
      let worst = 0;
      for (let i = 0; i < 10; ++i) {
        await frame();
        const t0 = performance.now();
        fire(i);
        await frame();
        worst = Math.max(worst, performance.now() - t0);
      }
      return worst;
    };
    const wheel = await time(() => c.dispatchEvent(new WheelEvent('wheel', { ...at, deltaY: -120, bubbles: true, cancelable: true })));
    c.dispatchEvent(new PointerEvent('pointerdown', { ...at, button: 2, buttons: 2, pointerId: 1, bubbles: true }));
    const pan = await time(i => c.dispatchEvent(new PointerEvent('pointermove', { ...at, clientX: at.clientX + 10 * (i + 1), buttons: 2, pointerId: 1, bubbles: true })));
    c.dispatchEvent(new PointerEvent('pointerup', { ...at, button: 2, pointerId: 1, bubbles: true }));
    return { wheel, pan };
  });
  // A scroll through the listing, frame by frame: the slowest frame.
  const frame = await page.evaluate(async () => {
    const list = document.getElementById('listing');
    let worst = 0, last = performance.now();
    for (let i = 0; i < 60; ++i) {
      list.scrollTop += 300000;
      await new Promise(r => requestAnimationFrame(() => r()));
      const now = performance.now();
      worst = Math.max(worst, now - last);
      last = now;
    }
    return worst;
  });
  await page.close();
  return { ready, first, edit, ribSet20, million, click, readouts, frame, wheel: steps.wheel, pan: steps.pan, ...await overHttp(base) };
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  const { server, base } = await serve(pageDir);
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await once(browser, base));
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  const best = key => Math.min(...all.map(r => r[key]));
  console.log(`page ready from a folder:           ${best('ready')} ms`);
  console.log(`page ready over http, first visit:  ${best('httpFirst')} ms`);
  console.log(`page ready over http, next visit:   ${best('httpAgain')} ms`);
  console.log(`200 points loaded and drawn:        ${best('first').toFixed(1)} ms`);
  console.log(`an edit of 200 points, redrawn:     ${best('edit').toFixed(1)} ms`);
  console.log(`a 20-rib set opened and previewed:  ${best('ribSet20')} ms`);
  console.log(`1,000,000 points loaded and drawn:  ${best('million').toFixed(0)} ms`);
  console.log(`  a click answered while their readouts are measured: ${best('click').toFixed(1)} ms (the readouts: ${best('readouts').toFixed(0)} ms)`);
  console.log(`listing of 1,000,000 lines, slowest frame while scrolling: ${best('frame').toFixed(1)} ms`);
  console.log(`1,000,000 points: a wheel step, to the frame drawn: ${best('wheel').toFixed(1)} ms`);
  console.log(`1,000,000 points: a pan step, to the frame drawn:   ${best('pan').toFixed(1)} ms`);
  let raw = 0, gzip = 0;
  for (const f of fs.readdirSync(pageDir)) {
    const bytes = fs.readFileSync(path.join(pageDir, f));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`folder: ${(raw / 1024).toFixed(0)} KB, ${(gzip / 1024).toFixed(0)} KB compressed (gzip -9 per file)`);
})();
