// The page's "Rippensatz …" fields in a real browser (Debian's Chromium, headless, driven by playwright-core):
// the sets of tests/data/saved-sets typed into the dialog, every kind of field and choice, are saved with the
// bytes kept beside them (the window's too), and the form's fields keep their labels, hints, units, defaults
// and order; a wrong value typed into each kind of field is named by the field's label as the page shows
// it, in German, English and French.
//   node ribfields.test.js PAGE_DIR NODE_MODULES
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [pageDir, modules] = process.argv.slice(2);
const { chromium } = require(path.join(path.resolve(modules), 'playwright-core'));
const data = path.join(__dirname, '..', 'data');
const saved = path.join(data, 'saved-sets');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-ribfields-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
const root = path.join(work, 'naca2412.dat'), tip = path.join(work, 'tip.dat');
fs.copyFileSync(path.join(data, 'naca2412.dat'), root);
fs.copyFileSync(path.join(data, 'naca2412.dat'), tip);

const { browserArgs, handed, openPage } = require('./browser');

// The page opened from its folder under Locale, the section naca2412.dat shown and "Rippensatz …" open.
async function ribDialogIn(browser, locale) {
  const { context, page, errors } = await openPage(browser, pageDir, locale);
  await page.setInputFiles('#openFile', root);
  await page.waitForFunction(() => document.title.includes('naca2412.dat |'));
  await page.click('#ribButton');
  await page.waitForSelector('#ribDialog[open]');
  await page.waitForFunction(() => /\d/.test(document.getElementById('ribSummary').textContent));
  return { context, page, errors };
}

const field = key => `#ribFields [data-key="${key}"]`;

// A set of sets.json typed into the dialog as a builder does.
async function typeSet(page, s) {
  if (s.unit) await page.selectOption(field('unit'), String(s.unit));
  if (s.ribs) await page.fill(field('ribs'), String(s.ribs));
  if (s.points) await page.fill(field('points'), String(s.points));
  if (s.tip) {
    await page.setInputFiles('#ribTipFile', tip);
    await page.waitForFunction(() => document.getElementById('ribTip').value === 'tip.dat');
  }
  for (const [box, on] of [['#ribHolesOn', s.holes], ['#ribTabsOn', s.tabs], ['#ribHotwireOn', s.hotwire]])
    if (on) await page.check(box);
  for (const [key, value] of Object.entries(s.fields || {})) await page.fill(field(key), value);
  if (s.leDiamond) await page.selectOption(field('le_stock_shape'), '1');
  if (s.fitted) await page.selectOption(field('holes_shape'), '1');
  if (s.inverseTime) await page.selectOption(field('feed_mode'), '1');
  if (s.xyza) await page.selectOption(field('axes'), '1');
  for (const [i, n] of (s.notches || []).entries()) {
    await page.click('#ribNotchAdd');
    const row = `#ribNotches tbody tr:nth-child(${i + 1})`;
    const [at, from, width, depth, side] = await page.$$(`${row} input, ${row} select`);
    await at.fill(n.at);
    await from.selectOption(n.fromNose ? '1' : '0');
    await width.fill(n.width);
    await depth.fill(n.depth);
    await side.selectOption(n.top ? '0' : '1');
  }
  for (const [i, p] of (s.panels || []).entries()) {
    await page.click('#ribPanelAdd');
    const cell = name => `#ribPanels tbody tr:nth-child(${i + 1}) [data-panel="${name}"]`;
    for (const name of ['span', 'ribs', 'tipChord', 'sweep', 'sweepLine', 'dihedral', 'washout']) await page.fill(cell(name), p[name]);
    await page.selectOption(cell('law'), p.elliptic ? '1' : '0');
    await page.selectOption(cell('breakRib'), p.square ? '1' : '0');
    if (p.tip) {
      await page.setInputFiles(`#ribPanels tbody tr:nth-child(${i + 1}) input[type=file]`, tip);
      await page.waitForFunction(sel => document.querySelector(sel).value === 'tip.dat', cell('tip'));
    }
  }
}

// Every set saved with the bytes kept for it.
async function savedSets(browser) {
  const { sets } = JSON.parse(fs.readFileSync(path.join(saved, 'sets.json'), 'utf8'));
  assert.ok(sets.length >= 4);
  for (const s of sets) {
    const { context, page, errors } = await ribDialogIn(browser, 'de-DE');
    try {
      await typeSet(page, s);
      const file = path.join(work, `${s.name}.toml`);
      await (await handed(page, () => page.click('#ribSave'))).saveAs(file);
      const bytes = fs.readFileSync(file);
      assert.equal(await page.textContent('#ribError'), '', `${s.name}: ${await page.textContent('#ribError')}`);
      const kept = fs.readFileSync(path.join(saved, `${s.name}.toml`));
      assert.ok(bytes.equals(kept), `${s.name}: other bytes than kept:\n${bytes.toString('utf8')}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
  console.log(`ribfields: ${sets.length} sets saved with the bytes kept`);
}

// The dialog's fields as the builder meets them, in the page's order: each one's group, label and hint,
// what it holds (its text or hint, its range, its choices), its unit and access key
// (tests/data/ribset-form/page.txt).
async function form(browser) {
  const { context, page, errors } = await ribDialogIn(browser, 'de-DE');
  const kept = fs.readFileSync(path.join(data, 'ribset-form', 'page.txt'), 'utf8').split('\n').filter(Boolean);
  try {
    const seen = await page.evaluate(() => [...document.querySelectorAll('#ribFields input, #ribFields select, #ribFields button')]
      .filter(e => !e.closest('tbody')).map(e => {
        const label = e.closest('label');
        const group = e.closest('fieldset')?.querySelector('legend')?.textContent.trim() ?? '';
        const named = label ? [...label.childNodes].filter(n => n.nodeType === Node.TEXT_NODE).map(n => n.data).join('').trim() : '';
        const held = e.tagName === 'SELECT' ? `choice ${e.value} of «${[...e.options].map(o => `${o.value}=${o.text}`).join('», «')}»`
          : e.tagName === 'BUTTON' ? `button «${e.textContent.trim()}»`
          : `${e.type} ${e.dataset.key ?? e.id} «${e.value}» hint «${e.placeholder}»${e.min ? ` from ${e.min} to ${e.max}` : ''}${e.inputMode ? ` ${e.inputMode}` : ''}`;
        const unit = label?.querySelector('.unit');
        return [group, named, label?.title ?? '', held, unit ? `${unit.textContent}${unit.hasAttribute('data-unit') ? ' (unit)' : ''}` : '', e.accessKey].join(' | ');
      }));
    assert.deepEqual(seen, kept);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
  console.log(`ribfields: the form's ${kept.length} fields as they were`);
}

// What is wrong with the page's message on the field Key (empty: nothing): it must begin with Named (the
// field's label, or the table's), hold Column's label where a table's cell is at fault, and name no key of
// the set file.
function misnamed(key, message, named, column) {
  const said = `${key}: «${message}» `;
  if (message === '') return `${said}is no error`;
  if (!message.startsWith(named)) return `${said}does not begin with «${named}»`;
  if (column && !message.includes(column)) return `${said}does not name «${column}»`;
  if ([`"${key}"`, `« ${key} »`, `${key} =`].some(q => message.includes(q))) return `${said}names the key`;
  if (/(?<![\\/\w])[a-z]+_[a-z_]+/.test(message)) return `${said}names a key`;
  return '';
}

// A wrong value typed into each kind of field, under each language: a length above 0, a length from 0, a
// percentage, an angle, a count, a list, two numbers, a G-code line; a count, an angle and a length in the
// panels' table, a place and a width in the notches'. The choices are lists to pick from, which take no
// wrong value.
async function wrongValues(browser) {
  const cases = [['root_chord', '0'], ['half_span', 'zwei'], ['holes_web', '-1'], ['pivot', '120'],
                 ['sheeting_top_to', '150'], ['holes_to', '5'], ['washout', '50'], ['ribs', '1'], ['points', '5'],
                 ['stations', '0 300 200'], ['tabs_at', '10 x'], ['heat_on', 'M3 (an)'], ['kerf', '-1'],
                 ['tower_distance', '0'], ['travel', '1000']];
  const cells = [['ribNotches', 1, 'at', 'abc'], ['ribNotches', 3, 'width', '0'], ['ribPanels', 2, 'ribs', '1'],
                 ['ribPanels', 8, 'dihedral', '95'], ['ribPanels', 1, 'span', '-5']];
  const faults = [];
  for (const locale of ['de-DE', 'en-US', 'fr-FR']) {
    const { context, page, errors } = await ribDialogIn(browser, locale);
    try {
      for (const box of ['#ribHolesOn', '#ribTabsOn', '#ribHotwireOn']) await page.check(box);
      const settled = () => page.waitForFunction(() => document.getElementById('ribProgress').hidden &&
        (document.getElementById('ribError').textContent !== '' || /\d/.test(document.getElementById('ribSummary').textContent)));
      // Typed as a user types, Return making the ribs at once; the message once they are made or refused.
      const type = async (selector, text) => {
        await page.fill(selector, '');
        await page.type(selector, text);
        await page.press(selector, 'Enter');
        await settled();
        return page.textContent('#ribError');
      };
      for (const [key, typed] of cases) {
        const selector = field(key);
        const before = await page.inputValue(selector);
        const label = await page.$eval(selector, i => i.closest('label').firstChild.textContent.trim());
        const fault = misnamed(key, await type(selector, typed), `${label}: `);
        if (fault) faults.push(`${locale} ${fault}`);
        assert.equal(await type(selector, before), '', `${key} put back`);
      }
      await page.click('#ribNotchAdd');
      await page.click('#ribPanelAdd');
      for (const [table, column, key, typed] of cells) {
        const selector = `#${table} tbody tr:first-child td:nth-child(${column}) input`;
        const before = await page.inputValue(selector);
        const named = await page.$eval(`#${table}`, t => t.closest('fieldset').querySelector('legend').textContent.trim());
        const heading = await page.$eval(`#${table} thead th:nth-child(${column})`, th => th.textContent.replace(/ [%°]$/, '').trim());
        const fault = misnamed(key, await type(selector, typed), `${named}: `, heading);
        if (fault) faults.push(`${locale} ${fault}`);
        assert.equal(await type(selector, before), '', `${table} ${key} put back`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
  assert.deepEqual(faults, [], faults.join('\n'));
  console.log(`ribfields: ${cases.length} fields and ${cells.length} cells typed wrong under three languages, each named by its label`);
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: browserArgs });
  let failed = false;
  try {
    await form(browser);
    await savedSets(browser);
    await wrongValues(browser);
  } catch (error) {
    failed = true;
    console.error(error);
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})();
