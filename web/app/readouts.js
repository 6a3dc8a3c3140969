// The readouts at the chord of the drawings, measured on a worker.
import { $, number } from './shared.js';
import { language } from './language.js';
import { current, onSection } from './state.js';

// ---- the readouts, at the chord of the drawings ----

export function workshop() {
  return { scale: number($('scale').value), unit: Number($('unit').value) };
}
// The readouts are measured by a second module in a worker: a million points take a moment, and the
// page answers meanwhile. The worker is made from the module's own code and the compiled WebAssembly
// (a page opened from a folder may not load a worker's file). The answer to the last question is shown.
export let measurer = null, asked = 0;
export function worker() {
  if (measurer) return measurer;
  const code = `var _scriptDir; var VelmoraModule = ${VelmoraModule.toString()};
    let start;
    const started = new Promise(resolve => { start = resolve; });
    onmessage = async e => {
      if (e.data.module) {
        start(VelmoraModule({ instantiateWasm: (imports, receive) => {
          WebAssembly.instantiate(e.data.module, imports).then(i => receive(i, e.data.module));
          return {};
        } }));
        return;
      }
      const M = await started;
      M.setLanguage(e.data.language);
      postMessage({ id: e.data.id, text: M.readouts(e.data.points, e.data.scale, e.data.unit) });
    };`;
  measurer = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
  measurer.onmessage = e => {
    if (e.data.id !== asked) return;
    $('readouts').textContent = e.data.text;
    document.body.dataset.measured = String(e.data.id);
  };
  VelmoraCompiled.then(module => measurer.postMessage({ module }));
  return measurer;
}
export function showReadouts() {
  if (!current || !current.points) return;
  const w = workshop();
  worker().postMessage({ id: ++asked, points: current.points, scale: Number.isFinite(w.scale) ? w.scale : 200, unit: w.unit, language });
}
// Another section, or the one shown saved: its readouts.
onSection(() => showReadouts());
