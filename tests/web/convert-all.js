// The WebAssembly module converts every file of the UIUC database to every format and writes the same
// bytes as velmora-convert on the desktop, and fails on the same files; the lines it reads a file with are
// the listing's (M.lines).
//   node convert-all.js VELMORA_JS VELMORA_CONVERT DATABASE_ZIP
'use strict';
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [moduleJs, convert, database] = process.argv.slice(2);
if (!fs.existsSync(database)) {
  console.log(`SKIP: no database at ${database}`);
  process.exit(0);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-web-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
execFileSync('python3', ['-m', 'zipfile', '-e', database, path.join(work, 'db')]);
const files = [];
(function walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1)))
    e.isDirectory() ? walk(path.join(dir, e.name)) : files.push(path.join(dir, e.name));
})(path.join(work, 'db'));

// Each variant: the converter's options and the page's, for the same drawing.
const plain = { offsetX: 0, offsetY: 0, offsetZ: 0, scale: 1, entity: 1, unit: 0, page: 0, maxPages: 500 };
const variants = [
  ['selig', [], plain],
  ['konopka', [], plain],
  ['wiechers', [], plain],
  ['dxf', ['--lines'], { ...plain, entity: 0 }],
  ['dxf', ['--polyline', '--offset', '10', '20', '2.5', '--scale', '180'], { ...plain, offsetX: 10, offsetY: 20, offsetZ: 2.5, scale: 180 }],
  ['dxf', ['--lwpolyline', '--scale', '200'], { ...plain, entity: 2, scale: 200 }],
  ['dxf', ['--spline', '--scale', '10', '--units', 'in'], { ...plain, entity: 3, scale: 10, unit: 1 }],
  ['svg', ['--scale', '200'], { ...plain, scale: 200 }],
  ['pdf', ['--scale', '300', '--page', 'a4'], { ...plain, scale: 300 }],
  ['csv', ['--scale', '200'], { ...plain, scale: 200 }],
];

// The WebAssembly given as bytes: Node has fetch, which the module would try on a path.
const wasmBinary = fs.readFileSync(path.resolve(moduleJs).replace(/\.js$/, '.wasm'));
require(path.resolve(moduleJs))({ wasmBinary }).then(M => {
  let compared = 0, failures = 0;
  const fail = message => {
    if (++failures <= 20) console.log(`FAIL: ${message}`);
  };
  variants.forEach(([format, args, options], v) => {
    const out = path.join(work, `out${v}`);
    fs.mkdirSync(out);
    // The converter names each file it wrote on standard output, and each it could not on standard error.
    const r = spawnSync(convert, ['--to', format, ...args, '-d', out, ...files], { encoding: 'utf8', maxBuffer: 1 << 28 });
    const failed = new Set(r.stderr.split('\n').filter(l => l && !l.includes(': Hinweis: ')).map(l => l.split(':')[0]));
    for (const file of files) {
      const bytes = fs.readFileSync(file);
      const loaded = M.load(bytes, path.basename(file), 0);
      if (v === 0) {
        const starts = M.lines(bytes);
        if (!loaded.starts || loaded.starts.length !== starts.length || loaded.starts.some((s, i) => s !== starts[i]))
          fail(`${file}: the lines read are not the listing's`);
      }
      if (loaded.error !== undefined) {
        if (!failed.has(file)) fail(`${file}: the page could not read it (${loaded.error}), the converter did`);
        continue;
      }
      const saved = M.save(format, path.basename(file), options);
      if (saved.error !== undefined) {
        if (!failed.has(file)) fail(`${file} as ${format} ${args.join(' ')}: the page failed (${saved.error}), the converter did not`);
        continue;
      }
      if (failed.has(file)) {
        fail(`${file} as ${format} ${args.join(' ')}: the converter failed, the page did not`);
        continue;
      }
      const desktop = fs.readFileSync(path.join(out, saved.name));
      if (Buffer.compare(desktop, Buffer.from(saved.bytes)) !== 0) fail(`${file} as ${format} ${args.join(' ')}: other bytes`);
      ++compared;
    }
    fs.rmSync(out, { recursive: true, force: true });
  });
  console.log(`${files.length} files, ${variants.length} variants: ${compared} files compared byte for byte, ${failures} differences`);
  process.exit(failures === 0 && compared > 10000 ? 0 : 1);
});
