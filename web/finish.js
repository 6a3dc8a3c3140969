// Finishes the page's folder once the module is linked:
// - velmora-wasm.js, the module's WebAssembly as a script, for a page opened from a folder (a page from
//   file:// may load scripts beside it, but not fetch a file);
// - sw.js, the service worker, whose cache is named after a digest of every file it keeps.
//   node finish.js SW_TEMPLATE PAGE_DIR FILE...
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [template, dir, ...files] = process.argv.slice(2);
const wasm = fs.readFileSync(path.join(dir, 'velmora.wasm'));
fs.writeFileSync(path.join(dir, 'velmora-wasm.js'),
  `// The module's WebAssembly (velmora.wasm) for a page opened from a folder.\nvar VelmoraWasm = '${wasm.toString('base64')}';\n`);
const digest = crypto.createHash('sha256');
for (const f of files) digest.update(f).update(fs.readFileSync(path.join(dir, f)));
const listed = ['./', ...files].map(f => JSON.stringify(f)).join(', ');
fs.writeFileSync(path.join(dir, 'sw.js'), fs.readFileSync(template, 'utf8')
  .replace('@HASH@', digest.digest('hex').slice(0, 16)).replace('@FILES@', listed));
