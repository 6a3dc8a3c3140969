// "Rippensatz …": the window's dialog: the set's entries, its panels, its pictures, its file and drawings.
import { $, M, ready, script } from './shared.js';
import { download, showOptions } from './files.js';
import { blank } from './plot.js';
import { current, edited, sectionFile } from './state.js';
import { decimal, onLanguage, tr, translate, trc } from './language.js';

// ---- "Rippensatz …": the window's dialog: the set's entries, its pictures, its file and drawings ----

export let ribs = []; // the set's ribs as the entries make them, for the pictures
let mac = null; // the mean aerodynamic chord and the balance point on the half wing
export let ribCut = null; // the set's foam core, where it has a [hotwire] table
export let ribSetFile = ''; // the name of the set's file, once opened or saved
export const ribGiven = new Map(); // the section files the set may name: name → bytes
export let ribKept = ''; // the entries as opened, saved or first shown

// ---- the fields, made from the rows of the set file's keys as the module hands them out ----

// What the page says of a field beside its label, on pointing at it (translated where it stands, as the
// page's own texts are).
const N_ = german => german;
const TITLES = {
  rib_thickness: N_('das Material der Rippen: der Bauplan zeigt es ab 0,5 mm'),
  sheeting_top_to: N_('ein Torsionskasten: dahinter endet die Beplankung'),
  cap_top: N_('hinter der Beplankung: die Rippe um den Aufleimer tiefer'),
  te_stock: N_('die Rippe endet so weit vor der Hinterkante, gerade abgeschnitten: dort sitzt die Endleiste'),
  holes_web: N_('das Holz, das um jedes Loch stehen bleibt'),
  holes_min_size: N_('kleinere Löcher fallen weg'),
  tabs_at: N_('die Füße stehen alle auf einer Brettlinie'),
  tabs_clearance: N_('der kürzeste Fuß'),
};
// The foam core's fields are many: hidden while it is not ticked.
const folded = group => group.table === 'hotwire';
const capital = table => table[0].toUpperCase() + table.slice(1); // "holes": its box "ribHolesOn"
const element = (tag, attributes = {}, ...children) => {
  const e = document.createElement(tag);
  for (const [a, v] of Object.entries(attributes)) if (v !== undefined) e.setAttribute(a, v);
  e.append(...children);
  return e;
};

// A field of the dialog as its row makes it: a choice, a count, or a line of text with its unit beside it;
// each holding what a new set has, or its hint.
function rowField(f) {
  if (f.kind === 'choice') {
    const select = element('select', { 'data-key': f.name, translate: f.choices.every(c => c.word === c.label) ? 'no' : undefined });
    f.choices.forEach((c, i) => select.add(new Option(c.label, String(i))));
    return element('label', { title: TITLES[f.name] }, `${f.label} `, select);
  }
  if (f.kind === 'count')
    return element('label', { title: TITLES[f.name] }, `${f.label} `,
                   element('input', { 'data-key': f.name, type: 'number', min: f.min, max: f.max, value: f.start }));
  const input = element('input', { 'data-key': f.name, value: f.start, placeholder: f.hint || undefined, inputmode: f.unit ? 'decimal' : undefined,
                                   class: f.kind === 'list' && !f.unit ? 'wide' : undefined });
  if (!f.unit) return element('label', { title: TITLES[f.name] }, `${f.label} `, input);
  const unit = f.unit === 'Einheit' ? element('span', { class: 'unit', 'data-unit': '' }) : element('span', { class: 'unit' }, f.unit);
  return element('label', { title: TITLES[f.name] }, `${f.label} `, element('span', { class: 'pair' }, input, unit));
}

// The set's own fields and its groups, made once the module is there: the groups before the foam core above
// the tables of notches and panels, the foam core below them; a group that is a table of the set ticked where
// the set has it. The sections' fields are the page's own (the root is the section shown).
let made = null; // {groups, panelExcludes} as the module gives them
export function ribFields() {
  if (made) return made;
  made = M.ribSetFields();
  let into = $('ribRows');
  for (const group of made.groups) {
    if (group.table === 'hotwire') into = $('ribCoreRows');
    const rows = group.fields.filter(f => f.kind !== 'path').map(rowField);
    for (const f of group.fields.filter(f => f.kind === 'path'))
      document.querySelector(`#ribFields [data-label="${f.name}"]`).prepend(f.label);
    if (!group.title) { into.append(...rows); continue; }
    const table = group.table ? capital(group.table) : '';
    const legend = table ? element('legend', {}, element('label', {}, element('input', { type: 'checkbox', id: `rib${table}On` }), ` ${group.title}`))
      : element('legend', {}, group.title);
    const body = folded(group) ? [element('div', { id: `rib${table}Fields`, hidden: '' }, ...rows)] : rows;
    into.append(element('fieldset', { id: folded(group) ? `rib${table}` : undefined }, legend, ...body));
  }
  translate($('ribFields'));
  return made;
}

export const ribField = key => { ribFields(); return document.querySelector(`#ribFields [data-key="${key}"]`); };

// The entries as the dialog holds them: each field's text by its name (a choice by its place in the list),
// whether each group that is a table of the set is ticked, the sections, the notches and the panels.
export function ribEntries() {
  const e = { root: $('ribRoot').value, tip: $('ribTip').dataset.name || '', fields: {}, tables: {}, notches: [] };
  for (const group of ribFields().groups) {
    if (group.table) e.tables[group.table] = $(`rib${capital(group.table)}On`).checked;
    for (const f of group.fields) if (f.kind !== 'path') e.fields[f.name] = ribField(f.name).value;
  }
  for (const row of $('ribNotches').tBodies[0].rows) {
    const [at, from, width, depth, side] = [...row.querySelectorAll('input, select')];
    e.notches.push({ at: at.value, width: width.value, depth: depth.value, fromNose: from.value === '1', top: side.value === '0' });
  }
  e.panels = [...$('ribPanels').tBodies[0].rows].map(row => {
    const v = name => row.querySelector(`[data-panel="${name}"]`);
    return { span: v('span').value, ribs: v('ribs').value, tip: v('tip').dataset.name || '', tipChord: v('tipChord').value,
             elliptic: v('law').value === '1', sweep: v('sweep').value, sweepLine: v('sweepLine').value,
             dihedral: v('dihedral').value, washout: v('washout').value, square: v('breakRib').value === '1' };
  });
  return e;
}
export const ribChanged = () => JSON.stringify(ribEntries()) !== ribKept;
export const keepRibEntries = () => { ribKept = JSON.stringify(ribEntries()); };

export function setTip(name) {
  $('ribTip').dataset.name = name;
  $('ribTip').value = name || tr('wie die Wurzel');
}

// A new notch's and a new panel's cells as their keys' rows start them (the core's rows, ribSetKeys).
let starts = null;
const start = (table, key) => {
  starts ??= new Map(M.ribSetKeys().map(k => [`${k.table} ${k.key}`, k.start]));
  return starts.get(`${table} ${key}`) ?? '';
};

export function addNotch(n = { at: start('notch', 'at'), width: start('notch', 'width'), depth: start('notch', 'depth'), fromNose: false, top: true }) {
  const row = $('ribNotches').tBodies[0].insertRow();
  const choice = (options, chosen) => `<select>${options.map((o, i) => `<option value="${i}"${i === chosen ? ' selected' : ''}>${o}</option>`).join('')}</select>`;
  const cells = [`<input inputmode="decimal" aria-label="${tr('Lage')}" value="${n.at}">`, choice([tr('% der Tiefe'), tr('von der Nase')], n.fromNose ? 1 : 0),
                 `<input inputmode="decimal" aria-label="${tr('Breite')}" value="${n.width}">`, `<input inputmode="decimal" aria-label="${trc('Ausschnitt', 'Tiefe')}" value="${n.depth}">`,
                 choice([tr('oben'), tr('unten')], n.top ? 0 : 1)];
  for (const html of cells) row.insertCell().innerHTML = html;
}

// A panel of the wing as a row of the panel table: a tapered outer panel to type over.
export function addPanel(p = { span: start('panel', 'span'), ribs: start('panel', 'ribs'), tip: '', tipChord: '', elliptic: false,
                               sweep: start('panel', 'sweep'), sweepLine: start('panel', 'sweep_line'),
                               dihedral: start('panel', 'dihedral'), washout: start('panel', 'washout'), square: false }) {
  const row = $('ribPanels').tBodies[0].insertRow();
  const choice = (name, label, options, chosen) => `<select data-panel="${name}" aria-label="${label}">${options.map((o, i) => `<option value="${i}"${i === chosen ? ' selected' : ''}>${o}</option>`).join('')}</select>`;
  const field = (name, label, value) => `<input data-panel="${name}" inputmode="decimal" aria-label="${label}" value="${value}">`;
  const cells = [field('span', tr('Länge'), p.span), `<input data-panel="ribs" aria-label="${tr('Rippen')}" value="${p.ribs}">`,
                 `<output data-panel="tip"></output><span class="button" title="${tr('Profil am äußeren Ende wählen')}">…<input type="file" aria-label="${tr('Endprofil')}"></span>`,
                 field('tipChord', tr('Endtiefe'), p.tipChord), choice('law', tr('Tiefe'), [tr('linear'), tr('elliptisch')], p.elliptic ? 1 : 0),
                 field('sweep', tr('Pfeilung'), p.sweep), field('sweepLine', tr('Pfeillinie %'), p.sweepLine),
                 field('dihedral', tr('V-Form °'), p.dihedral), field('washout', tr('Schränkung °'), p.washout),
                 choice('breakRib', tr('Knickrippe'), [tr('in der Winkelhalbierenden'), tr('rechtwinklig')], p.square ? 1 : 0)];
  for (const html of cells) row.insertCell().innerHTML = html;
  setPanelTip(row, p.tip);
  showPlanformFields();
}
function setPanelTip(row, name) {
  const out = row.querySelector('[data-panel="tip"]');
  out.dataset.name = name;
  out.value = name || tr('wie innen');
}
// The fields of a single trapezoid are off while the wing has panels: those a planform of panels excludes.
function showPlanformFields() {
  const panels = $('ribPanels').tBodies[0].rows.length > 0;
  for (const key of ribFields().panelExcludes) if (ribField(key)) ribField(key).disabled = panels;
  $('ribTipChoose').classList.toggle('disabled', panels);
  $('ribTipFile').disabled = $('ribTipClear').disabled = panels;
}

// The entries of E (as ribEntries gives them) shown; a foam core the set has not keeps its fields as they
// are.
export function showRibEntries(e) {
  $('ribRoot').value = e.root;
  setTip(e.tip);
  for (const group of ribFields().groups) {
    const ticked = group.table ? e.tables[group.table] : true;
    if (group.table) $(`rib${capital(group.table)}On`).checked = ticked;
    if (folded(group)) $(`rib${capital(group.table)}Fields`).hidden = !ticked;
    if (!folded(group) || ticked)
      for (const f of group.fields) if (f.kind !== 'path') ribField(f.name).value = e.fields[f.name];
  }
  $('ribNotches').tBodies[0].textContent = '';
  for (const n of e.notches) addNotch(n);
  $('ribPanels').tBodies[0].textContent = '';
  for (const p of e.panels || []) addPanel(p);
  showPlanformFields();
  showRibUnit();
}

export function showRibUnit() {
  for (const u of document.querySelectorAll('#ribFields [data-unit]')) u.textContent = ribField('unit').value === '1' ? 'in' : 'mm';
}

// A number as the dialog shows it: up to Decimals places, no trailing zeros, the decimal comma.
export const shown = (v, decimals) => decimal(v.toFixed(decimals).replace(/\.?0+$/, ''));

// The ribs as the entries make them now, shown with what is wrong or how many there are. A set that takes
// a while comes in slices: between them the page draws and answers, shows how far it got, and "Abbrechen"
// stops it; a newer set (the entries changed) replaces one still being made.
export function ribResult(r, title) {
  const making = ribResult.making = (ribResult.making || 0) + 1;
  $('ribProgress').hidden = !r.pending;
  if (r.pending) {
    ribs = [];
    ribCut = null;
    $('ribExport').disabled = $('ribExportEach').disabled = $('ribExportGCode').disabled = $('ribExportPlan').disabled = true;
    $('ribExportSheets').disabled = true;
    $('ribProgressBar').max = r.count;
    $('ribProgressBar').value = r.made;
    $('ribError').textContent = '';
    $('ribSummary').textContent = `${tr('Die Rippen werden berechnet …')} ${tr('%1 von %2', r.made, r.count)}`;
    $('ribCancel').onclick = () => ribResult(M.cancelRibSet(), title);
    setTimeout(() => { if (ribResult.making === making) ribResult(M.continueRibSet(100), title); }, 0);
    return;
  }
  ribs = r.error === undefined ? M.ribSetRibs() : [];
  ribCut = r.error === undefined ? M.ribSetCut(0) : null;
  mac = r.error === undefined ? r.mac : null;
  $('ribNumbers').textContent = r.error === undefined ? r.numbers.join('\n') : '';
  $('ribExport').disabled = $('ribExportEach').disabled = $('ribExportPlan').disabled = ribs.length === 0;
  $('ribExportGCode').disabled = !ribCut;
  const picked = Math.min(Number($('ribPick').value) || 0, Math.max(ribs.length - 1, 0));
  $('ribPick').textContent = '';
  ribs.forEach((rib, i) => $('ribPick').add(new Option(`${rib.number}`, String(i))));
  $('ribPick').value = String(picked);
  $('ribError').textContent = r.error === undefined ? '' : r.error;
  const panels = ribs.length ? ribs[ribs.length - 1].panel + 1 : 0;
  const core = !ribCut ? '' : panels > 1 ? tr('; %1 Schaumkerne, einer je Abschnitt', panels) : tr('; Schaumkern: %1 Schnitte', ribCut.root.length / 2 - 1);
  $('ribSummary').textContent = r.error === undefined ? [`${title}${tr('%1 Rippen', r.ribs)}${core}`, ...r.notes].join('\n') : '';
  showRibs();
  showSheets();
}

// The ribs nested on the set's sheets (the "Platten" group ticked): the sheets one under the other, each
// with its length across, with the sheets' count and each one's cover under them, or why they cannot be.
export let ribSheets = null;
export function showSheets() {
  ribSheets = ribs.length ? M.ribSetSheets() : null;
  const nested = ribSheets && ribSheets.error === undefined;
  $('ribExportSheets').disabled = !nested;
  $('ribSheets').hidden = !nested;
  $('ribSheetsText').hidden = !ribSheets;
  $('ribSheetsText').classList.toggle('error', !!ribSheets && !nested);
  if (!ribSheets) return;
  if (!nested) { $('ribSheetsText').textContent = ribSheets.error; return; }
  const n = ribSheets;
  $('ribSheetsText').textContent = tr('Platten: %1; bedeckt: %2', n.sheets, n.cover.map(c => `${decimal((100 * c).toFixed(1))} %`).join(', '));
  const { g, w, h } = blank($('ribSheets'));
  const step = n.width * 1.1;
  const s = Math.min((w - 24) / n.length, (h - 24) / (n.sheets * step - n.width / 10));
  const ox = (w - n.length * s) / 2, oy = (h - (n.sheets * step - n.width / 10) * s) / 2;
  const at = (sheet, x, y) => [ox + x * s, oy + (sheet * step + n.width - y) * s];
  g.fillStyle = 'rgb(250, 240, 215)'; g.strokeStyle = 'rgb(160, 160, 160)'; g.lineWidth = 1;
  for (let k = 0; k < n.sheets; ++k) {
    g.beginPath(); g.moveTo(...at(k, 0, 0)); g.lineTo(...at(k, n.length, 0)); g.lineTo(...at(k, n.length, n.width)); g.lineTo(...at(k, 0, n.width));
    g.closePath(); g.fill(); g.stroke();
  }
  g.strokeStyle = '#000';
  for (const part of n.parts)
    for (const ring of part.rings) {
      g.beginPath();
      for (let i = 0; i < ring.length; i += 2) (i ? g.lineTo : g.moveTo).call(g, ...at(part.sheet, ring[i], ring[i + 1]));
      g.closePath(); g.stroke();
    }
}
// In another language: the rows of the tables made again with what they hold, the ribs' summary anew.
onLanguage(() => {
  const e = ribEntries();
  $('ribNotches').tBodies[0].textContent = '';
  for (const n of e.notches) addNotch(n);
  $('ribPanels').tBodies[0].textContent = '';
  for (const p of e.panels) addPanel(p);
  setTip($('ribTip').dataset.name || '');
  if ($('ribDialog').open) updateRibs();
});

export function updateRibs() {
  clearTimeout(updateRibs.timer);
  const files = [...ribGiven].map(([name, bytes]) => ({ name, bytes }));
  ribResult(M.ribSetFromEntries(ribEntries(), files, ribSetFile), '');
}
// The pictures follow the entries shortly after the last change; the export's paper and formats are no
// entries of the set.
export const ribEdited = () => { clearTimeout(updateRibs.timer); updateRibs.timer = setTimeout(updateRibs, 150); };
export const isEntry = target => target.type !== 'file' && !['ribPaper', 'ribFormat', 'ribEachFormat', 'ribPlanFormat', 'ribSheetsFormat'].includes(target.id);
$('ribFields').addEventListener('input', e => { if (isEntry(e.target)) ribEdited(); });
$('ribFields').addEventListener('change', e => {
  if (e.target === ribField('unit')) showRibUnit();
  // A group ticked: the foam core's fields shown.
  for (const group of ribFields().groups.filter(folded))
    if (e.target.id === `rib${capital(group.table)}On`) $(`rib${capital(group.table)}Fields`).hidden = !e.target.checked;
  if (isEntry(e.target)) ribEdited();
});
// Return in a field closes nothing (as in the window): it makes the ribs at once.
$('ribFields').addEventListener('keydown', e => {
  if (e.key !== 'Enter' || e.target.tagName !== 'INPUT') return;
  e.preventDefault();
  updateRibs();
});
$('ribNotchAdd').addEventListener('click', () => { addNotch(); ribEdited(); });
$('ribPanelAdd').addEventListener('click', () => { addPanel(); ribEdited(); });
$('ribPanelRemove').addEventListener('click', () => {
  const rows = $('ribPanels').tBodies[0].rows;
  if (rows.length) { rows[rows.length - 1].remove(); showPlanformFields(); ribEdited(); }
});
// A panel's tip section: chosen as a file, given to the module with the others.
$('ribPanels').addEventListener('change', async e => {
  if (e.target.type !== 'file') return;
  const f = e.target.files[0];
  e.target.value = '';
  if (!f) return;
  ribGiven.set(f.name, new Uint8Array(await f.arrayBuffer()));
  setPanelTip(e.target.closest('tr'), f.name);
  updateRibs();
});
$('ribNotchRemove').addEventListener('click', () => {
  const rows = $('ribNotches').tBodies[0].rows;
  if (rows.length) { rows[rows.length - 1].remove(); ribEdited(); }
});
$('ribTipFile').addEventListener('change', async e => {
  const f = e.target.files[0];
  e.target.value = '';
  if (!f) return;
  ribGiven.set(f.name, new Uint8Array(await f.arrayBuffer()));
  setTip(f.name);
  updateRibs();
});
$('ribTipClear').addEventListener('click', () => { setTip(''); updateRibs(); });
// Points of one or more outlines drawn into a canvas at one scale on both axes, the box of all of them
// filling it; the first outline red, the others grey.
export function picture(target, outlines, box) {
  const { g, w, h } = blank(target);
  if (!box) return;
  const s = 0.9 * Math.min(w / Math.max(box.x1 - box.x0, 1e-12), h / Math.max(box.y1 - box.y0, 1e-12));
  const X = x => w / 2 + (x - (box.x0 + box.x1) / 2) * s, Y = y => h / 2 - (y - (box.y0 + box.y1) / 2) * s;
  for (const [points, colour, open] of outlines) {
    g.strokeStyle = colour;
    g.lineWidth = 1.2;
    g.beginPath();
    for (let i = 0; i < points.length; i += 2) (i ? g.lineTo : g.moveTo).call(g, X(points[i]), Y(points[i + 1]));
    if (!open) g.closePath();
    g.stroke();
  }
}

export function boxOf(arrays) {
  let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
  for (const p of arrays)
    for (let i = 0; i < p.length; i += 2) {
      x0 = Math.min(x0, p[i]); x1 = Math.max(x1, p[i]);
      y0 = Math.min(y0, p[i + 1]); y1 = Math.max(y1, p[i + 1]);
    }
  return x0 <= x1 ? { x0, x1, y0, y1 } : null;
}

// The half wing from above, as the window draws it: the root at the left, the leading edge at the top,
// a line per rib from its nose to its trailing edge at its station (the picked one in red, thicker), the
// leading and the trailing edge through their ends, the breaks between panels dashed in blue, the MAC and
// the balance point in magenta; one scale on both axes. The nose and the trailing
// edge of a rib are the ends of its cut line where it has one, else of its outline.
export function noseAndTail(r) {
  const p = r.border.length ? r.border : r.outline;
  let x0 = Infinity, x1 = -Infinity;
  for (let i = 0; i < p.length; i += 2) { x0 = Math.min(x0, p[i]); x1 = Math.max(x1, p[i]); }
  return [x0, x1];
}
export function planformMap(w, h) {
  const ends = ribs.map(noseAndTail);
  const x0 = Math.min(...ends.map(e => e[0])), x1 = Math.max(...ends.map(e => e[1]));
  const z0 = ribs[0].station, z1 = ribs[ribs.length - 1].station;
  const s = Math.min((w - 24) / Math.max(z1 - z0, 1e-12), (h - 24) / Math.max(x1 - x0, 1e-12));
  const ox = (w - (z1 - z0) * s) / 2, oy = (h - (x1 - x0) * s) / 2;
  return { ends, at: (z, x) => [ox + (z - z0) * s, oy + (x - x0) * s] };
}
export function showPlanform(picked) {
  const { g, w, h } = blank($('ribPlanform'));
  if (!ribs.length) return;
  const { ends, at } = planformMap(w, h);
  const edge = k => { g.beginPath(); ribs.forEach((r, i) => (i ? g.lineTo : g.moveTo).call(g, ...at(r.station, ends[i][k]))); g.stroke(); };
  g.strokeStyle = '#000'; g.lineWidth = 1.5;
  edge(0); edge(1);
  // The breaks between panels, dashed in blue beyond the edges, as the window draws them.
  g.strokeStyle = 'rgb(0, 70, 200)'; g.lineWidth = 1; g.setLineDash([4, 3]);
  ribs.forEach((r, i) => {
    if (i + 1 >= ribs.length || ribs[i + 1].panel <= r.panel) return;
    const [x0, y0] = at(r.station, ends[i][0]), [x1, y1] = at(r.station, ends[i][1]);
    g.beginPath(); g.moveTo(x0, y0 - 8); g.lineTo(x1, y1 + 8); g.stroke();
  });
  g.setLineDash([]);
  // The mean aerodynamic chord in magenta (strokes at its ends and its quarter point), a cross at the
  // balance point, as the window draws them, under the ribs' lines.
  if (mac) {
    g.strokeStyle = 'rgb(200, 0, 200)'; g.lineWidth = 2;
    const line = (a, b) => { g.beginPath(); g.moveTo(...a); g.lineTo(...b); g.stroke(); };
    const front = at(mac.station, mac.leadingEdge), back = at(mac.station, mac.leadingEdge + mac.length);
    line(front, back);
    for (const [p, half] of [[front, 6], [back, 6], [at(mac.station, mac.quarterPoint), 4]])
      line([p[0] - half, p[1]], [p[0] + half, p[1]]);
    const [bx, by] = at(mac.station, mac.balancePoint);
    line([bx - 5, by - 5], [bx + 5, by + 5]);
    line([bx - 5, by + 5], [bx + 5, by - 5]);
  }
  ribs.forEach((r, i) => {
    g.strokeStyle = i === picked ? '#ff0000' : '#000';
    g.lineWidth = i === picked ? 2.5 : 1;
    g.beginPath(); g.moveTo(...at(r.station, ends[i][0])); g.lineTo(...at(r.station, ends[i][1])); g.stroke();
  });
}
// A click on the half wing picks the rib nearest to it along the span.
$('ribPlanform').addEventListener('click', e => {
  if (!ribs.length) return;
  const c = $('ribPlanform');
  const { at } = planformMap(c.clientWidth, c.clientHeight);
  let best = 0;
  ribs.forEach((r, i) => { if (Math.abs(at(r.station, 0)[0] - e.offsetX) < Math.abs(at(ribs[best].station, 0)[0] - e.offsetX)) best = i; });
  $('ribPick').value = String(best);
  showRibs();
});

// The half wing, and the picked rib with its outline in grey where a cut line is drawn.
export function showRibs() {
  const picked = Number($('ribPick').value) || 0;
  showPlanform(picked);
  const r = ribs[picked];
  if (r && ribCut) ribCut = M.ribSetCut(r.panel);
  $('ribText').value = r ? tr('Station %1, Tiefe %2', shown(r.station, 6), `${shown(r.chord, 3)} ${ribField('unit').value === '1' ? 'in' : 'mm'}`) : '';
  showCore();
  if (!r) { picture($('ribPicture'), [], null); return; }
  const outlines = [[r.outline, '#e00000']];
  if (r.border.length) outlines.push([r.border, 'rgb(150, 150, 150)']);
  // The holes in the rib's colour; where each jig tab is cut off, blue as in the drawings.
  for (const hole of r.holes) outlines.push([hole, '#e00000']);
  for (const cut of r.tabCuts) outlines.push([cut, '#0000ff', true]);
  picture($('ribPicture'), outlines, boxOf(outlines.map(o => o[0])));
}
$('ribPick').addEventListener('change', showRibs);

// The foam core: above, the block between the towers with the wire at the nose and the trailing edge;
// below, the wire's path at the root face (red) and the tip face (blue) and the carriages' (grey).
export function showCore() {
  $('ribCore').hidden = !ribCut;
  if (!ribCut) return;
  const { g, w, h } = blank($('ribCore'));
  const c = ribCut, top = h / 3;
  const all = [c.root, c.tip, c.first, c.second];
  const box = boxOf(all);
  const fit = (x0, x1, y0, y1, W, H) => {
    const s = Math.min((W - 24) / Math.max(x1 - x0, 1e-12), (H - 24) / Math.max(y1 - y0, 1e-12));
    return { s, ox: (W - (x1 - x0) * s) / 2 - x0 * s, oy: (H - (y1 - y0) * s) / 2 - y0 * s };
  };
  // Above: the span across, the chord down.
  const a = fit(0, c.towerDistance, box.x0, box.x1, w, top);
  const A = (z, x) => [a.ox + z * a.s, a.oy + x * a.s];
  const extent = p => { let lo = Infinity, hi = -Infinity; for (let i = 0; i < p.length; i += 2) { lo = Math.min(lo, p[i]); hi = Math.max(hi, p[i]); } return [lo, hi]; };
  g.strokeStyle = 'rgb(120, 120, 120)'; g.lineWidth = 2;
  for (const z of [0, c.towerDistance]) { g.beginPath(); g.moveTo(...A(z, box.x0)); g.lineTo(...A(z, box.x1)); g.stroke(); }
  const [r0, r1] = extent(c.rootCore), [t0, t1] = extent(c.tipCore);
  g.fillStyle = 'rgb(250, 235, 170)'; g.strokeStyle = 'rgb(200, 170, 60)'; g.lineWidth = 1.5;
  g.beginPath(); g.moveTo(...A(c.rootFace, r0)); g.lineTo(...A(c.tipFace, t0)); g.lineTo(...A(c.tipFace, t1)); g.lineTo(...A(c.rootFace, r1)); g.closePath(); g.fill(); g.stroke();
  g.strokeStyle = 'rgb(60, 60, 60)'; g.lineWidth = 1; g.setLineDash([4, 3]);
  for (const i of [c.nose, c.trailingEdge]) { g.beginPath(); g.moveTo(...A(0, c.first[2 * i])); g.lineTo(...A(c.towerDistance, c.second[2 * i])); g.stroke(); }
  // Below: the faces and the carriages in the chord plane, y up.
  const b = fit(box.x0, box.x1, box.y0, box.y1, w, h - top);
  const line = (p, colour, dash) => {
    g.strokeStyle = colour; g.setLineDash(dash); g.beginPath();
    for (let i = 0; i < p.length; i += 2) (i ? g.lineTo : g.moveTo).call(g, b.ox + p[i] * b.s, top + (h - top) - (b.oy + p[i + 1] * b.s));
    g.stroke();
  };
  g.lineWidth = 1;
  line(c.first, 'rgb(150, 150, 150)', []);
  line(c.second, 'rgb(150, 150, 150)', [4, 3]);
  g.lineWidth = 1.5;
  line(c.root, 'rgb(220, 0, 0)', []);
  line(c.tip, 'rgb(0, 70, 200)', []);
  g.setLineDash([]);
}

// The dialog: the set's root is the section shown, by the file that holds it; edits not saved yet are
// saved first where the builder agrees. A set with a file of its own keeps its root.
export let ribAfterSave = false;
export async function openRibDialog(ask) {
  await ready;
  const showing = current !== null && current.count > 0;
  const held = showing && !edited() ? sectionFile : null;
  if (showing && !held && ask &&
      window.confirm(tr('Das bearbeitete Profil ist nicht gespeichert. Der Rippensatz nennt sein Wurzelprofil als Datei: das Profil jetzt speichern?'))) {
    ribAfterSave = true;
    $('saveAs').click();
    $('format').value = 'selig';
    showOptions();
    return;
  }
  const first = ribKept === '';
  if (held && !ribSetFile) {
    ribGiven.set(held.name, held.bytes);
    $('ribRoot').value = held.name;
  }
  $('ribNote').hidden = !showing;
  $('ribNote').textContent = held ? tr('Das gezeigte Profil ist die Datei %1', held.name)
    : tr('Hinweis: Das bearbeitete Profil hat keine eigene Datei; der Rippensatz nennt die Datei im Feld "Wurzelprofil".');
  $('ribDialog').showModal();
  showRibUnit();
  updateRibs();
  if (first) keepRibEntries();
}
$('ribButton').addEventListener('click', () => openRibDialog(true));
$('saveDialog').addEventListener('close', () => {
  if (!ribAfterSave) return;
  ribAfterSave = false;
  openRibDialog(false);
});

// "Öffnen …": a changed set is asked for before it is lost, before the files are chosen.
$('ribFiles').addEventListener('click', e => {
  if (ribChanged() && !window.confirm(tr('Der Rippensatz ist geändert und nicht gespeichert. Einen anderen öffnen und die Änderungen verwerfen?')))
    e.preventDefault();
});
$('ribFiles').addEventListener('change', async e => {
  const files = [...e.target.files];
  e.target.value = '';
  $('ribError').textContent = '';
  const sets = files.filter(f => /\.toml$/i.test(f.name));
  if (sets.length !== 1) {
    $('ribError').textContent = sets.length === 0
      ? tr('Kein Rippensatz gewählt: die Datei des Rippensatzes (.toml) mit den Profilen zusammen wählen.')
      : tr('Mehr als ein Rippensatz gewählt: einen (.toml) mit seinen Profilen wählen.');
    return;
  }
  clearTimeout(updateRibs.timer); // the entries typed before are replaced by the set's
  ribGiven.clear();
  for (const f of files) if (f !== sets[0]) ribGiven.set(f.name, new Uint8Array(await f.arrayBuffer()));
  const r = M.openRibSet(new Uint8Array(await sets[0].arrayBuffer()), sets[0].name, [...ribGiven].map(([name, bytes]) => ({ name, bytes })));
  if (r.entries) {
    ribSetFile = sets[0].name;
    showRibEntries(r.entries);
    keepRibEntries();
  }
  ribResult(r, `${sets[0].name}: `);
});

// "G-Code exportieren …": the core's G-code, with the converter's bytes, named after the set.
$('ribExportGCode').addEventListener('click', () => {
  const r = M.ribSetGCode();
  if (r.error !== undefined) { $('ribError').textContent = r.error; return; }
  for (const f of r.files) download(f.name, f.bytes);
});

// "Bauplan exportieren …": the wing's 1:1 plan, with the converter's bytes, named after the set.
$('ribExportPlan').addEventListener('click', () => {
  const options = { offsetX: 0, offsetY: 0, offsetZ: 0, scale: 1, entity: 2, unit: 0, page: Number($('ribPaper').value), maxPages: 500 };
  const r = M.ribSetPlan($('ribPlanFormat').value, options);
  $('ribError').textContent = r.error === undefined ? '' : r.error;
  for (const f of r.files || []) download(f.name, f.bytes);
});

// "Platten exportieren …": all sheets in one drawing, with the bytes of velmora-convert --nest -o, named
// after the set.
$('ribExportSheets').addEventListener('click', () => {
  const options = { offsetX: 0, offsetY: 0, offsetZ: 0, scale: 1, entity: 2, unit: 0, page: Number($('ribPaper').value), maxPages: 500 };
  const r = M.ribSetNest($('ribSheetsFormat').value, options);
  $('ribError').textContent = r.error === undefined ? '' : r.error;
  for (const f of r.files || []) download(f.name, f.bytes);
});

// "Speichern …": the set's file, downloaded; it names the sections by their file names.
$('ribSave').addEventListener('click', () => {
  updateRibs();
  if ($('ribError').textContent !== '') return;
  const name = ribSetFile || `${$('ribRoot').value.replace(/\.[^.]*$/, '') || 'Rippensatz'}.toml`;
  download(name, M.ribSetFile());
  ribSetFile = name;
  keepRibEntries();
  updateRibs(); // the set under its file's name now: the G-code's header names it
  $('ribSummary').textContent = tr('Gespeichert: %1', name);
});

// The open set written by the module: the whole set in one drawing (Each false), or a file per rib.
export function ribFiles(format, each) {
  // "DXF-Datei" a rib is R12 with a polyline, as in "Speichern unter"; every other drawing R2000.
  const entity = format === 'dxf' && each ? 1 : 2;
  const options = { offsetX: 0, offsetY: 0, offsetZ: 0, scale: 1, entity, unit: 0, page: Number($('ribPaper').value), maxPages: 500 };
  const r = M.saveRibSet(format === 'dxf2000' ? 'dxf' : format, each, options);
  $('ribError').textContent = r.error === undefined ? '' : r.error;
  return r.error === undefined ? r.files : null;
}

// The whole set in one drawing, downloaded under the set file's name.
$('ribExport').addEventListener('click', () => {
  for (const f of ribFiles($('ribFormat').value, false) || []) download(f.name, f.bytes);
});

// The per-rib formats: every format of "Speichern unter", DXF first chosen.
for (const o of $('format').options) $('ribEachFormat').add(new Option(o.text, o.value));
$('ribEachFormat').value = 'dxf';

// A file per rib, named as the converter's -d names them, in one ZIP archive named after the set.
$('ribExportEach').addEventListener('click', async () => {
  const files = ribFiles($('ribEachFormat').value, true);
  if (!files) return;
  try {
    await script('jszip.js'); // large, and most visits need it never
    const zip = new JSZip();
    const now = new Date();
    for (const f of files) zip.file(f.name, f.bytes, { date: now });
    const bytes = await zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE', platform: 'UNIX' });
    download(`${(ribSetFile || $('ribRoot').value).replace(/\.[^.]*$/, '')}.zip`, bytes);
  } catch (e) {
    $('ribError').textContent = tr('Die Rippen ließen sich nicht packen: %1', e.message);
  }
});
