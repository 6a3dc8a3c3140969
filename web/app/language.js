// The page's language: German, English or French. It follows the browser's languages (the first of them
// that is ours) until the chooser in the header is set, which the browser keeps. Texts are looked up by
// their German words in the catalogues the module carries, the window's and the converter's; the page's
// own texts are translated where they stand, and what the page has shown is shown again in the new
// language, the section and its edits kept.
import { $, M, ready } from './shared.js';

const KEY = 'velmora-language';
export const LANGUAGES = ['de', 'en', 'fr'];
export let language = 'de';

// German in the page's language, %1, %2 … replaced by the arguments as the window's texts have them; trc in
// a context, where the German word means two things ("Tiefe" in "Ausschnitt": a notch's depth).
const put = (text, args) => {
  args.forEach((a, i) => { text = text.split(`%${i + 1}`).join(String(a)); });
  return text;
};
export const tr = (german, ...args) => put(M ? M.tr(german) : german, args);
export const trc = (context, german, ...args) => put(M ? M.trc(context, german) : german, args);

// A number as the language writes it: a decimal comma in German and French, a point in English.
export const decimal = s => (language === 'en' ? s : s.replace('.', ','));

// The language the page speaks: the one kept from the chooser, else the first of the browser's that is ours,
// else German.
export function chosenLanguage(kept, browser) {
  if (LANGUAGES.includes(kept)) return kept;
  for (const l of browser) {
    const code = String(l).slice(0, 2).toLowerCase();
    if (LANGUAGES.includes(code)) return code;
  }
  return 'de';
}

// The page's texts in the language now spoken: every text and title, placeholder and label of an element,
// but in elements marked translate="no" (the file's lines, the names of the languages, what the page writes
// itself); inside an element with data-tr-context in that context. Each keeps its German words to be
// translated again.
const german = new WeakMap(); // a text node: its German; an element: its attributes' German
const ATTRIBUTES = ['title', 'placeholder', 'aria-label'];
export function translate(root) {
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
    acceptNode: n => (n.nodeType === Node.ELEMENT_NODE && n.getAttribute('translate') === 'no'
      ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT),
  });
  const inContext = (element, words) => {
    const context = element?.closest('[data-tr-context]')?.dataset.trContext;
    return context ? trc(context, words) : tr(words);
  };
  for (let n = walker.currentNode; n; n = walker.nextNode()) {
    if (n.nodeType === Node.TEXT_NODE) {
      if (!german.has(n)) german.set(n, n.data);
      const words = german.get(n), inner = words.trim();
      if (/\p{L}\p{L}/u.test(inner)) n.data = words.replace(inner, inContext(n.parentElement, inner));
    } else if (n.nodeType === Node.ELEMENT_NODE) {
      if (!german.has(n)) german.set(n, Object.fromEntries(ATTRIBUTES.filter(a => n.hasAttribute(a)).map(a => [a, n.getAttribute(a)])));
      for (const [a, words] of Object.entries(german.get(n))) n.setAttribute(a, inContext(n, words));
    }
  }
}

const listeners = [];
// F runs whenever the language changes: what the page made shows again in the new one.
export const onLanguage = f => listeners.push(f);

export function speak(code) {
  language = LANGUAGES.includes(code) ? code : 'de';
  M.setLanguage(language);
  document.documentElement.lang = language;
  $('language').value = language;
  translate(document.body);
  for (const f of listeners) f();
}

function kept() {
  try { return localStorage.getItem(KEY); } catch { return null; } // storage off: the browser's languages
}
ready.then(() => speak(chosenLanguage(kept(), navigator.languages || [navigator.language])));
$('language').addEventListener('change', e => {
  try { localStorage.setItem(KEY, e.target.value); } catch { /* kept for this visit only */ }
  speak(e.target.value);
});
