// The page: Velmora's window in the browser. The file is read, measured and written by the core compiled to
// WebAssembly (velmora.js); the page shows its lines, draws the section at one scale on both axes and hands
// the written bytes to the browser as a download. Nothing leaves the computer. Each part is a module of its
// own, bundled into app.js by the build.
import './shared.js';
import './language.js';
import './state.js';
import './files.js';
import './naca.js';
import './library.js';
import './listing.js';
import './plot.js';
import './readouts.js';
import './edits.js';
import './ribset.js';
