// "Bearbeiten": the edits of the section shown, undone bit for bit.
import { $, M, setCaption } from './shared.js';
import { onLanguage, tr } from './language.js';
import { current, edited, onSection } from './state.js';
import { paint, resetView } from './plot.js';
import { showReadouts, workshop } from './readouts.js';

// ---- "Bearbeiten": the edits of the section shown, undone bit for bit ----

// The notes under the plot: at most four lines high (the plot keeps its room), scrolled to the newest.
export function showNotes(lines) {
  const notes = $('notes');
  notes.textContent = lines.join('\n');
  notes.scrollTop = notes.scrollHeight;
}

// The section, the caption, the notes and the menu as the edits have left them.
export function showEditState(state) {
  current.points = state.points;
  current.before = state.before;
  current.count = state.count;
  setCaption(`Velmora | ${current.name}${tr(' | Anzahl Koordinaten=')}${state.count}${state.edited ? tr(' | bearbeitet') : ''}`);
  showNotes([...current.notes, ...state.notes]);
  $('undo').textContent = state.undo ? `${tr('Rückgängig')} ${tr(state.undo)}` : tr('Rückgängig');
  $('redo').textContent = state.redo ? `${tr('Wiederholen')} ${tr(state.redo)}` : tr('Wiederholen');
  $('undo').disabled = !state.undo;
  $('redo').disabled = !state.redo;
}

// A section shown: its edits' state (none yet), the caption and the notes; saved: the edits kept, saved.
onSection(() => { if (current.points) showEditState(M.edits()); });

// In another language: the notes on the file read again, the edits' state and readouts shown anew.
onLanguage(() => {
  paint();
  if (!current || !current.points) return;
  if (current.how >= 0) current.notes = M.loadNotes(current.bytes, current.name, current.how);
  showEditState(M.edits());
  showReadouts();
});

export function afterEdit() {
  showEditState(M.edits());
  resetView();
  paint();
  $('readouts').textContent = '';
  showReadouts();
}

export function showMessage(message) {
  $('errorText').textContent = message;
  $('errorDialog').showModal();
}

// The forms, as the window has them: a line of text, the fields (label, key, proposal, unit) and the
// choices (label, key, entries).
export function form(name, p) {
  switch (name) {
    case 'Hinterkante':
      return { text: tr('Jetzt %1 dick. 0 schließt sie.', p.teNow), rows: [
        { label: tr('Dicke'), key: 'thickness', value: p.teThickness, unit: '' },
        { label: tr('Einheit'), key: 'inPercent', choices: [tr('%1 bei %2 Tiefe', workshop().unit === 1 ? 'in' : 'mm', p.atChord), tr('% der Tiefe')] },
        { label: tr('Übergang über'), key: 'blend', value: p.blend, unit: tr('% der Tiefe') }] };
    case 'Neu verteilen':
      return { text: tr('Bei einer ungeraden Zahl gleich viele Punkte oben und unten, die Nase geteilt.'), rows: [
        { label: tr('Punkte'), key: 'points', value: p.points, unit: '' }] };
    case 'Dicke':
      return { text: tr('Die Wölbungslinie bleibt.'), rows: [
        { label: tr('Größte Dicke'), key: 'thickness', value: p.thickness, unit: tr('% der Tiefe') }] };
    case 'Drehen':
      return { text: '', rows: [
        { label: tr('Winkel'), key: 'angle', value: p.angle, unit: tr('Grad, positiv hebt die Nase') },
        { label: tr('Drehpunkt bei'), key: 'pivot', value: p.pivot, unit: tr('% der Tiefe') }] };
    default:
      return null;
  }
}

// The chord and unit the edits state lengths at: those of the drawings in "Speichern unter".
export function at() {
  const w = workshop();
  return { scale: Number.isFinite(w.scale) && w.scale > 0 ? w.scale : 200, unit: w.unit };
}

export let editing = null; // the edit whose form is open
export function runEdit(name, fields) {
  const a = at();
  const r = M.edit(name, fields, a.scale, a.unit);
  if (r.error !== undefined) return r.error;
  if (r.unchanged !== undefined) showMessage(r.unchanged);
  else afterEdit();
  return null;
}

export function startEdit(name) {
  closeMenu();
  if (!current || !current.points) return;
  const a = at();
  const proposals = M.proposals(a.scale, a.unit);
  if (proposals.error !== undefined) { showMessage(proposals.error); return; }
  const f = form(name, proposals);
  if (!f) { const error = runEdit(name, {}); if (error) showMessage(error); return; }
  editing = name;
  $('editTitle').textContent = tr(name);
  const box = $('editFields');
  box.textContent = '';
  if (f.text) {
    const p = document.createElement('p');
    p.textContent = f.text;
    box.appendChild(p);
  }
  for (const row of f.rows) {
    const label = document.createElement('label');
    label.append(row.label + ' ');
    let input;
    if (row.choices) {
      input = document.createElement('select');
      row.choices.forEach((c, i) => input.add(new Option(c, String(i))));
    } else {
      input = document.createElement('input');
      input.value = row.value;
      input.autocomplete = 'off';
      input.inputMode = 'decimal';
    }
    input.name = row.key;
    input.dataset.label = row.label;
    label.appendChild(input);
    if (row.unit) {
      const unit = document.createElement('span');
      unit.className = 'unit';
      unit.textContent = row.unit;
      label.appendChild(unit);
    }
    box.appendChild(label);
  }
  $('editError').textContent = '';
  $('editDialog').showModal();
  // The focus in the first field, its text selected: what the user types replaces it.
  const first = box.querySelector('input');
  if (first) { first.focus(); first.select(); }
}

$('editForm').addEventListener('submit', e => {
  if (e.submitter && e.submitter.value === 'cancel') return;
  e.preventDefault();
  const fields = {};
  for (const input of $('editFields').querySelectorAll('input, select')) fields[input.name] = input.value;
  const error = runEdit(editing, fields);
  if (error) {
    $('editError').textContent = error;
    // The field the message names in the quotes of its language ("im Feld "Dicke"", « Épaisseur »), else
    // the first, selected for the correction.
    const inputs = [...$('editFields').querySelectorAll('input')];
    const named = [...error.matchAll(/"([^"]*)"|« ([^»]*) »/g)].map(m => m[1] ?? m[2]);
    const field = inputs.find(i => named.includes(i.dataset.label)) || inputs[0];
    if (field) { field.focus(); field.select(); }
    return;
  }
  $('editDialog').close();
});

export function undo() { if (current && current.points && M.undo()) afterEdit(); }
export function redo() { if (current && current.points && M.redo()) afterEdit(); }

// The menu: opened by its button, closed by Escape, a click elsewhere or an entry chosen.
export function closeMenu() {
  $('editEntries').hidden = true;
  $('editButton').setAttribute('aria-expanded', 'false');
}
$('editButton').addEventListener('click', () => {
  const open = $('editEntries').hidden;
  $('editEntries').hidden = !open;
  $('editButton').setAttribute('aria-expanded', String(open));
  if (open) $('editEntries').querySelector('button:not(:disabled)').focus();
});
$('editEntries').addEventListener('keydown', e => {
  if (e.key === 'Escape') { closeMenu(); $('editButton').focus(); }
  if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
    e.preventDefault();
    const entries = [...$('editEntries').querySelectorAll('button:not(:disabled)')];
    const i = entries.indexOf(document.activeElement);
    entries[(i + (e.key === 'ArrowDown' ? 1 : entries.length - 1)) % entries.length].focus();
  }
});
document.addEventListener('click', e => { if (!e.target.closest('.menu')) closeMenu(); });
for (const entry of document.querySelectorAll('#editEntries [data-edit]'))
  entry.addEventListener('click', () => startEdit(entry.dataset.edit));
$('undo').addEventListener('click', () => { closeMenu(); undo(); });
$('redo').addEventListener('click', () => { closeMenu(); redo(); });

// Ctrl+O opens "Profil laden"; Ctrl+Z undoes, Ctrl+Y and Ctrl+Umschalt+Z redo, where no form is open
// and no field takes the keys.
document.addEventListener('keydown', e => {
  if (!(e.ctrlKey || e.metaKey) || e.altKey || document.querySelector('dialog[open]')) return;
  if (e.key.toLowerCase() === 'o' && !e.shiftKey) {
    e.preventDefault();
    $('openFile').click();
    return;
  }
  if (e.target.closest && e.target.closest('input, select, textarea')) return;
  const key = e.key.toLowerCase();
  if (key === 'z' && !e.shiftKey) { e.preventDefault(); undo(); }
  else if (key === 'y' || (key === 'z' && e.shiftKey)) { e.preventDefault(); redo(); }
});

// Leaving the page with edits not saved asks first.
window.addEventListener('beforeunload', e => {
  if (edited()) { e.preventDefault(); e.returnValue = ''; }
});
