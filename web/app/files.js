// The files: a section read (by its button, or dropped on the page) and shown; "Speichern unter" and the
// downloads the page hands to the browser.
import { $, M, number, ready, setCaption } from './shared.js';
import { tr } from './language.js';
import { current, edited, publish, published } from './state.js';

// ---- reading ----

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
// Published to the views (the listing, the plot, the readouts, the edits); a file refused is said after.
export function show(name, bytes, how, r) {
  const section = { name, bytes, how, starts: r.starts || M.lines(bytes), marks: r.marks || [], errorLine: -1, points: null, before: null, notes: [], count: 0 };
  $('notes').textContent = '';
  $('readouts').textContent = '';
  const refused = r.error !== undefined;
  if (refused) {
    section.errorLine = r.line;
    setCaption(`Velmora | ${name}${tr(' | nicht geladen')}`);
  } else {
    section.points = r.points;
    section.notes = r.notes;
    section.count = r.count;
    setCaption(`Velmora | ${name}${tr(' | Anzahl Koordinaten=')}${r.count}`);
  }
  $('saveAs').disabled = refused || r.count === 0;
  $('editButton').disabled = refused || r.count === 0;
  publish(section, !refused && how >= 0 ? { name, bytes } : null);
  if (refused) showError(r.error);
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
  $('saveDialog').close();
  // Saved in a coordinate format, the file holds the section; the edits are kept.
  published(['selig', 'konopka', 'wiechers'].includes(f) ? { name: r.name, bytes: r.bytes } : null);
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
