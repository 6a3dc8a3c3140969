// The page's first script: it starts the module's WebAssembly compiling while the rest of the page loads.
// Served over http, the bytes are fetched and compiled as they stream in (a host that sends velmora.wasm
// without its type, application/wasm, costs the streaming, not the page); the page's head has asked for
// them already (a preload), so the fetch below takes the bytes on their way instead of starting only once
// this script has come. Opened from a folder, the page
// may not fetch: the same bytes come as a script, velmora-wasm.js.
'use strict';
var VelmoraCompiled = location.protocol === 'file:'
  ? new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = 'velmora-wasm.js';
      s.onload = () => {
        const text = atob(VelmoraWasm), bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        resolve(WebAssembly.compile(bytes));
      };
      s.onerror = () => reject(new Error('velmora-wasm.js ließ sich nicht laden'));
      document.head.appendChild(s);
    })
  : WebAssembly.compileStreaming(fetch('velmora.wasm'))
      .catch(() => fetch('velmora.wasm').then(r => r.arrayBuffer()).then(b => WebAssembly.compile(b)));
