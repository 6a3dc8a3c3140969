// "NACA-Profil …": a NACA section made by the core to the dialog's designation, points, spacing and trailing
// edge, and shown as a file opened is, its lines those of its Selig file, as the window's dialog does. A
// designation or a count the core refuses keeps the dialog open with its message.
import { $, M, ready } from './shared.js';
import { tr } from './language.js';
import { show } from './files.js';
import { edited } from './state.js';

$('nacaButton').addEventListener('click', async () => {
  await ready;
  $('nacaError').textContent = '';
  $('nacaDialog').showModal();
  $('nacaDigits').focus();
  $('nacaDigits').select();
});

$('nacaForm').addEventListener('submit', e => {
  if (e.submitter && e.submitter.value !== 'ok') return;
  e.preventDefault();
  const given = {
    designation: $('nacaDigits').value.trim(),
    points: $('nacaPoints').value.trim(),
    spacing: Number($('nacaSpacing').value),
    te: Number($('nacaTe').value),
  };
  if (edited() && !window.confirm(tr('Das bearbeitete Profil ist nicht gespeichert. Ein anderes Profil zeigen und die Änderungen verwerfen?'))) {
    $('nacaDialog').close();
    return;
  }
  const r = M.naca(given);
  if (r.error !== undefined) {
    $('nacaError').textContent = r.error;
    // The field refused is selected again, so that the correction replaces it.
    const field = $(r.field === 'points' ? 'nacaPoints' : 'nacaDigits');
    field.focus();
    field.select();
    return;
  }
  $('nacaDialog').close();
  show(r.name, r.bytes, -1, r);
});
