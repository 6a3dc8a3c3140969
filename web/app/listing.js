// The listing: the file's lines, only those in sight made.
import { $, text } from './shared.js';
import { current, onSection } from './state.js';

export const ROW = 18; // pixels per line of the listing
// ---- the listing: only the lines in sight are made ----

export function showListing() {
  const rows = $('rows');
  rows.style.height = `${(current.starts.length - 1) * ROW}px`;
  $('listing').scrollTop = current.errorLine >= 0 ? Math.max(0, current.errorLine * ROW - $('listing').clientHeight / 2) : 0;
  fillListing();
}

export function fillListing() {
  const rows = $('rows');
  rows.textContent = '';
  if (!current) return;
  const list = $('listing');
  const count = current.starts.length - 1;
  const first = Math.max(0, Math.floor(list.scrollTop / ROW) - 2);
  const last = Math.min(count, first + Math.ceil(list.clientHeight / ROW) + 5);
  const fragment = document.createDocumentFragment();
  for (let i = first; i < last; ++i) {
    let end = current.starts[i + 1];
    const b = current.bytes;
    // Without its line end.
    if (end > current.starts[i] && b[end - 1] === 10) --end;
    if (end > current.starts[i] && b[end - 1] === 13) --end;
    const div = document.createElement('div');
    div.className = 'row';
    if (current.marks.some(([a, z]) => i >= a && i <= z)) div.classList.add('grey');
    if (i === current.errorLine) div.classList.add('error');
    div.style.top = `${i * ROW}px`;
    div.textContent = text(b.subarray(current.starts[i], end));
    fragment.appendChild(div);
  }
  rows.appendChild(fragment);
}
onSection(what => { if (what === 'shown') showListing(); });
$('listing').addEventListener('scroll', () => requestAnimationFrame(fillListing));
