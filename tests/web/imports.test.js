// The page's modules import each other down one way: no module imports one that imports it back, however
// far round. A ring is named module by module.
//   node imports.test.js APP_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const [dir] = process.argv.slice(2);
const modules = fs.readdirSync(dir).filter(f => f.endsWith('.js')).sort();
if (modules.length === 0) {
  console.error(`no modules in ${dir}`);
  process.exit(1);
}
// Every module a module imports from its folder (import … from './x.js', import './x.js', export … from).
const imports = new Map(modules.map(m => {
  const code = fs.readFileSync(path.join(dir, m), 'utf8');
  const named = [...code.matchAll(/^\s*(?:import|export)\b[^;]*?['"]\.\/([^'"]+)['"]/gms)].map(x => x[1]);
  return [m, named];
}));
for (const [m, named] of imports)
  for (const n of named)
    if (!imports.has(n)) {
      console.error(`${m} imports ${n}, which is not in ${dir}`);
      process.exit(1);
    }

// A ring through the imports: a module met again on the way down from itself.
const rings = [];
const done = new Set();
const walk = (m, way) => {
  if (way.includes(m)) { rings.push([...way.slice(way.indexOf(m)), m]); return; }
  if (done.has(m)) return;
  for (const n of imports.get(m)) walk(n, [...way, m]);
  done.add(m);
};
for (const m of modules) walk(m, []);
if (rings.length) {
  for (const ring of rings) console.error(`a ring of imports: ${ring.join(' → ')}`);
  process.exit(1);
}
console.log(`imports: ${modules.length} modules, ${[...imports.values()].flat().length} imports, no ring`);
