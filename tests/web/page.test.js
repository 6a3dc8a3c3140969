// The page in a real browser (Debian's Chromium, headless, driven by playwright-core): files loaded by the
// two buttons and by a drop, the caption, the notes, the listing and an error as the window shows them,
// every format saved and compared byte for byte with velmora-convert's file, the plot at one scale on both
// axes, the edits typed into their forms and saved as the converter writes them, and not a single request
// to a network.
//   node page.test.js PAGE_DIR VELMORA_CONVERT CORPUS_DIR NODE_MODULES
'use strict';
const { spawnSync } = require('child_process');
const assert = require('assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const serve = require('./serve');

const [pageDir, convert, corpus, modules] = process.argv.slice(2);
const selig = path.join(corpus, 'selig', 'a18sm.dat');
const lednicer = path.join(corpus, 'lednicer', 'NACA_4412.txt');
const dropped = path.join(corpus, 'lednicer', 'Clark_y.txt');
const broken = path.join(corpus, 'other', 'AV-1.7-8.dat');
if (![selig, lednicer, dropped, broken].every(f => fs.existsSync(f))) {
  console.log(`SKIP: the corpus files are not at ${corpus}`);
  process.exit(0);
}
const { chromium } = require(path.join(path.resolve(modules), 'playwright-core'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-page-'));

// What velmora-convert writes for File with Args, and its notes.
function desktop(file, args) {
  const out = path.join(work, `cli-${Math.random().toString(36).slice(2)}`);
  fs.mkdirSync(out);
  const r = spawnSync(convert, [...args, '-d', out, file], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  const written = r.stdout.trim();
  const notes = r.stderr.split('\n').filter(Boolean).map(l => l.slice(l.indexOf(': Hinweis: ') + 2));
  return { bytes: fs.readFileSync(written), name: path.basename(written), notes };
}

// What velmora-convert makes with "--naca" and Args: the file's bytes, or (status 2) its message; Env the
// language's.
function desktopNaca(args, env = {}) {
  const out = path.join(work, `cli-naca-${Math.random().toString(36).slice(2)}.dat`);
  const r = spawnSync(convert, ['--naca', ...args, '-o', out], { encoding: 'utf8', env: { ...process.env, ...env } });
  if (r.status === 0) return { bytes: fs.readFileSync(out) };
  assert.equal(r.status, 2, r.stderr);
  return { message: r.stderr.split('\n')[0].replace(/^velmora-convert: /, '') };
}

// "NACA-Profil …" as a user fills it in: Designation typed over the field selected and Return pressed.
async function typeNaca(page, designation) {
  if (!(await page.$eval('#nacaDialog', d => d.open))) {
    await page.click('#nacaButton');
    await page.waitForSelector('#nacaDialog[open]');
  }
  await page.keyboard.type(designation);
  await page.keyboard.press('Enter');
}

// The file's lines as the listing cuts them.
const linesOf = file => fs.readFileSync(file, 'latin1').split(/\r\n|\r|\n/);

const { WAIT, patient, speaks, recordHanded, handed, browserArgs, openPage } = require('./browser');

// Served over http: the module fetched beside the script (not the folder's script form), the manifest read
// and the page installable, and once the service worker holds it, the page reloaded with the network off
// and used: a file loaded, an edit, the section saved with the converter's bytes.
// A browser with a profile of its own (a private window may not install a page).
async function served() {
  const { server, asked, base } = await serve(pageDir);
  const context = patient(await chromium.launchPersistentContext(path.join(work, 'profile'), {
    executablePath: '/usr/bin/chromium', args: browserArgs, acceptDownloads: true, locale: 'de-DE',
  }));
  try {
    const page = context.pages()[0] || await context.newPage();
    const requests = [];
    page.on('request', r => requests.push(r.url()));
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    await page.goto(base);
    await page.waitForSelector('body[data-ready="1"]');
    await speaks(page, 'de-DE');
    assert.ok(asked.includes('/velmora.wasm') && !asked.includes('/velmora-wasm.js'), `asked: ${asked}`);
    // The module's bytes asked for at once, before the first script has come (the head preloads them), and
    // once: the script's fetch takes the preloaded bytes.
    const early = requests.map(u => new URL(u).pathname);
    const wasmAt = early.indexOf('/velmora.wasm');
    assert.ok(wasmAt >= 0 && wasmAt < early.indexOf('/start.js'), `asked: ${early}`);
    assert.equal(early.filter(p => p === '/velmora.wasm').length, 1, `asked: ${early}`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.equal(JSON.parse(manifest.data).short_name, 'Velmora');
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    // The network off, and the host gone.
    await context.setOffline(true);
    server.close();
    server.closeAllConnections();
    const before = asked.length;
    await page.reload();
    await page.waitForSelector('body[data-ready="1"]');
    await page.setInputFiles('#openFile', selig);
    await page.waitForFunction(() => document.title.includes('a18sm.dat | Anzahl'));
    await page.click('#editButton');
    await page.click('#editEntries [data-edit="Normalisieren"]');
    await page.waitForFunction(() => document.title.endsWith('| bearbeitet'));
    await page.click('#saveAs');
    await page.selectOption('#format', 'selig');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#saveOk')]);
    const file = path.join(work, 'served.dat');
    await download.saveAs(file);
    assert.ok(fs.readFileSync(file).equals(desktop(selig, ['--normalise', '--to', 'selig']).bytes), 'offline: other bytes');
    assert.deepEqual(asked.slice(before), [], 'offline, the page asked the server');
    assert.deepEqual(errors, []);
    const outside = requests.filter(u => !u.startsWith(base) && !/^(data|blob):/.test(u));
    assert.deepEqual(outside, [], 'the page asked outside itself');
    console.log(`page over http: installable, offline loaded, edited and saved; ${asked.length} files served`);
  } finally {
    await context.close();
    server.close();
  }
}

// The page opened from its folder in a browser of this locale, ready; its errors collected, its questions
// answered yes.
const pageIn = (browser, locale) => openPage(browser, pageDir, locale);

// The words of a text, lower case; an option's name and a file's ("--thickness", "rib01") are no words.
const wordsOf = s => new Set(s.toLowerCase().replace(/-[\p{L}-]+/gu, ' ').split(/[^\p{L}]+/u).filter(Boolean));
// The words that give a text away as German or English, from tests/data/language-words.txt.
const languageWords = code => fs.readFileSync(path.join(__dirname, '..', 'data', 'language-words.txt'), 'utf8')
  .split('\n').find(l => l.startsWith(`${code} `)).split(' ').slice(1).filter(Boolean);
const GERMAN = languageWords('de'), ENGLISH = languageWords('en');

// The page in the browser's language, English or French: a walk through a file with notes, its readouts, every
// edit's form with a wrong entry, the rib set with its details and foam core ticked and an error, the save
// dialog; every text it holds and every title, placeholder and label, no word of another language; the
// numbers as the language writes them. Then the chooser: the other language at once, the section and its
// edit kept, the choice kept over a reload.
async function languages(browser) {
  const lednicerFile = path.join(work, 'NACA_4412.txt');
  fs.copyFileSync(lednicer, lednicerFile);
  for (const [locale, code] of [['en-US', 'en'], ['fr-FR', 'fr']]) {
    const { context, page, errors } = await pageIn(browser, locale);
    try {
      assert.equal(await page.evaluate(() => document.documentElement.lang), code);
      assert.equal(await page.inputValue('#language'), code);
      await page.setInputFiles('#importFile', lednicerFile);
      await page.waitForFunction(() => document.body.dataset.measured);
      const shown = [];
      const collect = () => page.evaluate(() => {
        const texts = [document.title];
        const walk = n => {
          if (n.id === 'rows') return; // the file's own lines
          if (n.nodeType === Node.TEXT_NODE) texts.push(n.data);
          if (n.nodeType === Node.ELEMENT_NODE) {
            if (n.id === 'language') return; // each language by its own name
            for (const a of ['title', 'placeholder', 'aria-label']) if (n.hasAttribute(a)) texts.push(n.getAttribute(a));
            if (n.matches('input:not([type=file]):not([type=checkbox]):not([type=radio]), output')) texts.push(n.value);
          }
          for (const c of n.childNodes) walk(c);
        };
        walk(document.body);
        return texts.join('\n');
      });
      shown.push(await collect());
      // "NACA-Profil …": the refusal in the page's language, as the converter words it in that locale.
      if (code === 'en') {
        await typeNaca(page, '26012');
        await page.waitForFunction(() => document.getElementById('nacaError').textContent !== '');
        assert.equal(await page.textContent('#nacaError'), desktopNaca(['26012', '--to', 'selig'], { LANGUAGE: 'en', LC_ALL: 'en_US.UTF-8' }).message);
        shown.push(await collect());
        await page.keyboard.press('Escape');
      }
      // Each edit's form: a wrong entry and Enter, its message.
      for (const edit of ['Hinterkante', 'Neu verteilen', 'Dicke', 'Drehen']) {
        await page.click('#editButton');
        await page.click(`#editEntries [data-edit="${edit}"]`);
        await page.keyboard.type('abc');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.getElementById('editError').textContent !== '');
        shown.push(await collect());
        await page.keyboard.press('Escape');
      }
      // The rib set, every detail ticked, then a wrong root chord.
      await page.click('#ribButton');
      await page.waitForFunction(() => /\d/.test(document.getElementById('ribSummary').textContent));
      for (const box of ['#ribHolesOn', '#ribTabsOn', '#ribHotwireOn']) await page.check(box);
      await page.click('#ribNotchAdd');
      await page.click('#ribPanelAdd');
      await page.waitForFunction(() => /;/.test(document.getElementById('ribSummary').textContent));
      shown.push(await collect());
      // A notch's depth is no chord: "Tiefe" by its context, in the table's heading and its cells' labels.
      const depth = code === 'en' ? 'Depth' : 'Profondeur', chord = code === 'en' ? 'Chord' : 'Corde';
      assert.equal(await page.textContent('#ribNotches thead th:nth-child(4)'), depth);
      assert.equal(await page.getAttribute('#ribNotches tbody tr td:nth-child(4) input', 'aria-label'), depth);
      assert.equal(await page.textContent('#ribPanels thead th:nth-child(5)'), chord);
      await page.fill('#ribFields [data-key="root_chord"]', 'abc');
      await page.waitForFunction(() => document.getElementById('ribError').textContent !== '');
      shown.push(await collect());
      await page.click('#ribPanelRemove');
      await page.fill('#ribFields [data-key="root_chord"]', '200');
      // A thousands group or the language's mark: "1,200" asked about in English, "1.200" in French, with
      // both readings in the language's words.
      const [ambiguous, own] = code === 'en' ? ['1,200', '1.200'] : ['1.200', '1,200'];
      const span = await page.inputValue('#ribFields [data-key="half_span"]');
      await page.fill('#ribFields [data-key="half_span"]', ambiguous);
      await page.waitForFunction(t => document.getElementById('ribError').textContent.includes(t), ambiguous);
      assert.equal(await page.textContent('#ribError'), {
        en: 'Half span: "1,200" is ambiguous: 1.200 or 1200? The decimal mark here is the point: type "1.200" or "1200"',
        fr: 'Demi-envergure: « 1.200 » est ambigu : 1,200 ou 1200 ? Le séparateur décimal est ici la virgule : saisir « 1,200 » ou « 1200 »',
      }[code]);
      await page.fill('#ribFields [data-key="half_span"]', span);
      await page.waitForFunction(() => document.getElementById('ribError').textContent === '');
      await page.keyboard.press('Escape');
      // The save dialog: a wrong chord and its message.
      await page.click('#saveAs');
      await page.selectOption('#format', 'pdf');
      await page.fill('#scale', 'abc');
      await page.click('#saveOk');
      await page.waitForFunction(() => document.getElementById('saveError').textContent !== '');
      shown.push(await collect());
      // The chord typed as a thousands group is refused and selected again; typed with the language's mark
      // over it, it saves a drawing of a 1.2 mm chord, as the converter draws it.
      await page.selectOption('#format', 'svg');
      await page.fill('#scale', ambiguous);
      await page.click('#saveOk');
      await page.waitForFunction(t => document.getElementById('saveError').textContent.includes(t), ambiguous);
      assert.equal(await page.textContent('#saveError'), {
        en: 'Wrong entry!\nChord (scale): "1,200" is ambiguous: 1.200 or 1200? The decimal mark here is the point: type "1.200" or "1200"',
        fr: 'Saisie erronée !\nCorde (échelle): « 1.200 » est ambigu : 1,200 ou 1200 ? Le séparateur décimal est ici la virgule : saisir « 1,200 » ou « 1200 »',
      }[code]);
      assert.ok(await page.evaluate(() => { const e = document.activeElement; return e.id === 'scale' && e.selectionStart === 0 && e.selectionEnd === e.value.length; }), 'the chord is not selected again');
      await page.keyboard.type(own);
      const small = await handed(page, () => page.keyboard.press('Enter'));
      const smallFile = path.join(work, `${code}-small.svg`);
      await small.saveAs(smallFile);
      const width = bytes => /<svg [^>]* width="([^"]+)"/.exec(bytes.toString('utf8'))?.[1];
      assert.equal(width(fs.readFileSync(smallFile)), width(desktop(lednicerFile, ['--from', 'auto', '--to', 'svg', '--scale', '1.2']).bytes));
      await page.waitForFunction(() => !document.getElementById('saveDialog').open);

      const all = shown.join('\n');
      const words = wordsOf(all);
      for (const w of GERMAN) assert.ok(!words.has(w), `${code}: the German word "${w}" in:\n${all}`);
      if (code === 'fr') for (const w of ENGLISH) assert.ok(!words.has(w), `fr: the English word "${w}" in:\n${all}`);
      const readouts = await page.textContent('#readouts');
      assert.match(readouts, code === 'en' ? /Thickness 12\.\d\d %/ : /Épaisseur 12,\d\d %/);
      assert.match(await page.textContent('#notes'), code === 'en' ? /^Note: Lednicer/m : /^Remarque : Lednicer/m);

      // The chooser: the other language at once, without a reload; the section, its edit and the listing stay.
      await page.click('#editButton');
      await page.click('#editEntries [data-edit="Normalisieren"]');
      await page.waitForFunction(() => / \| [^|]+$/.test(document.title) && document.title.split('|').length === 4);
      const other = code === 'en' ? 'fr' : 'en';
      const title = await page.title();
      const rows = await page.evaluate(() => document.getElementById('rows').textContent);
      await page.evaluate(() => { window.notReloaded = true; });
      await page.selectOption('#language', other);
      await page.waitForFunction(o => document.documentElement.lang === o, other);
      await page.waitForFunction(o => (o === 'fr' ? /Épaisseur/ : /Thickness/).test(document.getElementById('readouts').textContent), other);
      assert.ok(await page.evaluate(() => window.notReloaded), 'the page was reloaded');
      assert.equal(await page.evaluate(() => document.getElementById('rows').textContent), rows);
      const after = await page.title();
      assert.ok(after.startsWith('Velmora | NACA_4412.txt | ') && after !== title, `${title} → ${after}`);
      assert.match(after, other === 'fr' ? /nombre de coordonnées=\d+ \| modifié$/ : /number of coordinates=\d+ \| edited$/);
      assert.match(await page.textContent('#notes'), other === 'en' ? /^Note: Lednicer/m : /^Remarque : Lednicer/m);
      assert.equal(await page.textContent('#ribButton'), other === 'fr' ? 'Jeu de nervures …' : 'Rib set …');
      // Kept in the browser: a reload speaks it, whatever the browser's language.
      await page.reload();
      await page.waitForSelector('body[data-ready="1"]');
      assert.equal(await page.evaluate(() => document.documentElement.lang), other);
      assert.deepEqual(errors, []);
      console.log(`page under ${locale}: every text in ${code === 'en' ? 'English' : 'French'}, the chooser switches at once and is kept`);
    } finally {
      await context.close();
    }
  }
}

// The rib set's panel table in German, English and French, two panels and a notch in it: every cell holds its
// content whole, nothing of the fields' column is pushed past its edge, and the table fits its box or
// scrolls in it to its last column. In English the tip's "…" covers its file input: a click where it
// shows opens the file chooser, and the file chosen names the panel's tip.
async function panelTable(browser) {
  const tip = path.join(__dirname, '..', 'data', 'naca2412.dat');
  for (const locale of ['de-DE', 'en-US', 'fr-FR']) {
    const { context, page, errors } = await pageIn(browser, locale);
    try {
      await page.click('#ribButton');
      await page.click('#ribPanelAdd');
      await page.click('#ribPanelAdd');
      await page.click('#ribNotchAdd');
      const layout = await page.evaluate(() => {
        const outside = [];
        for (const table of ['ribPanels', 'ribNotches']) {
          for (const row of document.getElementById(table).rows) {
            for (const cell of row.cells) {
              const c = cell.getBoundingClientRect();
              const check = n => {
                let rects = [];
                if (n.nodeType === Node.TEXT_NODE) {
                  const r = document.createRange();
                  r.selectNodeContents(n);
                  rects = [...r.getClientRects()];
                } else if (n.nodeType === Node.ELEMENT_NODE) {
                  rects = [n.getBoundingClientRect()];
                }
                for (const q of rects)
                  if (q.width > 0 && (q.left < c.left - 0.5 || q.right > c.right + 0.5 || q.top < c.top - 0.5 || q.bottom > c.bottom + 0.5))
                    outside.push(`${table} row ${row.rowIndex} column ${cell.cellIndex}: "${(n.textContent || n.tagName).slice(0, 30)}"`);
                for (const k of n.childNodes) check(k);
              };
              for (const k of cell.childNodes) check(k);
            }
          }
        }
        const fields = document.getElementById('ribFields'), box = document.getElementById('ribPanelsBox');
        const last = () => Math.max(...[...document.getElementById('ribPanels').rows].map(r => r.cells[r.cells.length - 1].getBoundingClientRect().right));
        const f = fields.getBoundingClientRect(), b = box.getBoundingClientRect();
        box.scrollLeft = box.scrollWidth;
        const lastRight = last();
        box.scrollLeft = 0;
        return { outside, fieldsWidth: fields.clientWidth, fieldsScroll: fields.scrollWidth, boxLeft: b.left - f.left,
                 boxRight: b.left - f.left + box.clientWidth, overflow: getComputedStyle(box).overflowX,
                 lastRight: lastRight - f.left, wide: box.scrollWidth > box.clientWidth };
      });
      assert.deepEqual(layout.outside, [], `${locale}: content outside its cell`);
      assert.ok(layout.fieldsScroll <= layout.fieldsWidth, `${locale}: the fields pushed past the column's edge: ${JSON.stringify(layout)}`);
      assert.ok(layout.boxLeft >= 0 && layout.boxRight <= layout.fieldsWidth + 0.5, `${locale}: the table's box: ${JSON.stringify(layout)}`);
      if (layout.wide) {
        assert.ok(['auto', 'scroll'].includes(layout.overflow), `${locale}: the table is clipped: ${JSON.stringify(layout)}`);
        assert.ok(layout.lastRight <= layout.boxRight + 0.5, `${locale}: the last column out of reach: ${JSON.stringify(layout)}`);
      }
      if (locale === 'en-US') {
        // Where the "…" shows, as a user aims at it.
        const at = await page.evaluate(() => {
          const button = document.querySelector('#ribPanels tbody tr .button');
          button.scrollIntoView({ block: 'center', inline: 'center' });
          const text = [...button.childNodes].find(n => n.nodeType === Node.TEXT_NODE && n.data.includes('…'));
          const r = document.createRange();
          r.selectNodeContents(text);
          const q = r.getClientRects()[0], b = button.getBoundingClientRect();
          return { x: q.left + q.width / 2 - b.left, y: q.top + q.height / 2 - b.top, width: b.width, input: button.querySelector('input').getBoundingClientRect().width };
        });
        assert.ok(at.width > 0 && at.input >= at.width - 2, `the tip's button: ${JSON.stringify(at)}`);
        const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }),
                                             page.click('#ribPanels tbody tr:first-child .button', { position: { x: at.x, y: at.y } })]);
        await chooser.setFiles(tip);
        await page.waitForFunction(() => document.querySelector('#ribPanels tbody tr [data-panel="tip"]').value === 'naca2412.dat');
      }
      assert.deepEqual(errors, []);
      console.log(`page under ${locale}: the panel table whole, ${layout.wide ? 'scrolling in its box' : 'within its box'}${locale === 'en-US' ? ', its "…" opens the file chooser' : ''}`);
    } finally {
      await context.close();
    }
  }
}

// As a German builder types, in a browser whose locale is de-DE: "1.200" asked about in every field, a
// refused field selected again, a wrong pivot named; sixty edits leave the plot its room; the half wing
// drawn as the window draws it (edges, the picked rib in red, a click picks); a section that is no text named
// in one short line without the page's folders; the G-code names the set by its file, or says it has none.
// "NACA-Profil …" in German: a mean line the reports do not define refused with the converter's message, the
// dialog kept open and the designation selected for the correction; "2412" then shown as the window shows
// it (the caption, the lines of its Selig file in the listing) and saved as Selig with the converter's bytes.
async function nacaSection(page) {
  await typeNaca(page, '26012');
  await page.waitForFunction(() => document.getElementById('nacaError').textContent !== '');
  assert.equal(await page.textContent('#nacaError'), desktopNaca(['26012', '--to', 'selig']).message);
  assert.ok(await page.$eval('#nacaDialog', d => d.open), 'the dialog closed on a refusal');
  assert.ok(await page.evaluate(() => document.activeElement.id === 'nacaDigits' && document.activeElement.selectionEnd === 5 && document.activeElement.selectionStart === 0), 'the designation is not selected');
  await typeNaca(page, '2412');
  await page.waitForFunction(() => document.title.includes('NACA 2412 (161 Punkte'));
  assert.ok(!(await page.$eval('#nacaDialog', d => d.open)), 'the dialog stayed open');
  const want = desktopNaca(['2412', '--to', 'selig']).bytes;
  assert.equal(await page.title(), `Velmora | ${want.toString('latin1').split(/\r\n|\r|\n/)[0]} | Anzahl Koordinaten=161`);
  const rows = await page.$$eval('#rows .row', r => r.slice(0, 3).map(d => d.textContent));
  assert.deepEqual(rows, want.toString('latin1').split(/\r\n|\r|\n/).slice(0, 3));
  await page.click('#saveAs');
  await page.selectOption('#format', 'selig');
  const saved = await handed(page, () => page.click('#saveOk'));
  const file = path.join(work, 'page-naca2412.dat');
  await saved.saveAs(file);
  assert.ok(fs.readFileSync(file).equals(want), 'the NACA section saved has other bytes than the converter\'s');
}

async function german(browser) {
  const { context, page, errors } = await pageIn(browser, 'de-DE');
  try {
    assert.equal(await page.evaluate(() => navigator.language), 'de-DE');
    const naca = path.join(work, 'naca2412.dat');
    fs.copyFileSync(path.join(path.dirname(pageDir), '..', 'tests', 'data', 'naca2412.dat'), naca);
    await page.setInputFiles('#openFile', naca);
    await page.waitForFunction(() => document.title.includes('naca2412.dat | Anzahl'));
    const selected = () => page.evaluate(() => {
      const e = document.activeElement;
      return { id: e.id || e.dataset.label || e.dataset.key, all: e.selectionStart === 0 && e.selectionEnd === e.value.length && e.value.length > 0 };
    });

    // "Speichern unter", DXF R2000: "1.200" refused with both readings and selected; "1200" saves.
    await page.click('#saveAs');
    await page.selectOption('#format', 'dxf2000');
    await page.fill('#scale', '1.200');
    await page.click('#saveOk');
    assert.equal(await page.textContent('#saveError'), 'Fehlerhafte Eingabe !!\nProfiltiefe (Skalierung): "1.200" ist mehrdeutig: 1,200 oder 1200? Das Dezimalzeichen ist hier das Komma: "1,200" oder "1200" eingeben');
    assert.deepEqual(await selected(), { id: 'scale', all: true });
    await page.keyboard.type('1200');
    const big = await handed(page, () => page.keyboard.press('Enter'));
    await big.saveAs(path.join(work, 'de-1200.dxf'));
    assert.ok(fs.readFileSync(path.join(work, 'de-1200.dxf')).equals(desktop(naca, ['--to', 'dxf', '--lwpolyline', '--scale', '1200']).bytes));

    // "Drehen …": a pivot beyond reach names the pivot, selected for the correction.
    await page.click('#editButton');
    await page.click('#editEntries [data-edit="Drehen"]');
    await page.keyboard.type('2');
    await page.keyboard.press('Tab');
    await page.keyboard.type('5000');
    await page.keyboard.press('Enter');
    assert.match(await page.textContent('#editError'), /^Fehlerhafte Eingabe im Feld "Drehpunkt bei": /);
    assert.deepEqual(await selected(), { id: 'Drehpunkt bei', all: true });
    await page.keyboard.press('Escape');

    // Sixty edits: the notes scroll in at most four lines, the newest in view; the plot keeps its height.
    const flip = async () => { await page.click('#editButton'); await page.click('#editEntries [data-edit="Umdrehen"]'); };
    const heights = [];
    for (let i = 1; i <= 60; ++i) {
      await flip();
      await page.waitForFunction(n => document.getElementById('notes').textContent.split('\n').length === n, i);
      if (i === 5 || i === 60) heights.push(await page.$eval('#plot', c => c.clientHeight));
    }
    assert.equal(heights[0], heights[1]);
    assert.ok(heights[1] > 500, `plot ${heights[1]} px high`);
    const notes = await page.$eval('#notes', n => ({ h: n.clientHeight, line: parseFloat(getComputedStyle(n).lineHeight), bottom: n.scrollHeight - n.scrollTop - n.clientHeight, lines: n.textContent.split('\n').length }));
    assert.equal(notes.lines, 60);
    assert.ok(notes.h <= 4 * notes.line + 10, `notes ${notes.h} px high`);
    assert.ok(notes.bottom <= 1, 'the newest note is not in view');

    // The rib set: the half wing as the window draws it, a click picks; "1.200" asked about; the G-code
    // of a set not saved says so, after "Speichern …" it names the set's file.
    await page.click('#saveAs');
    await page.selectOption('#format', 'selig');
    await handed(page, () => page.click('#saveOk')); // the root, saved
    await page.click('#ribButton');
    await page.waitForSelector('#ribDialog[open]');
    const ribField = key => `#ribFields [data-key="${key}"]`;
    for (const [key, value] of [['half_span', '600'], ['root_chord', '200'], ['tip_chord', '200'], ['washout', '0'], ['sweep', '0'], ['sheeting_top', '0'], ['sheeting_bottom', '0']])
      await page.fill(ribField(key), value);
    await page.fill(ribField('ribs'), '5');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.startsWith('5 Rippen'));
    const planform = () => page.evaluate(() => {
      const c = document.getElementById('ribPlanform');
      const r = c.width / c.clientWidth, w = c.clientWidth, h = c.clientHeight;
      const s = Math.min((w - 24) / 600, (h - 24) / 200), ox = (w - 600 * s) / 2, oy = (h - 200 * s) / 2;
      const at = (z, x) => [ox + z * s, oy + x * s];
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      // The colour near (z, x): 'red', 'dark' or 'white', the strongest within 2 px.
      const ink = (z, x) => {
        const [px, py] = at(z, x);
        let found = 'white';
        for (let dy = -2; dy <= 2; ++dy)
          for (let dx = -2; dx <= 2; ++dx) {
            const i = 4 * (Math.round((py + dy) * r) * c.width + Math.round((px + dx) * r));
            if (d[i] > 200 && d[i + 1] < 80) found = 'red';
            else if (found === 'white' && Math.max(d[i], d[i + 1], d[i + 2]) < 170) found = 'dark';
          }
        return found;
      };
      return { at: at(450, 100), ribs: [0, 150, 300, 450, 600].map(z => ink(z, 100)), edges: [ink(75, 0), ink(375, 0), ink(75, 200), ink(525, 200)] };
    });
    const before = await planform();
    assert.deepEqual(before.ribs, ['red', 'dark', 'dark', 'dark', 'dark']);
    assert.deepEqual(before.edges, ['dark', 'dark', 'dark', 'dark'], 'no leading or trailing edge');
    // Under the half wing the wing's numbers as the converter gives them; on it the MAC (200 at 300 from the
    // root) and the balance point's cross (30 behind the nose) in magenta, under the ribs' lines.
    const numbers = await page.$eval('#ribNumbers', p => p.textContent);
    assert.match(numbers, /Mittlere aerodynamische Tiefe \(MAC\) 200,0 mm bei 300,0 mm von der Wurzel/);
    assert.match(numbers, /\nSchwerpunkt 30,0 mm hinter der Nase der Wurzelrippe, 10,0 % der MAC vor dem Neutralpunkt: eine Schätzung für den Erstflug\n/);
    const magenta = await page.evaluate(() => {
      const c = document.getElementById('ribPlanform');
      const r = c.width / c.clientWidth, w = c.clientWidth, h = c.clientHeight;
      const s = Math.min((w - 24) / 600, (h - 24) / 200), ox = (w - 600 * s) / 2, oy = (h - 200 * s) / 2;
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const count = (z, x) => {
        let n = 0;
        for (let dy = -6; dy <= 6; ++dy)
          for (let dx = -6; dx <= 6; ++dx) {
            const i = 4 * (Math.round((oy + x * s + dy) * r) * c.width + Math.round((ox + z * s + dx) * r));
            if (d[i] > 150 && d[i + 2] > 150 && d[i + 1] < 100) ++n;
          }
        return n;
      };
      return [count(300, 30), count(150, 30)];
    });
    assert.ok(magenta[0] > 8 && magenta[1] === 0, `magenta pixels ${magenta}`);
    const box = await page.$eval('#ribPlanform', c => { const b = c.getBoundingClientRect(); return [b.left, b.top]; });
    await page.mouse.click(box[0] + before.at[0], box[1] + before.at[1]);
    assert.equal(await page.$eval('#ribPick', p => p.value), '3');
    assert.deepEqual((await planform()).ribs, ['dark', 'dark', 'dark', 'red', 'dark']);
    await page.fill(ribField('half_span'), '1.200');
    await page.waitForFunction(() => document.getElementById('ribError').textContent !== '');
    assert.equal(await page.textContent('#ribError'), 'Halbspannweite: "1.200" ist mehrdeutig: 1,200 oder 1200? Das Dezimalzeichen ist hier das Komma: "1,200" oder "1200" eingeben');
    await page.fill(ribField('half_span'), '600');
    await page.check('#ribHotwireOn');
    await page.waitForFunction(() => !document.getElementById('ribExportGCode').disabled);
    const gcode = async () => {
      const d = await handed(page, () => page.click('#ribExportGCode'));
      const file = path.join(work, `de-${Math.random().toString(36).slice(2)}.gcode`);
      await d.saveAs(file);
      return fs.readFileSync(file, 'latin1').split('\n')[0];
    };
    assert.equal(await gcode(), '(Velmora: Schaumkern eines nicht gespeicherten Rippensatzes)');
    const setDownload = await handed(page, () => page.click('#ribSave'));
    assert.equal(await gcode(), `(Velmora: Schaumkern des Rippensatzes ${setDownload.suggestedFilename()})`);

    // A tip that is no text: named by its entry and its file, in one short line, without the page's folders.
    const binary = path.join(work, 'binär.dat');
    fs.writeFileSync(binary, Buffer.concat([Buffer.from('Name\n'), Buffer.from(Array.from({ length: 3000 }, (_, i) => (i * 37 + 11) % 256 === 10 ? 1 : (i * 37 + 11) % 256))]));
    await page.setInputFiles('#ribTipFile', binary);
    await page.waitForFunction(() => document.getElementById('ribError').textContent !== '');
    const tip = await page.textContent('#ribError');
    assert.ok(tip.startsWith('Endprofil (binär.dat, Zeile 2): ') && !tip.includes('/velmora'), tip);
    await page.click('#ribDialog button[value=close]');
    // Loaded as a Selig file: the reason with its line, as reading by content gives it; no bytes quoted.
    await page.setInputFiles('#openFile', binary);
    await page.waitForSelector('#errorDialog[open]');
    const said = await page.textContent('#errorText');
    assert.ok(said.startsWith('Die Datei "binär.dat" ließ sich nicht laden:\n'), said);
    assert.ok(!/[\x00-\x08\x0b-\x1f\x7f]/.test(said), 'control characters shown');
    assert.ok(said.split('\n').every(l => l.length <= 200), said);
    assert.equal(said.split('\n').filter(l => l.includes('\\x')).length, 0, said);
    assert.ok(said.includes('kein Profil erkannt: die Datei enthält Binärdaten (das Steuerzeichen '), said);
    await page.click('#errorDialog button');
    await nacaSection(page);
    assert.deepEqual(errors, []);
    console.log('page under de-DE: typed values, sixty edits, the half wing, the G-code\'s name, a binary tip, a NACA section');
  } finally {
    await context.close();
  }
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: browserArgs });
  let failed = false;
  try {
    const context = patient(await browser.newContext({ viewport: { width: 1400, height: 900 }, deviceScaleFactor: 2, acceptDownloads: true, locale: 'de-DE' }));
    await context.addInitScript(recordHanded);
    const page = await context.newPage();
    const requests = [];
    page.on('request', r => requests.push(r.url()));
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    // File choosers caught from the start (catching them is switched on in the browser before any opens).
    const choosers = [];
    page.on('filechooser', c => choosers.push(c));
    await page.goto('file://' + path.resolve(pageDir, 'index.html'));
    await page.waitForSelector('body[data-ready="1"]');
    await speaks(page, 'de-DE');

    // By keyboard: Tab reaches "Profil laden" first, and Enter on it, or Ctrl+O anywhere, opens the file
    // chooser.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'openFile');
    for (const keys of ['Enter', 'Control+o']) {
      const before = choosers.length;
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press(keys)]);
      assert.equal(choosers.length, before + 1, `${keys} opened no file chooser`);
      assert.ok(!chooser.isMultiple(), keys);
    }
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'importFile');

    // "Profil laden": caption, listing.
    await page.setInputFiles('#openFile', selig);
    await page.waitForFunction(() => document.title.includes('Anzahl'));
    const info = JSON.parse(spawnSync(convert, ['--info', '--json', selig], { encoding: 'utf8' }).stdout)[0];
    assert.equal(await page.textContent('#caption'), `Velmora | a18sm.dat | Anzahl Koordinaten=${info.points}`);
    assert.equal(await page.title(), `Velmora | a18sm.dat | Anzahl Koordinaten=${info.points}`);
    const rows = await page.$$eval('.row', r => r.map(e => e.textContent));
    assert.deepEqual(rows.slice(0, 10), linesOf(selig).slice(0, 10));
    await page.waitForFunction(() => document.getElementById('readouts').textContent !== '');
    assert.match(await page.textContent('#readouts'), /^Tiefe 1,00000 \(gezeichnet 200,0 mm\) {2}· {2}Dicke \d+,\d\d % /);
    // The readouts' line takes its height from the plot, which is painted again at its new size a frame
    // later: measured once its pixels are the size it is shown at.
    await page.waitForFunction(() => {
      const c = document.getElementById('plot');
      return c.width === Math.round(c.clientWidth * devicePixelRatio) &&
        c.height === Math.round(c.clientHeight * devicePixelRatio);
    });

    // The plot: the section's chord and thickness in screen pixels in the file's ratio, within 1 %.
    const pts = linesOf(selig).slice(1).map(l => l.trim().split(/\s+/).map(Number)).filter(p => p.length >= 2 && p.every(Number.isFinite));
    const xs = pts.map(p => p[0]), ys = pts.map(p => p[1]);
    const want = (Math.max(...xs) - Math.min(...xs)) / (Math.max(...ys) - Math.min(...ys));
    const got = await page.evaluate(() => {
      const c = document.getElementById('plot');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
      for (let y = 0; y < c.height; ++y)
        for (let x = 0; x < c.width; ++x) {
          const i = 4 * (y * c.width + x);
          if (d[i] > 200 && d[i + 1] < 60 && d[i + 2] < 60) {
            x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
          }
        }
      // Each point is a square of 4 pixels (8 at this scale) around its place.
      const dot = 4 * window.devicePixelRatio;
      return (x1 - x0 + 1 - dot) / (y1 - y0 + 1 - dot);
    });
    assert.ok(Math.abs(got / want - 1) < 0.01, `chord to thickness on the screen ${got}, in the file ${want}`);
    // Zoomed by the wheel far into the upper surface, where its segments reach beyond both sides of the
    // view: the outline still runs across the whole view; a click shows all again.
    // Where the outline's red crosses three columns of the plot as the page has painted it; with want, whether
    // they are what is wanted ('inside': every column crossed; else those columns).
    const red = want => {
      const c = document.getElementById('plot');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const cols = [0.02, 0.5, 0.98].map(f => {
        const x = Math.round(c.width * f);
        for (let y = 0; y < c.height; ++y) {
          const i = (y * c.width + x) * 4;
          if (d[i] > 200 && d[i + 1] < 60 && d[i + 2] < 60) return y / window.devicePixelRatio;
        }
        return -1;
      });
      if (want === undefined) return cols;
      return want === 'inside' ? cols.every(y => y >= 0) : JSON.stringify(cols) === JSON.stringify(want);
    };
    const redColumns = () => page.evaluate(red);
    // Until the page has painted what is wanted (once per frame, the frame after the last step late on a busy
    // machine): looked at every tenth of a second until it has.
    const paintedSo = want => page.waitForFunction(red, want, { polling: 100 });
    const whole = await redColumns();
    const box = await page.$eval('#plot', c => { const r = c.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width }; });
    await page.mouse.move(box.x + box.w / 2, box.y + whole[1]);
    for (let i = 0; i < 40; ++i) await page.mouse.wheel(0, -120);
    // Drawn once per frame: the frame after the last step may come late on a busy machine.
    await paintedSo('inside');
    const zoomed = await redColumns();
    assert.ok(zoomed.every(y => y >= 0), `zoomed in, the outline does not cross the view: ${zoomed}`);
    await page.mouse.click(box.x + box.w / 2, box.y + whole[1]);
    await paintedSo(whole);
    assert.deepEqual(await redColumns(), whole);

    // "Speichern unter": every format with its first options, the bytes of velmora-convert.
    const formats = [
      ['selig', ['--to', 'selig']], ['konopka', ['--to', 'konopka']], ['wiechers', ['--to', 'wiechers']],
      ['dxf', ['--to', 'dxf', '--polyline']], ['dxf2000', ['--to', 'dxf', '--lwpolyline', '--scale', '200']],
      ['svg', ['--to', 'svg', '--scale', '200']], ['pdf', ['--to', 'pdf', '--scale', '200']],
      ['csv', ['--to', 'csv', '--scale', '200']],
    ];
    const save = async (format, set = {}) => {
      await page.click('#saveAs');
      await page.selectOption('#format', format);
      for (const [id, value] of Object.entries(set)) await page.fill(`#${id}`, value);
      const download = await handed(page, () => page.click('#saveOk'));
      const file = path.join(work, `page-${Math.random().toString(36).slice(2)}`);
      await download.saveAs(file);
      return { name: download.suggestedFilename(), bytes: fs.readFileSync(file) };
    };
    for (const [format, args] of formats) {
      const page_ = await save(format);
      const want_ = desktop(selig, args);
      assert.equal(page_.name.toLowerCase(), want_.name.toLowerCase(), format); // the extension forced, in its case
      assert.ok(page_.bytes.equals(want_.bytes), `${format}: the page's bytes differ from velmora-convert's`);
    }
    // Another chord (with a decimal comma) and place, and a wrong value: named, nothing saved, the dialog
    // stays.
    const placed = await save('dxf2000', { scale: '7,5', offsetX: '1.25' });
    assert.ok(placed.bytes.equals(desktop(selig, ['--to', 'dxf', '--lwpolyline', '--scale', '7.5', '--offset', '1.25', '0', '0']).bytes));
    // The R12 drawing's offsets are its own: one given there is not carried into the next R2000 drawing.
    const r12 = await save('dxf', { r12OffsetX: '5', r12OffsetY: '-2,5' });
    assert.ok(r12.bytes.equals(desktop(selig, ['--to', 'dxf', '--polyline', '--offset', '5', '-2.5', '0']).bytes), 'R12 with offsets');
    assert.ok((await save('dxf2000', { scale: '200', offsetX: '0' })).bytes.equals(desktop(selig, ['--to', 'dxf', '--lwpolyline', '--scale', '200']).bytes), 'R2000 after an R12 offset');
    await save('dxf', { r12OffsetX: '0', r12OffsetY: '0' });
    // The chord's unit beside it, and the PDF template's pages before anything is written.
    await page.click('#saveAs');
    await page.selectOption('#format', 'pdf');
    assert.equal(await page.textContent('#scaleLabel'), 'Profiltiefe (Skalierung) in mm');
    assert.equal(await page.textContent('#pages'), '1 Seite A4 quer');
    await page.fill('#scale', '1000');
    assert.match(await page.textContent('#pages'), /^[2-9] Seiten A4 (quer|hochkant)$/);
    await page.selectOption('#page', '1');
    assert.match(await page.textContent('#pages'), /^\d+ Seiten? A3 (quer|hochkant)$/);
    await page.fill('#scale', '99999');
    assert.ok((await page.textContent('#pages')).endsWith(': mehr als 500, zu viele'));
    await page.selectOption('#unit', '1');
    assert.equal(await page.textContent('#scaleLabel'), 'Profiltiefe (Skalierung) in Zoll');
    await page.selectOption('#unit', '0');
    await page.selectOption('#page', '0');
    await page.fill('#scale', '200');
    await page.selectOption('#format', 'svg');
    await page.fill('#scale', 'abc');
    await page.click('#saveOk');
    assert.equal(await page.textContent('#saveError'), 'Fehlerhafte Eingabe !!\nProfiltiefe (Skalierung): "abc" ist keine Zahl');
    assert.ok(await page.$eval('#saveDialog', d => d.open));
    await page.fill('#scale', '200');
    await page.fill('#offsetX', '0');
    await page.click('#saveDialog button[value=cancel]');

    // "Bearbeiten" as a user works it: the menu, each form typed into (its value selected, so that the
    // typing replaces it) and Return; every download the converter's bytes for the same edits.
    const asked = [];
    page.on('dialog', d => { asked.push(d.message()); d.accept(); });
    const entry = async name => {
      await page.click('#editButton');
      await page.click(`#editEntries [data-edit="${name}"]`);
    };
    const type = async (name, value) => {
      await entry(name);
      const focus = await page.evaluate(() => {
        const e = document.activeElement;
        return { name: e.name, selected: e.selectionStart === 0 && e.selectionEnd === e.value.length && e.value.length > 0 };
      });
      assert.ok(focus.selected, `${name}: the value is not selected (${focus.name})`);
      await page.keyboard.type(value);
      await page.keyboard.press('Enter');
    };
    const edits = ['--normalise', '--te-thickness', '0.5', '--scale', '200', '--repanel', '120'];
    await entry('Normalisieren');
    await type('Hinterkante', '0,5');
    await type('Neu verteilen', '120');
    assert.ok(!(await page.$eval('#editDialog', d => d.open)));
    assert.equal(await page.title(), 'Velmora | a18sm.dat | Anzahl Koordinaten=120 | bearbeitet');
    const editedNotes = desktop(selig, [...edits, '--to', 'selig']).notes;
    assert.equal(await page.textContent('#notes'), editedNotes.map(n => n.replace(/^Hinweis: /, 'Bearbeitet: ')).join('\n'));
    assert.ok((await save('dxf2000')).bytes.equals(desktop(selig, [...edits, '--to', 'dxf', '--lwpolyline']).bytes));
    assert.equal(await page.title(), 'Velmora | a18sm.dat | Anzahl Koordinaten=120 | bearbeitet');
    assert.ok((await save('selig')).bytes.equals(desktop(selig, [...edits, '--to', 'selig']).bytes));
    assert.equal(await page.title(), 'Velmora | a18sm.dat | Anzahl Koordinaten=120'); // saved as coordinates
    // Undo by Ctrl+Z, redo by Ctrl+Y: the sections before and after, bit for bit.
    await page.click('#caption');
    await page.keyboard.press('Control+z');
    await page.waitForFunction(() => !document.title.includes('=120'));
    assert.ok((await save('selig')).bytes.equals(desktop(selig, [...edits.slice(0, 5), '--to', 'selig']).bytes));
    await page.keyboard.press('Control+y');
    await page.waitForFunction(() => document.title.includes('=120'));
    assert.ok((await save('selig')).bytes.equals(desktop(selig, [...edits, '--to', 'selig']).bytes));
    // A value the edit cannot take: named in the form, which stays; Escape closes it, nothing changed.
    await type('Dicke', '-3');
    assert.equal(await page.textContent('#editError'), 'Fehlerhafte Eingabe im Feld "Größte Dicke": die Dicke muss größer als 0 sein');
    assert.ok(await page.$eval('#editDialog', d => d.open));
    await page.keyboard.press('Escape');
    assert.equal(await page.title(), 'Velmora | a18sm.dat | Anzahl Koordinaten=120');
    // An edit not saved: loading another file asks first.
    await entry('Umdrehen');
    assert.equal(await page.title(), 'Velmora | a18sm.dat | Anzahl Koordinaten=120 | bearbeitet');
    assert.equal(await page.textContent('#undo'), 'Rückgängig Umdrehen');

    // "Rippensatz …": the set file chosen with its two sections, the pictures drawn, the whole set
    // downloaded in each drawing with the bytes of velmora-convert --ribs; a section not chosen is named.
    const setFile = path.join(work, 'flügel.toml');
    fs.copyFileSync(selig, path.join(work, 'root.dat'));
    fs.copyFileSync(path.join(path.dirname(pageDir), '..', 'tests', 'data', 'naca2412.dat'), path.join(work, 'tip.dat'));
    fs.writeFileSync(setFile, 'root = "root.dat"\ntip = "tip.dat"\nhalf_span = 600\nribs = 5\nroot_chord = 200\n' +
      'tip_chord = 130\nsweep = 20\nwashout = 1.5\nsheeting_top = 1.5\nsheeting_bottom = 1.5\n' +
      '[[notch]]\nat = 30\nwidth = 6\ndepth = 5\nside = "top"\n');
    // The edit is not saved: "Rippensatz …" asks to save the section first, and the set's root is the
    // file saved; the entries typed make the ribs, "Speichern …" downloads the set, which the converter
    // reads as the same set (the same bytes in every drawing).
    await page.click('#ribButton');
    await page.waitForSelector('#saveDialog[open]');
    assert.equal(asked.at(-1), 'Das bearbeitete Profil ist nicht gespeichert. Der Rippensatz nennt sein Wurzelprofil als Datei: das Profil jetzt speichern?');
    assert.equal(await page.$eval('#format', f => f.value), 'selig');
    const rootDownload = await handed(page, () => page.click('#saveOk'));
    const rootName = rootDownload.suggestedFilename();
    const typed = path.join(work, 'typed');
    fs.mkdirSync(typed);
    await rootDownload.saveAs(path.join(typed, rootName));
    await page.waitForSelector('#ribDialog[open]');
    assert.equal(await page.$eval('#ribRoot', o => o.value), rootName);
    assert.equal(await page.textContent('#ribNote'), `Das gezeigte Profil ist die Datei ${rootName}`);
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.split('\n')[0] === '9 Rippen');
    // Under the count, how far the section moved on the set's points, as the converter says it.
    assert.match((await page.textContent('#ribSummary')).split('\n')[1], /^Hinweis: Wurzelprofil: auf 161 Punkte verteilt, größte Abweichung \d+,\d{3} % der Tiefe$/);
    const ribField = key => `#ribFields [data-key="${key}"]`;
    for (const [key, value] of [['half_span', '450'], ['tip_chord', '110,5'], ['washout', '2'], ['sheeting_top', '1,2']])
      await page.fill(ribField(key), value);
    // Return in a field closes nothing, as in the window.
    await page.focus(ribField('half_span'));
    await page.keyboard.press('Enter');
    assert.ok(await page.$eval('#ribDialog', d => d.open), 'Return in a field closed the rib-set dialog');
    await page.fill(ribField('ribs'), '6');
    await page.setInputFiles('#ribTipFile', path.join(work, 'tip.dat'));
    await page.click('#ribNotchAdd');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.split('\n')[0] === '6 Rippen');
    assert.equal(await page.$eval('#ribText', o => o.value), 'Station 0, Tiefe 200 mm');
    // A wrong value names its field, as in the window; put right, the ribs are back.
    await page.fill(ribField('tip_chord'), '0');
    await page.waitForFunction(() => document.getElementById('ribError').textContent !== '');
    assert.equal(await page.textContent('#ribError'), 'Endtiefe: muss eine Zahl über 0 sein');
    assert.ok(await page.$eval('#ribExport', b => b.disabled));
    await page.fill(ribField('tip_chord'), '110,5');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.split('\n')[0] === '6 Rippen');
    // A set that takes a while: made in slices, the page answers, shows how far it got, and "Abbrechen" stops
    // it; asked again and left alone, it ends with its ribs.
    await page.fill(ribField('ribs'), '300');
    await page.fill(ribField('points'), '1000');
    // Seen between two slices, and "Abbrechen" pressed there (a click from outside the page could come
    // after the last slice on a fast machine).
    const seen = await (await page.waitForFunction(() => {
      if (document.getElementById('ribProgress').hidden) return false;
      const shown = { summary: document.getElementById('ribSummary').textContent, exportOff: document.getElementById('ribExport').disabled };
      document.getElementById('ribCancel').click();
      return shown;
    })).jsonValue();
    assert.match(seen.summary, /^Die Rippen werden berechnet … \d+ von 300$/);
    assert.ok(seen.exportOff);
    assert.equal(await page.textContent('#ribError'), 'die Berechnung wurde abgebrochen');
    assert.ok(await page.$eval('#ribProgress', p => p.hidden));
    await page.fill(ribField('points'), '999');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.split('\n')[0] === '300 Rippen');
    await page.fill(ribField('ribs'), '6');
    await page.fill(ribField('points'), '161');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.split('\n')[0] === '6 Rippen');
    const setDownload = await handed(page, () => page.click('#ribSave'));
    const typedSet = path.join(typed, setDownload.suggestedFilename());
    assert.equal(setDownload.suggestedFilename(), rootName.replace(/\.[^.]*$/, '.toml'));
    await setDownload.saveAs(typedSet);
    fs.copyFileSync(path.join(work, 'tip.dat'), path.join(typed, 'tip.dat'));
    assert.match(fs.readFileSync(typedSet, 'utf8'), new RegExp(`^root = "${rootName.replace('.', '\\.')}"\ntip = "tip\\.dat"\n`));
    await page.selectOption('#ribFormat', 'dxf');
    const typedDxf = await handed(page, () => page.click('#ribExport'));
    const typedOut = path.join(typed, 'page.dxf');
    await typedDxf.saveAs(typedOut);
    const fromSet = spawnSync(convert, ['--ribs', typedSet, '--to', 'dxf', '-o', path.join(typed, 'cli.dxf')], { encoding: 'utf8' });
    assert.equal(fromSet.status, 0, fromSet.stderr);
    assert.ok(fs.readFileSync(typedOut).equals(fs.readFileSync(fromSet.stdout.trim())), 'typed set: other bytes than the converter\'s');
    // The sheets of wood typed into their group: the ribs nested and pictured with the sheets' count and each
    // one's cover, "Platten exportieren …" downloading in each drawing the bytes velmora-convert --nest -o
    // writes of the set saved.
    assert.ok(await page.$eval('#ribSheets', c => c.hidden));
    await page.check('#ribSheetOn');
    await page.fill(ribField('sheet_size'), '80 700');
    await page.fill(ribField('sheet_gap'), '2');
    await page.fill(ribField('sheet_kerf'), '0,2');
    await page.fill(ribField('sheet_copies'), '2');
    await page.selectOption(ribField('sheet_grain'), '0');
    await page.focus(ribField('sheet_kerf'));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('ribProgress').hidden &&
      /^Platten: \d+; bedeckt: /.test(document.getElementById('ribSheetsText').textContent));
    assert.match(await page.textContent('#ribSheetsText'), /^Platten: (\d+); bedeckt: \d+,\d %(, \d+,\d %)*$/);
    const sheetInk = await page.evaluate(() => {
      const c = document.getElementById('ribSheets');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let dark = 0;
      for (let i = 0; i < d.length; i += 4) dark += d[i] < 90 && d[i + 1] < 90 && d[i + 2] < 90 && d[i + 3] > 0;
      return dark;
    });
    assert.ok(sheetInk > 100, `the sheets without ink: ${sheetInk}`);
    const sheetSet = await handed(page, () => page.click('#ribSave'));
    await sheetSet.saveAs(typedSet);
    assert.match(fs.readFileSync(typedSet, 'utf8'), /\[sheet\]\nsize = \[80, 700\]\ngap = 2\n(grain = "length"\n)?copies = 2\nkerf = 0\.2\n/);
    for (const format of ['svg', 'dxf', 'pdf']) {
      await page.selectOption('#ribSheetsFormat', format);
      const download = await handed(page, () => page.click('#ribExportSheets'));
      assert.equal(download.suggestedFilename().toLowerCase(), `${rootName.replace(/\.[^.]*$/, '')}-sheets.${format}`.toLowerCase());
      const file = path.join(typed, `sheets-page.${format}`);
      await download.saveAs(file);
      const r = spawnSync(convert, ['--ribs', typedSet, '--nest', '--to', format, '-o', path.join(typed, 'sheets-cli')], { encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      assert.ok(fs.readFileSync(file).equals(fs.readFileSync(r.stdout.trim())), `sheets as ${format}: other bytes than the converter's`);
    }
    await page.uncheck('#ribSheetOn');
    await page.click('#ribDialog button[value=close]');
    // Kept for the run: the entries are there when the dialog opens again.
    await page.click('#ribButton');
    assert.equal(await page.$eval(ribField('half_span'), i => i.value), '450');
    // Changed and not saved, a set opened asks first; declined, nothing is opened.
    await page.fill(ribField('half_span'), '460');
    page.removeAllListeners('dialog');
    page.once('dialog', d => { asked.push(d.message()); d.dismiss(); });
    const choosersBefore = choosers.length;
    await Promise.all([page.waitForEvent('dialog'), page.click('#ribOpen')]);
    // The page has run what follows the answer (a chooser it opened would have been seen by now).
    await page.evaluate(() => new Promise(r => setTimeout(r, 0)));
    assert.equal(asked.at(-1), 'Der Rippensatz ist geändert und nicht gespeichert. Einen anderen öffnen und die Änderungen verwerfen?');
    assert.equal(choosers.length, choosersBefore);
    page.on('dialog', d => { asked.push(d.message()); d.accept(); });
    await page.fill(ribField('half_span'), '450');
    await page.click('#ribDialog button[value=close]');
    await entry('Umdrehen'); // an edit not saved again, for what follows
    asked.length = 0;
    await page.click('#ribButton');
    await page.click('#saveDialog button[value=cancel]');
    await page.waitForSelector('#ribDialog[open]');
    assert.equal(await page.textContent('#ribNote'), 'Hinweis: Das bearbeitete Profil hat keine eigene Datei; der Rippensatz nennt die Datei im Feld "Wurzelprofil".');
    asked.length = 0;
    await page.setInputFiles('#ribFiles', [setFile, path.join(work, 'root.dat'), path.join(work, 'tip.dat')]);
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.includes('5 Rippen'));
    assert.equal(await page.$$eval('#ribPick option', o => o.length), 5);
    const inked = await page.evaluate(() => ['ribPlanform', 'ribPicture'].map(id => {
      const c = document.getElementById(id);
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let red = 0;
      for (let i = 0; i < d.length; i += 4) red += d[i] > 200 && d[i + 1] < 60;
      return red;
    }));
    assert.ok(inked.every(n => n > 100), `pictures without ink: ${inked}`);
    for (const format of ['svg', 'dxf', 'pdf']) {
      await page.selectOption('#ribFormat', format);
      const download = await handed(page, () => page.click('#ribExport'));
      const file = path.join(work, `rib-page.${format}`);
      await download.saveAs(file);
      const out = path.join(work, `rib-cli.${format}`);
      const r = spawnSync(convert, ['--ribs', setFile, '--to', format, '-o', out], { encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      assert.equal(download.suggestedFilename().toLowerCase(), `flügel.${format}`); // named after the set
      assert.ok(fs.readFileSync(file).equals(fs.readFileSync(r.stdout.trim())), `rib set as ${format}: other bytes`);
    }
    // A file per rib: one ZIP archive whose entries are -d's files, by name and byte.
    for (const [format, flags] of [['dxf', []], ['dxf2000', ['--lwpolyline']], ['selig', []], ['pdf', []]]) {
      await page.selectOption('#ribEachFormat', format);
      const download = await handed(page, () => page.click('#ribExportEach'));
      assert.equal(download.suggestedFilename(), 'flügel.zip');
      const zip = path.join(work, `ribs-${format}.zip`);
      await download.saveAs(zip);
      const unpacked = path.join(work, `ribs-page-${format}`), cli = path.join(work, `ribs-cli-${format}`);
      fs.mkdirSync(cli);
      const u = spawnSync('/usr/bin/python3', ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])', zip, unpacked], { encoding: 'utf8' });
      assert.equal(u.status, 0, u.stderr);
      const r = spawnSync(convert, ['--ribs', setFile, '--to', format.replace('2000', ''), ...flags, '-d', cli], { encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      const names = fs.readdirSync(cli).sort();
      assert.deepEqual(fs.readdirSync(unpacked).sort(), names, `rib files as ${format}`);
      assert.equal(names.length, 5);
      for (const n of names)
        assert.ok(fs.readFileSync(path.join(unpacked, n)).equals(fs.readFileSync(path.join(cli, n))), `${n}: other bytes`);
    }
    // A set with a foam core: its picture, and "G-Code exportieren …" with the converter's bytes.
    const coreFile = path.join(work, 'kern.toml');
    fs.writeFileSync(coreFile, fs.readFileSync(setFile, 'utf8').replace(/\[\[notch\]\][^]*$/, '') +
      '\n[hotwire]\ntower_distance = 1000\nblock_left = 150\nkerf = 1.2\nfeed = 300\naxes = "XYZA"\ntravel = [1200, 450.5]\n');
    await page.setInputFiles('#ribFiles', [coreFile, path.join(work, 'root.dat'), path.join(work, 'tip.dat')]);
    await page.waitForFunction(() => !document.getElementById('ribExportGCode').disabled);
    assert.ok(await page.$eval('#ribHotwireOn', c => c.checked));
    assert.equal(await page.$eval('#ribFields [data-key="axes"]', c => c.value), '1');
    assert.equal(await page.$eval('#ribFields [data-key="travel"]', i => i.value), '1200 450,5');
    const coreInk = await page.evaluate(() => {
      const c = document.getElementById('ribCore');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let red = 0, blue = 0;
      for (let i = 0; i < d.length; i += 4) { red += d[i] > 180 && d[i + 1] < 90 && d[i + 2] < 90; blue += d[i + 2] > 150 && d[i] < 60 && d[i + 1] < 120; }
      return [red, blue];
    });
    assert.ok(coreInk.every(n => n > 50), `core picture without ink: ${coreInk}`);
    const gcodeDownload = await handed(page, () => page.click('#ribExportGCode'));
    assert.equal(gcodeDownload.suggestedFilename(), 'kern.gcode');
    await gcodeDownload.saveAs(path.join(work, 'page.gcode'));
    const cliCore = spawnSync(convert, ['--ribs', coreFile, '--to', 'gcode', '-o', path.join(work, 'cli-kern')], { encoding: 'utf8' });
    assert.equal(cliCore.status, 0, cliCore.stderr);
    assert.ok(fs.readFileSync(path.join(work, 'page.gcode')).equals(fs.readFileSync(cliCore.stdout.trim())), 'G-code: other bytes');
    const cuts = fs.readFileSync(cliCore.stdout.trim(), 'latin1').split('\n').filter(l => l.startsWith('G1 ')).length;
    assert.equal((await page.textContent('#ribSummary')).split('\n')[0], `kern.toml: 5 Rippen; Schaumkern: ${cuts} Schnitte`);
    assert.match(fs.readFileSync(cliCore.stdout.trim(), 'latin1'), /\n\(Verfahrweg der Maschine 1200 x 450\.5 mm je Turm; die Schlitten fahren X [\d.]+, Y [\d.]+, Z [\d.]+, A [\d.]+ mm\)\n/);
    // A wing of panels typed into the panel table as a user types (a cell, the text, Return): the
    // trapezoid's fields off, the ribs over both panels, and the set, its plan in each format and a core per
    // panel with the converter's bytes.
    await page.click('#ribPanelAdd');
    await page.click('#ribPanelAdd');
    assert.ok(await page.$eval('#ribFields [data-key="half_span"]', i => i.disabled));
    const cell = (row, name) => `#ribPanels tbody tr:nth-child(${row}) [data-panel="${name}"]`;
    const typeCell = async (row, name, text) => {
      await page.fill(cell(row, name), '');
      await page.type(cell(row, name), text);
      await page.press(cell(row, name), 'Enter');
    };
    await typeCell(1, 'span', '300');
    await typeCell(1, 'ribs', '7');
    await typeCell(2, 'span', '400');
    await typeCell(2, 'ribs', '9');
    await page.setInputFiles('#ribPanels tbody tr:nth-child(2) input[type=file]', path.join(work, 'tip.dat'));
    await typeCell(2, 'tipChord', '120');
    await page.selectOption(cell(2, 'law'), '1');
    await typeCell(2, 'sweep', '30');
    await typeCell(2, 'sweepLine', '25');
    await typeCell(2, 'dihedral', '6');
    await typeCell(2, 'washout', '2,5');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.startsWith('15 Rippen; 2 Schaumkerne, einer je Abschnitt'));
    await typeCell(2, 'dihedral', '95');
    await page.waitForFunction(() => document.getElementById('ribError').textContent !== '');
    assert.equal(await page.textContent('#ribError'), 'Abschnitte: Zeile 2: "V-Form" muss ein Winkel von -90 bis 90 Grad sein');
    await typeCell(2, 'dihedral', '6');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.startsWith('15 Rippen'));
    // The ribs end where the trailing-edge stock begins, typed into its field.
    await page.fill('#ribFields [data-key="te_stock"]', '');
    await page.type('#ribFields [data-key="te_stock"]', '12,5');
    await page.press('#ribFields [data-key="te_stock"]', 'Enter');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.startsWith('15 Rippen'));
    // Holes and jig tabs: each group ticked, its fields typed into; a web below zero names its field.
    await page.check('#ribHolesOn');
    await page.check('#ribTabsOn');
    const typeKey = async (key, text) => {
      await page.fill(`#ribFields [data-key="${key}"]`, '');
      await page.type(`#ribFields [data-key="${key}"]`, text);
      await page.press(`#ribFields [data-key="${key}"]`, 'Enter');
    };
    await typeKey('holes_web', '-1');
    await page.waitForFunction(() => document.getElementById('ribError').textContent !== '');
    assert.equal(await page.textContent('#ribError'), 'Steg: muss eine Zahl ab 0 sein');
    await typeKey('holes_web', '2,5');
    await typeKey('tabs_at', '10 80');
    await page.waitForFunction(() => document.getElementById('ribSummary').textContent.startsWith('15 Rippen'));
    const wing = path.join(work, 'wing');
    fs.mkdirSync(wing);
    for (const f of ['root.dat', 'tip.dat']) fs.copyFileSync(path.join(work, f), path.join(wing, f));
    const wingDownload = await handed(page, () => page.click('#ribSave'));
    assert.equal(wingDownload.suggestedFilename(), 'kern.toml');
    await wingDownload.saveAs(path.join(wing, 'kern.toml'));
    assert.match(fs.readFileSync(path.join(wing, 'kern.toml'), 'utf8'), /\n\[\[panel\]\]\nspan = 400\nribs = 9\ntip = "tip.dat"\n/);
    assert.match(fs.readFileSync(path.join(wing, 'kern.toml'), 'utf8'), /\nte_stock = 12\.5\n/);
    assert.match(fs.readFileSync(path.join(wing, 'kern.toml'), 'utf8'), /\n\[holes\]\nfrom = 12\nto = 75\nweb = 2\.5\nmin_size = 4\nshape = "round"\n/);
    assert.match(fs.readFileSync(path.join(wing, 'kern.toml'), 'utf8'), /\n\[tabs\]\nat = \[10, 80\]\nwidth = 6\nclearance = 3\n/);
    await page.selectOption('#ribFormat', 'svg');
    const ribsDownload = await handed(page, () => page.click('#ribExport'));
    await ribsDownload.saveAs(path.join(wing, 'page-ribs.svg'));
    const cliRibs = spawnSync(convert, ['--ribs', path.join(wing, 'kern.toml'), '--to', 'svg', '-o', path.join(wing, 'cli-ribs')], { encoding: 'utf8' });
    assert.equal(cliRibs.status, 0, cliRibs.stderr);
    assert.ok(fs.readFileSync(path.join(wing, 'page-ribs.svg')).equals(fs.readFileSync(cliRibs.stdout.trim())), 'ribs with the stock, holes and tabs: other bytes');
    for (const [format, extension] of [['svg', 'SVG'], ['dxf', 'DXF'], ['pdf', 'PDF']]) {
      await page.selectOption('#ribPlanFormat', format);
      const planDownload = await handed(page, () => page.click('#ribExportPlan'));
      assert.equal(planDownload.suggestedFilename(), `kern-plan.${extension}`);
      await planDownload.saveAs(path.join(wing, `page.${extension}`));
      const r = spawnSync(convert, ['--ribs', path.join(wing, 'kern.toml'), '--plan', '--to', format, '-o', path.join(wing, 'cli')], { encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      assert.ok(fs.readFileSync(path.join(wing, `page.${extension}`)).equals(fs.readFileSync(r.stdout.trim())), `plan as ${format}: other bytes`);
    }
    const cores = await handed(page, () => page.click('#ribExportGCode'), 2);
    assert.deepEqual(cores.map(d => d.suggestedFilename()), ['kern-panel1.gcode', 'kern-panel2.gcode']);
    const cliCores = spawnSync(convert, ['--ribs', path.join(wing, 'kern.toml'), '--to', 'gcode', '-o', path.join(wing, 'cli')], { encoding: 'utf8' });
    assert.equal(cliCores.status, 0, cliCores.stderr);
    for (const [i, d] of cores.entries()) {
      await d.saveAs(path.join(wing, `page-${i + 1}.gcode`));
      assert.ok(fs.readFileSync(path.join(wing, `page-${i + 1}.gcode`)).equals(fs.readFileSync(path.join(wing, `cli-panel${i + 1}.gcode`))), `core ${i + 1}: other bytes`);
    }
    await page.setInputFiles('#ribFiles', [setFile, path.join(work, 'root.dat')]);
    await page.waitForFunction(() => document.getElementById('ribError').textContent !== '');
    assert.match(await page.textContent('#ribError'), /tip\.dat/);
    await page.click('#ribDialog button[value=close]');

    // An error: the window's text with the file's line, that line marked in the listing.
    await page.setInputFiles('#openFile', broken);
    await page.waitForSelector('#errorDialog[open]');
    const said = spawnSync(convert, ['--to', 'selig', '-o', path.join(work, 'x'), broken], { encoding: 'utf8' }).stderr;
    const [, line, message] = said.match(/:(\d+): (.*)\n/);
    assert.equal(await page.textContent('#errorText'), `Die Datei "AV-1.7-8.dat" ließ sich nicht laden:\n${message}\nAV-1.7-8.dat, Zeile ${line}`);
    await page.click('#errorDialog button');
    assert.deepEqual(asked, ['Das bearbeitete Profil ist nicht gespeichert. Ein anderes Profil laden und die Änderungen verwerfen?']);
    assert.equal(await page.title(), 'Velmora | AV-1.7-8.dat | nicht geladen');
    assert.equal(await page.textContent('.row.error'), linesOf(broken)[Number(line) - 1]);

    // "Profil importieren …": read by content, the notes and the lines they grey, saved as the converter does.
    await page.setInputFiles('#importFile', lednicer);
    await page.waitForFunction(() => document.title.includes('NACA_4412.txt | Anzahl'));
    const imported = desktop(lednicer, ['--from', 'auto', '--to', 'selig']);
    assert.equal(await page.textContent('#notes'), imported.notes.join('\n'));
    assert.ok((await page.$$('.row.grey')).length > 0, 'no line greyed');
    assert.ok((await save('selig')).bytes.equals(imported.bytes));

    // A file dropped on the page: read by its content as well (a .txt).
    const bytes = [...fs.readFileSync(dropped)];
    await page.evaluate(b => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(b)], 'Clark_y.txt'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForFunction(() => document.title.includes('Clark_y.txt | Anzahl'));
    assert.ok((await save('selig')).bytes.equals(desktop(dropped, ['--from', 'auto', '--to', 'selig']).bytes));

    assert.deepEqual(errors, []);
    const network = requests.filter(u => !/^(file|data|blob):/.test(u));
    assert.deepEqual(network, [], 'the page asked a network');
    console.log(`page: ${formats.length} formats and 4 files checked, ${requests.length} requests, none to a network`);
    await german(browser);
    await languages(browser);
    await panelTable(browser);
    await served();
  } catch (error) {
    failed = true;
    console.error(error);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})();
