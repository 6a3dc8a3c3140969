// What the page tests share: the browser's arguments, the waits, the downloads the page hands over and the
// page opened from its folder under a locale.
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');

// Every wait of these tests is for the page's own signal that its work is done (an event, a state of the page
// it sets when done), never for a time: none of playwright's 30 s limits, which a loaded machine passes. Its
// limit for a wait is ctest's for the whole test, less a minute, so that a wait that never ends is named.
const WAIT = 540000;
const patient = context => { context.setDefaultTimeout(WAIT); return context; };
// A page claims its browser's locale: the test fails where the browser does not take it.
const speaks = async (page, locale) => assert.equal(await page.evaluate(() => navigator.language), locale,
  `the browser does not run under the locale ${locale}`);
// The files the page hands to the browser to save, each as the page gives it: its name and bytes, recorded
// where the page clicks its download link. The browser itself drops a download of a quick run now and then
// (here every eleventh within a second), which a user clicking "Speichern" never meets; the page's own
// record of what it handed over is the signal these tests wait for. The browser's download itself is
// tested where the page is served and saved offline.
const recordHanded = () => {
  const click = HTMLAnchorElement.prototype.click;
  window.velmoraHanded = [];
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) window.velmoraHanded.push({ name: this.download, href: this.href });
    return click.call(this);
  };
};
// What Act makes the page hand over (the first of it; Count: as many as that), as the download event
// gives it: suggestedFilename() and saveAs().
async function handed(page, act, count = 1) {
  const before = await page.evaluate(() => window.velmoraHanded.length);
  await act();
  await page.waitForFunction(([n, c]) => window.velmoraHanded.length >= n + c, [before, count]);
  const files = [];
  for (let i = before; i < before + count; ++i) {
    const { name, data } = await page.evaluate(async k => {
      const h = window.velmoraHanded[k];
      const blob = await (await fetch(h.href)).blob();
      const url = await new Promise(resolve => { const r = new FileReader(); r.onload = () => resolve(r.result); r.readAsDataURL(blob); });
      return { name: h.name, data: url.slice(url.indexOf(',') + 1) };
    }, i);
    const bytes = Buffer.from(data, 'base64');
    files.push({ suggestedFilename: () => name, saveAs: async file => fs.writeFileSync(file, bytes) });
  }
  return count === 1 ? files[0] : files;
}
const browserArgs = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', '--no-first-run', '--disable-quic'];

// The page of PageDir opened from its folder in a browser of this locale, ready; its errors collected, its questions
// answered yes.
async function openPage(browser, pageDir, locale) {
  const context = patient(await browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true, locale }));
  await context.addInitScript(recordHanded);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.on('dialog', d => d.accept());
  await page.goto('file://' + path.resolve(pageDir, 'index.html'));
  await page.waitForSelector('body[data-ready="1"]');
  await speaks(page, locale);
  return { context, page, errors };
}

module.exports = { WAIT, patient, speaks, recordHanded, handed, browserArgs, openPage };
