// What every part of the page shares: the module (the core compiled to WebAssembly), started once, and
// the scripts loaded when first needed.

export const $ = id => document.getElementById(id);
export let M = null; // the module

// A line's bytes as text: UTF-8 where valid, else Latin-1, as the window shows them.
export const utf8 = new TextDecoder('utf-8', { fatal: true });
export function text(bytes) {
  try {
    return utf8.decode(bytes);
  } catch {
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  }
}

// A number typed into a field, read by the window's rule (the module's): "." and "," both the decimal
// mark, the other mark than the language's before three digits asked about ("1.200" in German and
// French, "1,200" in English). NaN where it is none.
export function number(s) {
  const r = M.typedNumber(s);
  return r.error === undefined ? r.value : NaN;
}

// The window's caption: the page's heading and title.
export function setCaption(s) {
  $('caption').textContent = s;
  document.title = s;
}

// A script loaded once, when first needed.
export const scripts = new Map();
export function script(src) {
  if (!scripts.has(src))
    scripts.set(src, new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => { scripts.delete(src); reject(new Error(`${src} ließ sich nicht laden`)); };
      document.head.appendChild(s);
    }));
  return scripts.get(src);
}

// The module, from the WebAssembly that start.js is compiling; served over http, a service worker keeps
// the page for the next time, network or not.
export function failed(e) {
  $('notes').textContent = `Velmora ließ sich nicht starten: ${e.message || e}`;
}
export const instantiateWasm = (imports, receive) => {
  VelmoraCompiled.then(m => WebAssembly.instantiate(m, imports).then(i => receive(i, m))).catch(failed);
  return {};
};
export const ready = VelmoraModule({ instantiateWasm }).then(m => {
  M = m;
  document.body.dataset.readyMs = performance.now().toFixed(1); // from the page asked, for the benchmark
  document.body.dataset.ready = '1';
});
ready.catch(failed);
if (location.protocol !== 'file:' && 'serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');
