// The page's state: the section shown (read from a file, made on the page, or refused with its error) and
// the file that holds it, and the views that follow it. files.js publishes; the listing, the plot, the
// readouts and the edits subscribe, as the language's listeners follow the language.
import { M } from './shared.js';

export let current = null; // {name, bytes, how, starts, marks, errorLine, points, before, notes, count}
export let sectionFile = null; // {name, bytes}: the file that holds the section shown while no edit is unsaved

// Whether the section shown has edits not saved.
export const edited = () => M !== null && M.edited();

const listeners = [];
// F(what) runs whenever the section changes: "shown" (another section, or a file refused), "saved" (written
// in a coordinate format: its edits kept and saved).
export const onSection = f => listeners.push(f);

// Section shown now, held by File (null: by no file); the views show it.
export function publish(section, file) {
  current = section;
  sectionFile = file;
  for (const f of listeners) f('shown');
}

// The section shown saved as File ({name, bytes}, null: in a format that holds no section).
export function published(file) {
  if (file) sectionFile = file;
  for (const f of listeners) f('saved');
}
