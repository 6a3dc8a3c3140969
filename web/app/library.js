// "Profilbibliothek …": a zip archive or a folder the user chooses, listed as the window's dialog lists it:
// every file with its readouts and how it was read, or its reason; sorted by a heading, filtered by text in
// the name and by ranges of thickness and camber; Return or a double click opens a section as a file
// opened is; "Überlagern" draws up to eight picked ones at one scale. The core reads the archive's
// directory and checks and measures each file; the browser inflates (DecompressionStream, deflate-raw),
// never more than a byte past the size the directory states. The table fills as the files are read; the
// dialog's data-done says when all are.
import { $, M, ready } from './shared.js';
import { tr } from './language.js';
import { byExtension, load } from './files.js';
import { edited } from './state.js';
import { workshop } from './readouts.js';

const COLOURS = ['#dc0000', '#005adc', '#009600', '#e68c00', '#9600aa', '#00aaaa', '#78501e', '#5a5a5a'];
const MAX_FILE = 4 << 20; // the core's limit of one file
const MAX_ARCHIVE = 1 << 30; // an archive larger than this is not read into the page at all

let rows = []; // {row (the core's), bytes, index}
let shown = []; // the rows as sorted and filtered
let sortKey = null, sortUp = true;
let generation = 0;

function status(text) {
  $('libraryStatus').textContent = text;
}

function showStatus(total) {
  const read = rows.filter(r => r.row.read).length;
  status(rows.length < total ? tr('%1 von %2 Dateien gelesen …', rows.length, total)
    : tr('%1 Dateien, %2 Profile; %3 gezeigt', rows.length, read, shown.length));
}

// A bound typed into a range field: empty open, else the number in % of the chord; NaN for no number.
function bound(id, open) {
  const text = $(id).value.trim();
  if (text === '') return open;
  const r = M.typedNumber(text.replace(',', '.'));
  return r.error !== undefined ? NaN : r.value / 100;
}

const CELLS = [
  ['name', r => r.name ?? ''], ['file', r => r.file], ['thickness', r => r.thicknessText ?? ''],
  ['thicknessAt', r => r.thicknessAtText ?? ''], ['camber', r => r.camberText ?? ''],
  ['camberAt', r => r.camberAtText ?? ''], ['noseRadius', r => r.noseRadiusText ?? ''],
  ['te', r => r.teText ?? ''], ['points', r => (r.read ? String(r.points) : '')], ['reading', r => r.reading],
];

function render() {
  const text = $('libraryName').value.trim().toLowerCase();
  const t0 = bound('libraryThicknessFrom', -Infinity), t1 = bound('libraryThicknessTo', Infinity);
  const c0 = bound('libraryCamberFrom', -Infinity), c1 = bound('libraryCamberTo', Infinity);
  const ranged = [t0, t1, c0, c1].some(v => v !== -Infinity && v !== Infinity);
  shown = rows.filter(({ row }) => {
    if (text && !(row.name ?? '').toLowerCase().includes(text) && !row.file.toLowerCase().includes(text)) return false;
    if (!ranged) return true;
    return row.read && row.thickness >= t0 && row.thickness <= t1 && row.camber >= c0 && row.camber <= c1;
  });
  if (sortKey) {
    const value = r => (['name', 'file', 'reading'].includes(sortKey) ? (r.row[sortKey] ?? '')
      : r.row.read ? r.row[sortKey] : -Infinity);
    shown.sort((a, b) => {
      const x = value(a), y = value(b);
      const order = x < y ? -1 : x > y ? 1 : a.index - b.index;
      return sortUp ? order : -order;
    });
  }
  const body = $('libraryTable').tBodies[0];
  body.replaceChildren(...shown.map((r, i) => {
    const tr_ = document.createElement('tr');
    tr_.dataset.i = i;
    tr_.tabIndex = -1;
    for (const [, cell] of CELLS) {
      const td = document.createElement('td');
      td.textContent = cell(r.row);
      tr_.appendChild(td);
    }
    return tr_;
  }));
  showStatus(rows.length);
}

function picked() {
  return [...$('libraryTable').tBodies[0].querySelectorAll('tr.picked')].map(t => shown[Number(t.dataset.i)]);
}

function pick(tr_, add) {
  const body = $('libraryTable').tBodies[0];
  if (!add) for (const t of body.querySelectorAll('tr.picked')) t.classList.remove('picked');
  tr_.classList.toggle('picked', add ? !tr_.classList.contains('picked') : true);
  tr_.focus();
}

function openRow(r) {
  if (!r) return;
  if (edited() && !window.confirm(tr('Das bearbeitete Profil ist nicht gespeichert. Ein anderes Profil laden und die Änderungen verwerfen?')))
    return;
  $('libraryDialog').close();
  // Named as the file is, without the folders inside the archive: the caption's name and the one saved.
  const name = r.row.file.split('/').pop();
  load(name, r.bytes, byExtension(name) ? 0 : 1);
}

function openCurrent() {
  const body = $('libraryTable').tBodies[0];
  const t = body.querySelector('tr.picked') || body.rows[0];
  if (t) openRow(shown[Number(t.dataset.i)]);
}

// The packed bytes inflated, a byte past Size at most: {bytes, cut}, or {broken}.
async function inflate(packed, size) {
  const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const out = new Uint8Array(size + 1);
  let n = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (n + value.length > size) {
        out.set(value.subarray(0, size + 1 - n), n);
        reader.cancel().catch(() => {});
        return { bytes: out.subarray(0, size + 1), cut: true };
      }
      out.set(value, n);
      n += value.length;
    }
  } catch {
    return { broken: true };
  }
  return { bytes: out.subarray(0, n), cut: false };
}

function finish(mine) {
  if (mine !== generation) return;
  render();
  $('libraryDialog').dataset.done = '1';
  $('libraryDialog').dispatchEvent(new Event('librarydone'));
}

function begin() {
  ++generation;
  rows = [];
  delete $('libraryDialog').dataset.done;
  $('overlay').hidden = true;
  return generation;
}

async function readZip(file) {
  await ready;
  const mine = begin();
  if (file.size > MAX_ARCHIVE) {
    status(tr('%1 Dateien, %2 Profile; %3 gezeigt', 0, 0, 0));
    rows = [];
    finish(mine);
    return;
  }
  const archive = new Uint8Array(await file.arrayBuffer());
  const d = M.libraryZip(archive);
  if (d.error !== undefined) {
    status(`${file.name}: ${d.error}`);
    finish(mine);
    $('libraryStatus').textContent = `${file.name}: ${d.error}`;
    return;
  }
  const total = d.entries.length;
  for (let i = 0; i < total && mine === generation; ++i) {
    const e = d.entries[i];
    let got = { bytes: new Uint8Array(0), cut: false };
    if (e.error === undefined) {
      const packed = archive.subarray(e.offset, e.offset + e.packed);
      got = e.method === 0 ? { bytes: packed, cut: false } : await inflate(packed, e.size);
    }
    const row = M.libraryZipEntry(i, got.bytes || new Uint8Array(0), !!got.cut, !!got.broken, e.error ?? '');
    rows.push({ row, bytes: row.read ? new Uint8Array(got.bytes) : null, index: i });
    if (rows.length % 64 === 0) render();
  }
  finish(mine);
}

async function readFolder(files) {
  await ready;
  const mine = begin();
  const list = [...files].map(f => ({ f, parts: (f.webkitRelativePath || f.name).split('/') }));
  const names = new Map(); // name in the folder chosen: its file, or null for a subfolder
  for (const { f, parts } of list) {
    const name = parts.length > 1 ? parts[1] : parts[0];
    if (parts.length > 2) names.set(name, null);
    else if (!names.has(name)) names.set(name, f);
  }
  const sorted = [...names.keys()].sort();
  let i = 0;
  for (const name of sorted) {
    if (mine !== generation) return;
    const f = names.get(name);
    let row, bytes = null;
    if (f === null) {
      row = M.libraryFile(name, new Uint8Array(0), 0, true);
    } else {
      bytes = f.size > MAX_FILE ? new Uint8Array(0) : new Uint8Array(await f.arrayBuffer());
      row = M.libraryFile(name, bytes, f.size, false);
    }
    rows.push({ row, bytes: row.read ? bytes : null, index: i++ });
    if (rows.length % 64 === 0) render();
  }
  finish(mine);
}

function paintOverlay(r, names) {
  const canvas = $('overlayPlot');
  const g = canvas.getContext('2d');
  const w = canvas.width, h = canvas.height, scale = w / 1.1;
  const at = (x, y) => [(x + 0.05) * scale, h / 2 - y * scale];
  g.fillStyle = '#fff';
  g.fillRect(0, 0, w, h);
  r.outlines.forEach((points, k) => {
    g.strokeStyle = COLOURS[k % COLOURS.length];
    g.lineWidth = 2;
    g.beginPath();
    for (let i = 0; i < points.length; i += 2) {
      const [x, y] = at(points[i], points[i + 1]);
      i === 0 ? g.moveTo(x, y) : g.lineTo(x, y);
    }
    g.stroke();
  });
  g.font = '13px sans-serif';
  names.forEach((name, k) => {
    g.fillStyle = COLOURS[k % COLOURS.length];
    g.fillRect(6, 10 + 16 * k, 24, 4);
    g.fillStyle = '#000';
    g.fillText(name, 36, 16 + 16 * k);
  });
  canvas.dataset.scale = String(scale);
}

function overlay() {
  const chosen = picked().filter(r => r.row.read);
  if (chosen.length === 0) return;
  const names = chosen.map(r => r.row.file);
  // At the chord of the drawings, as the readouts under the plot.
  const w = workshop();
  const r = M.libraryOverlay(chosen.map(c => ({ name: c.row.file, bytes: c.bytes })),
    Number.isFinite(w.scale) ? w.scale : 200, w.unit);
  if (r.error !== undefined) {
    status(r.error);
    return;
  }
  $('overlay').hidden = false;
  paintOverlay(r, names);
  $('overlayLargest').textContent = r.largest;
  const table = $('overlayReadouts');
  const head = document.createElement('tr');
  names.forEach((n, k) => {
    const th = document.createElement('th');
    th.textContent = n;
    th.style.color = COLOURS[k % COLOURS.length];
    head.appendChild(th);
  });
  const lines = Math.max(...r.readouts.map(l => l.length));
  const body = [];
  for (let i = 0; i < lines; ++i) {
    const row = document.createElement('tr');
    for (const l of r.readouts) {
      const td = document.createElement('td');
      td.textContent = l[i] ?? '';
      row.appendChild(td);
    }
    body.push(row);
  }
  table.replaceChildren(head, ...body);
}

$('libraryButton').addEventListener('click', async () => {
  await ready;
  $('libraryDialog').showModal();
  $('libraryName').focus();
  if (rows.length === 0) status(tr('Einen Ordner oder ein Zip-Archiv mit Profildateien öffnen'));
});
// A library chosen: not done from now on, until its last file is listed.
$('libraryZip').addEventListener('change', e => {
  delete $('libraryDialog').dataset.done;
  if (e.target.files[0]) readZip(e.target.files[0]);
});
$('libraryFolder').addEventListener('change', e => {
  delete $('libraryDialog').dataset.done;
  if (e.target.files.length) readFolder(e.target.files);
});
for (const id of ['libraryName', 'libraryThicknessFrom', 'libraryThicknessTo', 'libraryCamberFrom', 'libraryCamberTo']) {
  $(id).addEventListener('input', render);
  $(id).addEventListener('keydown', e => {
    if (e.key === 'Enter') {
      e.preventDefault();
      openCurrent();
    }
  });
}
$('libraryTable').tHead.addEventListener('click', e => {
  const th = e.target.closest('th');
  if (!th) return;
  if (sortKey === th.dataset.key) sortUp = !sortUp;
  else {
    sortKey = th.dataset.key;
    sortUp = true;
  }
  render();
});
$('libraryTable').tBodies[0].addEventListener('click', e => {
  const t = e.target.closest('tr');
  if (t) pick(t, e.ctrlKey || e.metaKey);
});
$('libraryTable').tBodies[0].addEventListener('dblclick', e => {
  const t = e.target.closest('tr');
  if (t) openRow(shown[Number(t.dataset.i)]);
});
$('libraryTable').tBodies[0].addEventListener('keydown', e => {
  const t = e.target.closest('tr');
  if (!t) return;
  if (e.key === 'Enter') {
    e.preventDefault();
    openRow(shown[Number(t.dataset.i)]);
  } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
    e.preventDefault();
    const next = e.key === 'ArrowDown' ? t.nextElementSibling : t.previousElementSibling;
    if (next) pick(next, e.shiftKey);
  }
});
$('libraryOpen').addEventListener('click', e => {
  e.preventDefault();
  openCurrent();
});
$('libraryOverlayButton').addEventListener('click', e => {
  e.preventDefault();
  overlay();
});
