// The files: a section read (by its button, or dropped on the page) and shown; "Speichern unter" and the
// downloads the page hands to the browser.
import { $, M, ready } from './shared.js';
import { onLanguage, tr } from './language.js';
import { showListing } from './listing.js';
import { paint, resetView } from './plot.js';
import { showReadouts } from './readouts.js';
import { edited, showEditState, showNotes } from './edits.js';

export let current = null; // {name, bytes, starts, marks, errorLine, points}
export let sectionFile = null; // {name, bytes}: the file that holds the section shown while no edit is unsaved
// ---- reading ----

export const utf8 = new TextDecoder('utf-8', { fatal: true });
// A line's bytes as text: UTF-8 where valid, else Latin-1, as the window shows them.
export function text(bytes) {
  try {
    return utf8.decode(bytes);
  } catch {
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  }
}

// How a dropped file is read: ".dat" and ".koo" as "Profil laden" reads them, others by their content.
export const byExtension = name => /\.(dat|koo)$/i.test(name);

export async function open(file, how) {
  await ready;
  if (edited() && !window.confirm(tr('Das bearbeitete Profil ist nicht gespeichert. Ein anderes Profil laden und die Änderungen verwerfen?')))
    return;
  const start = performance.now();
  const bytes = new Uint8Array(await file.arrayBuffer());
  load(file.name, bytes, how);
  // How long from the file chosen to the section drawn, for the benchmark.
  document.body.dataset.loadMs = (performance.now() - start).toFixed(1);
}

export function load(name, bytes, how) {
  show(name, bytes, how, M.load(bytes, name, how));
}

// The section the module has read or made shown: R as M.load gives it, Bytes the lines for the listing
// (where each starts: M.load gives them with the section, read from the bytes it was handed).
// How: as M.load's, or -1 for a section made on the page (a NACA section), which no file holds yet.
export function show(name, bytes, how, r) {
  sectionFile = null;
  current = { name, bytes, how, starts: r.starts || M.lines(bytes), marks: r.marks || [], errorLine: -1, points: null, before: null, notes: [], count: 0 };
  $('notes').textContent = '';
  $('readouts').textContent = '';
  if (r.error !== undefined) {
    current.errorLine = r.line;
    setCaption(`Velmora | ${name}${tr(' | nicht geladen')}`);
    $('saveAs').disabled = true;
    $('editButton').disabled = true;
    showListing();
    showError(r.error);
  } else {
    if (how >= 0) sectionFile = { name, bytes };
    current.points = r.points;
    current.notes = r.notes;
    current.count = r.count;
    setCaption(`Velmora | ${name}${tr(' | Anzahl Koordinaten=')}${r.count}`);
    showNotes(r.notes);
    $('saveAs').disabled = r.count === 0;
    $('editButton').disabled = r.count === 0;
    showEditState(M.edits());
    showListing();
    showReadouts();
  }
  resetView();
  paint();
}

export function setCaption(s) {
  $('caption').textContent = s;
  document.title = s;
}

export function showError(message) {
  $('errorText').textContent = message;
  $('errorDialog').showModal();
}

// ---- "Speichern unter" ----

// Bytes handed to the browser as a download named Name.
export function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// A number typed into a field, read by the window's rule (the module's): "." and "," both the decimal
// mark, the other mark than the language's before three digits asked about ("1.200" in German and
// French, "1,200" in English). NaN where it is none.
export function number(s) {
  const r = M.typedNumber(s);
  return r.error === undefined ? r.value : NaN;
}

export function showOptions() {
  const f = $('format').value;
  const drawing = ['dxf2000', 'svg', 'pdf', 'csv'].includes(f);
  $('r12').hidden = f !== 'dxf';
  $('workshop').hidden = !drawing;
  $('offsets').hidden = !drawing; // the R12 drawing has its offsets of its own, as the window's dialog
  $('offsetZRow').hidden = f === 'svg' || f === 'pdf';
  $('entityRow').hidden = f !== 'dxf2000';
  $('pageRow').hidden = $('pagesRow').hidden = f !== 'pdf';
  $('scaleLabel').textContent = tr('Profiltiefe (Skalierung) in %1', $('unit').value === '1' ? tr('Zoll') : 'mm');
  showPages();
}
$('format').addEventListener('change', showOptions);
$('unit').addEventListener('change', showOptions);

// The PDF template's pages for the entries as they stand, before anything is written.
export function showPages() {
  if ($('pagesRow').hidden || !current) return;
  const scale = number($('scale').value);
  $('pages').textContent = Number.isFinite(scale)
    ? M.pdfPages({ offsetX: 0, offsetY: 0, offsetZ: 0, scale, entity: 1, unit: Number($('unit').value), page: Number($('page').value), maxPages: 500 })
    : M.tr('"{}" ist keine Zahl').replace('{}', $('scale').value);
}
for (const id of ['scale', 'page']) $(id).addEventListener('input', showPages);

$('saveAs').addEventListener('click', () => {
  $('fileName').value = current.name.replace(/\.[^.]*$/, '');
  $('saveError').textContent = '';
  showOptions();
  $('saveDialog').showModal();
});

$('saveForm').addEventListener('submit', e => {
  if (e.submitter && e.submitter.value !== 'save') return;
  e.preventDefault();
  const f = $('format').value;
  // The field refused is selected again, so that the correction replaces it.
  const read = (id, name) => {
    const r = M.typedNumber($(id).value);
    if (r.error === undefined) return r.value;
    $(id).focus();
    $(id).select();
    throw new Error(tr('Fehlerhafte Eingabe !!\n') + (r.error ? `${name}: ${r.error}` : tr('%1: "%2" ist keine Zahl', name, $(id).value)));
  };
  let options;
  try {
    const r12 = f === 'dxf';
    options = {
      offsetX: r12 ? read('r12OffsetX', tr('Positions-Offset X')) : $('offsets').hidden ? 0 : read('offsetX', tr('Lage der Nase X')),
      offsetY: r12 ? read('r12OffsetY', tr('Positions-Offset Y')) : $('offsets').hidden ? 0 : read('offsetY', tr('Lage der Nase Y')),
      offsetZ: r12 ? read('r12OffsetZ', tr('Positions-Offset Z')) : $('offsets').hidden || $('offsetZRow').hidden ? 0 : read('offsetZ', tr('Lage der Nase Z')),
      scale: r12 ? read('r12Scale', tr('Skalierung')) : $('workshop').hidden ? 1 : read('scale', tr('Profiltiefe (Skalierung)')),
      entity: r12 ? Number(document.querySelector('input[name=r12Entity]:checked').value) : f === 'dxf2000' ? Number($('entity').value) : 1,
      unit: $('workshop').hidden ? 0 : Number($('unit').value),
      page: Number($('page').value),
      maxPages: 500,
    };
  } catch (error) {
    $('saveError').textContent = error.message;
    return;
  }
  const name = $('fileName').value.trim() || current.name;
  const r = M.save(f === 'dxf2000' ? 'dxf' : f, name, options);
  if (r.error !== undefined) {
    $('saveError').textContent = r.error;
    return;
  }
  download(r.name, r.bytes);
  if (['selig', 'konopka', 'wiechers'].includes(f)) sectionFile = { name: r.name, bytes: r.bytes };
  $('saveDialog').close();
  showEditState(M.edits()); // saved in a coordinate format, the edits are kept
  showReadouts();
});

// ---- opening: the two buttons and a file dropped on the page ----

$('openFile').addEventListener('change', e => {
  if (e.target.files[0]) open(e.target.files[0], 0);
  e.target.value = '';
});
$('importFile').addEventListener('change', e => {
  if (e.target.files[0]) open(e.target.files[0], 1);
  e.target.value = '';
});
document.addEventListener('dragover', e => {
  e.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', e => {
  if (!e.relatedTarget) document.body.classList.remove('dragging');
});
document.addEventListener('drop', e => {
  e.preventDefault();
  document.body.classList.remove('dragging');
  const file = e.dataTransfer.files[0];
  if (file) open(file, byExtension(file.name) ? 0 : 1);
});
