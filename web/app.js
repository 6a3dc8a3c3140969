// The page: Velmora's window in the browser. The file is read, measured and written by the core compiled to
// WebAssembly (velmora.js); this script shows its lines, draws the section at one scale on both axes and
// hands the written bytes to the browser as a download. Nothing leaves the computer.
'use strict';

(() => {
  const $ = id => document.getElementById(id);
  const ROW = 18; // pixels per line of the listing
  let M = null; // the module
  let current = null; // {name, bytes, starts, marks, errorLine, points}
  let sectionFile = null; // {name, bytes}: the file that holds the section shown while no edit is unsaved
  let view = null; // {cx, cy, s}: the plot's centre in the section's units, pixels per unit

  // A script loaded once, when first needed.
  const scripts = new Map();
  function script(src) {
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
  function failed(e) {
    $('notes').textContent = `Velmora ließ sich nicht starten: ${e.message || e}`;
  }
  const instantiateWasm = (imports, receive) => {
    VelmoraCompiled.then(m => WebAssembly.instantiate(m, imports).then(i => receive(i, m))).catch(failed);
    return {};
  };
  const ready = VelmoraModule({ instantiateWasm }).then(m => {
    M = m;
    document.body.dataset.readyMs = performance.now().toFixed(1); // from the page asked, for the benchmark
    document.body.dataset.ready = '1';
  });
  ready.catch(failed);
  if (location.protocol !== 'file:' && 'serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');

  // ---- reading ----

  const utf8 = new TextDecoder('utf-8', { fatal: true });
  // A line's bytes as text: UTF-8 where valid, else Latin-1, as the window shows them.
  function text(bytes) {
    try {
      return utf8.decode(bytes);
    } catch {
      let s = '';
      for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return s;
    }
  }

  // How a dropped file is read: ".dat" and ".koo" as "Profil laden" reads them, others by their content.
  const byExtension = name => /\.(dat|koo)$/i.test(name);

  async function open(file, how) {
    await ready;
    if (edited() && !window.confirm('Das bearbeitete Profil ist nicht gespeichert. Ein anderes Profil laden und die Änderungen verwerfen?'))
      return;
    const start = performance.now();
    const bytes = new Uint8Array(await file.arrayBuffer());
    load(file.name, bytes, how);
    // How long from the file chosen to the section drawn, for the benchmark.
    document.body.dataset.loadMs = (performance.now() - start).toFixed(1);
  }

  function load(name, bytes, how) {
    const r = M.load(bytes, name, how);
    sectionFile = null;
    current = { name, bytes, starts: M.lines(bytes), marks: r.marks || [], errorLine: -1, points: null, before: null, notes: [], count: 0 };
    $('notes').textContent = '';
    $('readouts').textContent = '';
    if (r.error !== undefined) {
      current.errorLine = r.line;
      setCaption(`Velmora | ${name} | nicht geladen`);
      $('saveAs').disabled = true;
      $('editButton').disabled = true;
      showListing();
      showError(r.error);
    } else {
      sectionFile = { name, bytes };
      current.points = r.points;
      current.notes = r.notes;
      current.count = r.count;
      setCaption(`Velmora | ${name} | Anzahl Koordinaten=${r.count}`);
      showNotes(r.notes);
      $('saveAs').disabled = r.count === 0;
      $('editButton').disabled = r.count === 0;
      showEditState(M.edits());
      showListing();
      showReadouts();
    }
    resetView();
    paint();
  }

  function setCaption(s) {
    $('caption').textContent = s;
    document.title = s;
  }

  function showError(message) {
    $('errorText').textContent = message;
    $('errorDialog').showModal();
  }

  // ---- the listing: only the lines in sight are made ----

  function showListing() {
    const rows = $('rows');
    rows.style.height = `${(current.starts.length - 1) * ROW}px`;
    $('listing').scrollTop = current.errorLine >= 0 ? Math.max(0, current.errorLine * ROW - $('listing').clientHeight / 2) : 0;
    fillListing();
  }

  function fillListing() {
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
  $('listing').addEventListener('scroll', () => requestAnimationFrame(fillListing));

  // ---- the plot: one scale on both axes ----

  const canvas = $('plot');

  function bounds() {
    const p = current && current.points;
    if (!p || p.length === 0) return null;
    let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
    for (let i = 0; i < p.length; i += 2) {
      x0 = Math.min(x0, p[i]); x1 = Math.max(x1, p[i]);
      y0 = Math.min(y0, p[i + 1]); y1 = Math.max(y1, p[i + 1]);
    }
    return { x0, x1, y0, y1 };
  }

  function resetView() {
    const b = bounds();
    if (!b) { view = null; return; }
    const w = canvas.clientWidth, h = canvas.clientHeight;
    const dx = Math.max(b.x1 - b.x0, 1e-12), dy = Math.max(b.y1 - b.y0, 1e-12);
    view = { cx: (b.x0 + b.x1) / 2, cy: (b.y0 + b.y1) / 2, s: 0.9 * Math.min(w / dx, h / dy) };
  }

  const toX = x => canvas.clientWidth / 2 + (x - view.cx) * view.s;
  const toY = y => canvas.clientHeight / 2 - (y - view.cy) * view.s;
  const fromX = X => view.cx + (X - canvas.clientWidth / 2) / view.s;
  const fromY = Y => view.cy - (Y - canvas.clientHeight / 2) / view.s;

  // A round step of about Pixels on the screen: 1, 2 or 5 times a power of ten.
  function step(pixels) {
    const raw = pixels / view.s;
    const p = Math.pow(10, Math.floor(Math.log10(raw)));
    return [1, 2, 5, 10].map(k => k * p).find(k => k >= raw);
  }
  // A tick's value without the sum's rounding: k times the step, written without trailing zeros, with the
  // decimal comma as every number of the page.
  const tick = (k, s) => Number((k * s).toPrecision(12)).toString().replace('.', ',');

  // A canvas as large as it shows, in device pixels (its store made anew only when that changes), and
  // white: its context in CSS pixels and its size.
  function blank(c) {
    const ratio = window.devicePixelRatio || 1;
    const w = c.clientWidth, h = c.clientHeight;
    const W = Math.round(w * ratio), H = Math.round(h * ratio);
    if (c.width !== W) c.width = W;
    if (c.height !== H) c.height = H;
    const g = c.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.fillStyle = '#fff';
    g.fillRect(0, 0, w, h);
    return { g, w, h };
  }

  // Drawn once per frame, however many wheel steps and pointer moves ask for it.
  let drawing = false;
  function draw() {
    if (drawing) return;
    drawing = true;
    requestAnimationFrame(() => {
      drawing = false;
      paint();
    });
  }

  function paint() {
    const { g, w, h } = blank(canvas);
    if (!view) return;
    // The grid and its numbers.
    const s = step(80);
    g.strokeStyle = '#e2e2e2';
    g.fillStyle = '#444';
    g.font = '11px system-ui, sans-serif';
    g.lineWidth = 1;
    g.beginPath();
    for (let k = Math.ceil(fromX(0) / s); k * s <= fromX(w); ++k) {
      const X = Math.round(toX(k * s)) + 0.5;
      g.moveTo(X, 0); g.lineTo(X, h);
      g.fillText(tick(k, s), X + 2, h - 4);
    }
    for (let k = Math.ceil(fromY(h) / s); k * s <= fromY(0); ++k) {
      const Y = Math.round(toY(k * s)) + 0.5;
      g.moveTo(0, Y); g.lineTo(w, Y);
      g.fillText(tick(k, s), 2, Y - 2);
    }
    g.stroke();
    // The outline as the view holds it: a segment wholly beside the view is left out, and of points closer
    // than half a pixel to the last one drawn only the last is kept; then the points themselves where no
    // more than 5,000 are in view. The section before the last edit in grey beneath it.
    const ox = w / 2 - view.cx * view.s, oy = h / 2 + view.cy * view.s, k = view.s;
    const side = (X, Y) => (X < -2 ? 1 : X > w + 2 ? 2 : 0) | (Y < -2 ? 4 : Y > h + 2 ? 8 : 0);
    const outline = (p, colour) => {
      g.strokeStyle = colour;
      g.lineWidth = 1.5;
      g.beginPath();
      let lastX = NaN, lastY = NaN, lastSide = -1, inView = 0;
      let prevX = 0, prevY = 0, prevSide = -1; // the point before, drawn or not
      for (let i = 0; i < p.length; i += 2) {
        const X = ox + p[i] * k, Y = oy - p[i + 1] * k, at = side(X, Y);
        if (at === 0) ++inView;
        if (prevSide >= 0 && (prevSide & at) !== 0) {
          lastSide = -1; // beside the view with the point before: the next segment starts anew
        } else if (lastSide < 0) {
          g.moveTo(prevSide >= 0 ? prevX : X, prevSide >= 0 ? prevY : Y);
          if (prevSide >= 0) g.lineTo(X, Y);
          lastX = X; lastY = Y; lastSide = at;
        } else if (Math.abs(X - lastX) >= 0.5 || Math.abs(Y - lastY) >= 0.5 || i + 2 >= p.length || at !== 0) {
          g.lineTo(X, Y);
          lastX = X; lastY = Y; lastSide = at;
        }
        prevX = X; prevY = Y; prevSide = at;
      }
      g.stroke();
      return inView;
    };
    if (current.before) outline(current.before, 'rgb(150, 150, 150)');
    const p = current.points;
    if (outline(p, '#e00000') <= 5000) {
      g.fillStyle = '#e00000';
      for (let i = 0; i < p.length; i += 2) {
        const X = ox + p[i] * k, Y = oy - p[i + 1] * k;
        if (side(X, Y) === 0) g.fillRect(X - 2, Y - 2, 4, 4);
      }
    }
    if (drag && drag.zoom) {
      g.strokeStyle = '#2060c0';
      g.lineWidth = 1;
      g.strokeRect(drag.x0, drag.y0, drag.x - drag.x0, drag.y - drag.y0);
    }
  }
  new ResizeObserver(() => draw()).observe(canvas);

  // Zoom by the wheel around the pointer; a drag from upper left to lower right zooms to its box, the other
  // way (or a click) shows all; the right button moves; on a touch screen one finger moves, two zoom.
  function zoomAt(X, Y, factor) {
    if (!view) return;
    const x = fromX(X), y = fromY(Y);
    view.s *= factor;
    view.cx = x - (X - canvas.clientWidth / 2) / view.s;
    view.cy = y + (Y - canvas.clientHeight / 2) / view.s;
    draw();
  }
  canvas.addEventListener('wheel', e => {
    e.preventDefault();
    zoomAt(e.offsetX, e.offsetY, Math.exp(-e.deltaY * 0.0015));
  }, { passive: false });
  canvas.addEventListener('contextmenu', e => e.preventDefault());

  let drag = null;
  const touches = new Map();
  canvas.addEventListener('pointerdown', e => {
    if (!view) return;
    canvas.setPointerCapture(e.pointerId);
    if (e.pointerType === 'touch') {
      touches.set(e.pointerId, { x: e.offsetX, y: e.offsetY });
      return;
    }
    drag = { x0: e.offsetX, y0: e.offsetY, x: e.offsetX, y: e.offsetY, zoom: e.button === 0, pan: e.button === 2 };
  });
  canvas.addEventListener('pointermove', e => {
    if (e.pointerType === 'touch' && touches.has(e.pointerId)) {
      const before = [...touches.values()];
      touches.set(e.pointerId, { x: e.offsetX, y: e.offsetY });
      const after = [...touches.values()];
      if (after.length === 1) {
        view.cx -= (after[0].x - before[0].x) / view.s;
        view.cy += (after[0].y - before[0].y) / view.s;
        draw();
      } else if (after.length >= 2) {
        const d = (a, b) => Math.hypot(a.x - b.x, a.y - b.y) || 1;
        zoomAt((after[0].x + after[1].x) / 2, (after[0].y + after[1].y) / 2, d(after[0], after[1]) / d(before[0], before[1]));
      }
      return;
    }
    if (!drag) return;
    if (drag.pan) {
      view.cx -= (e.offsetX - drag.x) / view.s;
      view.cy += (e.offsetY - drag.y) / view.s;
    }
    drag.x = e.offsetX;
    drag.y = e.offsetY;
    draw();
  });
  function release(e) {
    if (e.pointerType === 'touch') {
      touches.delete(e.pointerId);
      return;
    }
    if (!drag) return;
    const d = drag;
    drag = null;
    if (d.zoom) {
      const dx = d.x - d.x0, dy = d.y - d.y0;
      if (dx > 4 && dy > 4) {
        const x = fromX((d.x0 + d.x) / 2), y = fromY((d.y0 + d.y) / 2);
        view.s *= Math.min(canvas.clientWidth / dx, canvas.clientHeight / dy);
        view.cx = x;
        view.cy = y;
      } else {
        resetView();
      }
    }
    draw();
  }
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);

  // ---- the readouts, at the chord of the drawings ----

  function workshop() {
    return { scale: number($('scale').value), unit: Number($('unit').value) };
  }
  // The readouts are measured by a second module in a worker: a million points take a moment, and the
  // page answers meanwhile. The worker is made from the module's own code and the compiled WebAssembly
  // (a page opened from a folder may not load a worker's file). The answer to the last question is shown.
  let measurer = null, asked = 0;
  function worker() {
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
  function showReadouts() {
    if (!current || !current.points) return;
    const w = workshop();
    worker().postMessage({ id: ++asked, points: current.points, scale: Number.isFinite(w.scale) ? w.scale : 200, unit: w.unit });
  }

  // ---- "Speichern unter" ----

  // Bytes handed to the browser as a download named Name.
  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // A number typed into a field, read by the window's rule (the module's): "." and "," both the decimal
  // mark, "1.200" asked about. NaN where it is none.
  function number(s) {
    const r = M.typedNumber(s);
    return r.error === undefined ? r.value : NaN;
  }

  function showOptions() {
    const f = $('format').value;
    const drawing = ['dxf2000', 'svg', 'pdf', 'csv'].includes(f);
    $('r12').hidden = f !== 'dxf';
    $('workshop').hidden = !drawing;
    $('offsets').hidden = !drawing; // the R12 drawing has its offsets of its own, as the window's dialog
    $('offsetZRow').hidden = f === 'svg' || f === 'pdf';
    $('entityRow').hidden = f !== 'dxf2000';
    $('pageRow').hidden = $('pagesRow').hidden = f !== 'pdf';
    $('scaleLabel').textContent = `Profiltiefe (Skalierung) in ${$('unit').value === '1' ? 'Zoll' : 'mm'}`;
    showPages();
  }
  $('format').addEventListener('change', showOptions);
  $('unit').addEventListener('change', showOptions);

  // The PDF template's pages for the entries as they stand, before anything is written.
  function showPages() {
    if ($('pagesRow').hidden || !current) return;
    const scale = number($('scale').value);
    $('pages').textContent = Number.isFinite(scale)
      ? M.pdfPages({ offsetX: 0, offsetY: 0, offsetZ: 0, scale, entity: 1, unit: Number($('unit').value), page: Number($('page').value), maxPages: 500 })
      : `"${$('scale').value}" ist keine Zahl`;
  }
  for (const id of ['scale', 'page']) $(id).addEventListener('input', showPages);

  $('saveAs').addEventListener('click', () => {
    $('fileName').value = current.name.replace(/\.[^.]*$/, '');
    $('saveError').textContent = '';
    showOptions();
    $('saveDialog').showModal();
  });

  $('saveForm').addEventListener('submit', e => {
    if (e.submitter && e.submitter.value !== 'save') return;
    e.preventDefault();
    const f = $('format').value;
    // The field refused is selected again, so that the correction replaces it.
    const read = (id, name) => {
      const r = M.typedNumber($(id).value);
      if (r.error === undefined) return r.value;
      $(id).focus();
      $(id).select();
      throw new Error(`Fehlerhafte Eingabe !!\n${name}: ${r.error || `"${$(id).value}" ist keine Zahl`}`);
    };
    let options;
    try {
      const r12 = f === 'dxf';
      options = {
        offsetX: r12 ? read('r12OffsetX', 'Positions-Offset X') : $('offsets').hidden ? 0 : read('offsetX', 'Lage der Nase X'),
        offsetY: r12 ? read('r12OffsetY', 'Positions-Offset Y') : $('offsets').hidden ? 0 : read('offsetY', 'Lage der Nase Y'),
        offsetZ: r12 ? read('r12OffsetZ', 'Positions-Offset Z') : $('offsets').hidden || $('offsetZRow').hidden ? 0 : read('offsetZ', 'Lage der Nase Z'),
        scale: r12 ? read('r12Scale', 'Skalierung') : $('workshop').hidden ? 1 : read('scale', 'Profiltiefe (Skalierung)'),
        entity: r12 ? Number(document.querySelector('input[name=r12Entity]:checked').value) : f === 'dxf2000' ? Number($('entity').value) : 1,
        unit: $('workshop').hidden ? 0 : Number($('unit').value),
        page: Number($('page').value),
        maxPages: 500,
      };
    } catch (error) {
      $('saveError').textContent = error.message;
      return;
    }
    const name = $('fileName').value.trim() || current.name;
    const r = M.save(f === 'dxf2000' ? 'dxf' : f, name, options);
    if (r.error !== undefined) {
      $('saveError').textContent = r.error;
      return;
    }
    download(r.name, r.bytes);
    if (['selig', 'konopka', 'wiechers'].includes(f)) sectionFile = { name: r.name, bytes: r.bytes };
    $('saveDialog').close();
    showEditState(M.edits()); // saved in a coordinate format, the edits are kept
    showReadouts();
  });

  // ---- "Bearbeiten": the edits of the section shown, undone bit for bit ----

  const edited = () => M !== null && M.edited();

  // The notes under the plot: at most four lines high (the plot keeps its room), scrolled to the newest.
  function showNotes(lines) {
    const notes = $('notes');
    notes.textContent = lines.join('\n');
    notes.scrollTop = notes.scrollHeight;
  }

  // The section, the caption, the notes and the menu as the edits have left them.
  function showEditState(state) {
    current.points = state.points;
    current.before = state.before;
    current.count = state.count;
    setCaption(`Velmora | ${current.name} | Anzahl Koordinaten=${state.count}${state.edited ? ' | bearbeitet' : ''}`);
    showNotes([...current.notes, ...state.notes]);
    $('undo').textContent = state.undo ? `Rückgängig ${state.undo}` : 'Rückgängig';
    $('redo').textContent = state.redo ? `Wiederholen ${state.redo}` : 'Wiederholen';
    $('undo').disabled = !state.undo;
    $('redo').disabled = !state.redo;
  }

  function afterEdit() {
    showEditState(M.edits());
    resetView();
    paint();
    $('readouts').textContent = '';
    showReadouts();
  }

  function showMessage(message) {
    $('errorText').textContent = message;
    $('errorDialog').showModal();
  }

  // The forms, as the window has them: a line of text, the fields (label, key, proposal, unit) and the
  // choices (label, key, entries).
  function form(name, p) {
    switch (name) {
      case 'Hinterkante':
        return { text: `Jetzt ${p.teNow} dick. 0 schließt sie.`, rows: [
          { label: 'Dicke', key: 'thickness', value: p.teThickness, unit: '' },
          { label: 'Einheit', key: 'inPercent', choices: [`${workshop().unit === 1 ? 'in' : 'mm'} bei ${p.atChord} Tiefe`, '% der Tiefe'] },
          { label: 'Übergang über', key: 'blend', value: p.blend, unit: '% der Tiefe' }] };
      case 'Neu verteilen':
        return { text: 'Bei einer ungeraden Zahl gleich viele Punkte oben und unten, die Nase geteilt.', rows: [
          { label: 'Punkte', key: 'points', value: p.points, unit: '' }] };
      case 'Dicke':
        return { text: 'Die Wölbungslinie bleibt.', rows: [
          { label: 'Größte Dicke', key: 'thickness', value: p.thickness, unit: '% der Tiefe' }] };
      case 'Drehen':
        return { text: '', rows: [
          { label: 'Winkel', key: 'angle', value: p.angle, unit: 'Grad, positiv hebt die Nase' },
          { label: 'Drehpunkt bei', key: 'pivot', value: p.pivot, unit: '% der Tiefe' }] };
      default:
        return null;
    }
  }

  // The chord and unit the edits state lengths at: those of the drawings in "Speichern unter".
  function at() {
    const w = workshop();
    return { scale: Number.isFinite(w.scale) && w.scale > 0 ? w.scale : 200, unit: w.unit };
  }

  let editing = null; // the edit whose form is open
  function runEdit(name, fields) {
    const a = at();
    const r = M.edit(name, fields, a.scale, a.unit);
    if (r.error !== undefined) return r.error;
    if (r.unchanged !== undefined) showMessage(r.unchanged);
    else afterEdit();
    return null;
  }

  function startEdit(name) {
    closeMenu();
    if (!current || !current.points) return;
    const a = at();
    const proposals = M.proposals(a.scale, a.unit);
    if (proposals.error !== undefined) { showMessage(proposals.error); return; }
    const f = form(name, proposals);
    if (!f) { const error = runEdit(name, {}); if (error) showMessage(error); return; }
    editing = name;
    $('editTitle').textContent = name;
    const box = $('editFields');
    box.textContent = '';
    if (f.text) {
      const p = document.createElement('p');
      p.textContent = f.text;
      box.appendChild(p);
    }
    for (const row of f.rows) {
      const label = document.createElement('label');
      label.append(row.label + ' ');
      let input;
      if (row.choices) {
        input = document.createElement('select');
        row.choices.forEach((c, i) => input.add(new Option(c, String(i))));
      } else {
        input = document.createElement('input');
        input.value = row.value;
        input.autocomplete = 'off';
        input.inputMode = 'decimal';
      }
      input.name = row.key;
      input.dataset.label = row.label;
      label.appendChild(input);
      if (row.unit) {
        const unit = document.createElement('span');
        unit.className = 'unit';
        unit.textContent = row.unit;
        label.appendChild(unit);
      }
      box.appendChild(label);
    }
    $('editError').textContent = '';
    $('editDialog').showModal();
    // The focus in the first field, its text selected: what the user types replaces it.
    const first = box.querySelector('input');
    if (first) { first.focus(); first.select(); }
  }

  $('editForm').addEventListener('submit', e => {
    if (e.submitter && e.submitter.value === 'cancel') return;
    e.preventDefault();
    const fields = {};
    for (const input of $('editFields').querySelectorAll('input, select')) fields[input.name] = input.value;
    const error = runEdit(editing, fields);
    if (error) {
      $('editError').textContent = error;
      // The field the message names ("im Feld "Dicke""), else the first, selected for the correction.
      const inputs = [...$('editFields').querySelectorAll('input')];
      const named = /im Feld "([^"]*)"/.exec(error);
      const field = (named && inputs.find(i => i.dataset.label === named[1])) || inputs[0];
      if (field) { field.focus(); field.select(); }
      return;
    }
    $('editDialog').close();
  });

  function undo() { if (current && current.points && M.undo()) afterEdit(); }
  function redo() { if (current && current.points && M.redo()) afterEdit(); }

  // The menu: opened by its button, closed by Escape, a click elsewhere or an entry chosen.
  function closeMenu() {
    $('editEntries').hidden = true;
    $('editButton').setAttribute('aria-expanded', 'false');
  }
  $('editButton').addEventListener('click', () => {
    const open = $('editEntries').hidden;
    $('editEntries').hidden = !open;
    $('editButton').setAttribute('aria-expanded', String(open));
    if (open) $('editEntries').querySelector('button:not(:disabled)').focus();
  });
  $('editEntries').addEventListener('keydown', e => {
    if (e.key === 'Escape') { closeMenu(); $('editButton').focus(); }
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      const entries = [...$('editEntries').querySelectorAll('button:not(:disabled)')];
      const i = entries.indexOf(document.activeElement);
      entries[(i + (e.key === 'ArrowDown' ? 1 : entries.length - 1)) % entries.length].focus();
    }
  });
  document.addEventListener('click', e => { if (!e.target.closest('.menu')) closeMenu(); });
  for (const entry of document.querySelectorAll('#editEntries [data-edit]'))
    entry.addEventListener('click', () => startEdit(entry.dataset.edit));
  $('undo').addEventListener('click', () => { closeMenu(); undo(); });
  $('redo').addEventListener('click', () => { closeMenu(); redo(); });

  // Ctrl+O opens "Profil laden"; Ctrl+Z undoes, Ctrl+Y and Ctrl+Umschalt+Z redo, where no form is open
  // and no field takes the keys.
  document.addEventListener('keydown', e => {
    if (!(e.ctrlKey || e.metaKey) || e.altKey || document.querySelector('dialog[open]')) return;
    if (e.key.toLowerCase() === 'o' && !e.shiftKey) {
      e.preventDefault();
      $('openFile').click();
      return;
    }
    if (e.target.closest && e.target.closest('input, select, textarea')) return;
    const key = e.key.toLowerCase();
    if (key === 'z' && !e.shiftKey) { e.preventDefault(); undo(); }
    else if (key === 'y' || (key === 'z' && e.shiftKey)) { e.preventDefault(); redo(); }
  });

  // Leaving the page with edits not saved asks first.
  window.addEventListener('beforeunload', e => {
    if (edited()) { e.preventDefault(); e.returnValue = ''; }
  });

  // ---- "Rippensatz …": the window's dialog: the set's entries, its pictures, its file and drawings ----

  let ribs = []; // the set's ribs as the entries make them, for the pictures
  let ribCut = null; // the set's foam core, where it has a [hotwire] table
  let ribSetFile = ''; // the name of the set's file, once opened or saved
  const ribGiven = new Map(); // the section files the set may name: name → bytes
  let ribKept = ''; // the entries as opened, saved or first shown

  const ribField = key => document.querySelector(`#ribFields [data-key="${key}"]`);
  const TEXT_KEYS = ['half_span', 'stations', 'root_chord', 'tip_chord', 'chords', 'washout', 'pivot', 'sweep',
                     'sheeting_top', 'sheeting_bottom'];

  // The entries as the dialog holds them, by the keys of the set file.
  function ribEntries() {
    const e = { root: $('ribRoot').value, tip: $('ribTip').dataset.name || '', unit: Number(ribField('unit').value),
                ribs: Number(ribField('ribs').value), points: Number(ribField('points').value), notches: [] };
    for (const key of TEXT_KEYS) e[key] = ribField(key).value;
    e.hotwire = { given: $('ribHotwireOn').checked, inverseTime: $('ribFeedMode').value === '1', xyza: $('ribAxes').value === '1' };
    for (const input of document.querySelectorAll('#ribFields [data-hot]')) e.hotwire[input.dataset.hot] = input.value;
    for (const row of $('ribNotches').tBodies[0].rows) {
      const [at, from, width, depth, side] = [...row.querySelectorAll('input, select')];
      e.notches.push({ at: at.value, width: width.value, depth: depth.value, fromNose: from.value === '1', top: side.value === '0' });
    }
    return e;
  }
  const ribChanged = () => JSON.stringify(ribEntries()) !== ribKept;
  const keepRibEntries = () => { ribKept = JSON.stringify(ribEntries()); };

  function setTip(name) {
    $('ribTip').dataset.name = name;
    $('ribTip').value = name || 'wie die Wurzel';
  }

  function addNotch(n = { at: '25', width: '6', depth: '6', fromNose: false, top: true }) {
    const row = $('ribNotches').tBodies[0].insertRow();
    const choice = (options, chosen) => `<select>${options.map((o, i) => `<option value="${i}"${i === chosen ? ' selected' : ''}>${o}</option>`).join('')}</select>`;
    const cells = [`<input inputmode="decimal" aria-label="Lage" value="${n.at}">`, choice(['% der Tiefe', 'von der Nase'], n.fromNose ? 1 : 0),
                   `<input inputmode="decimal" aria-label="Breite" value="${n.width}">`, `<input inputmode="decimal" aria-label="Tiefe" value="${n.depth}">`,
                   choice(['oben', 'unten'], n.top ? 0 : 1)];
    for (const html of cells) row.insertCell().innerHTML = html;
  }

  function showRibEntries(e) {
    $('ribRoot').value = e.root;
    setTip(e.tip);
    ribField('unit').value = String(e.unit);
    ribField('ribs').value = String(e.ribs);
    ribField('points').value = String(e.points);
    for (const key of TEXT_KEYS) ribField(key).value = e[key];
    $('ribNotches').tBodies[0].textContent = '';
    for (const n of e.notches) addNotch(n);
    $('ribHotwireOn').checked = e.hotwire.given;
    $('ribHotwireFields').hidden = !e.hotwire.given;
    if (e.hotwire.given) {
      for (const input of document.querySelectorAll('#ribFields [data-hot]')) input.value = e.hotwire[input.dataset.hot];
      $('ribFeedMode').value = e.hotwire.inverseTime ? '1' : '0';
      $('ribAxes').value = e.hotwire.xyza ? '1' : '0';
    }
    showRibUnit();
  }

  function showRibUnit() {
    for (const u of document.querySelectorAll('#ribFields [data-unit]')) u.textContent = ribField('unit').value === '1' ? 'in' : 'mm';
  }

  // A number as the dialog shows it: up to Decimals places, no trailing zeros, the decimal comma.
  const shown = (v, decimals) => v.toFixed(decimals).replace(/\.?0+$/, '').replace('.', ',');

  // The ribs as the entries make them now, shown with what is wrong or how many there are. A set that takes
  // a while comes in slices: between them the page draws and answers, shows how far it got, and "Abbrechen"
  // stops it; a newer set (the entries changed) replaces one still being made.
  function ribResult(r, title) {
    const making = ribResult.making = (ribResult.making || 0) + 1;
    $('ribProgress').hidden = !r.pending;
    if (r.pending) {
      ribs = [];
      ribCut = null;
      $('ribExport').disabled = $('ribExportEach').disabled = $('ribExportGCode').disabled = true;
      $('ribProgressBar').max = r.count;
      $('ribProgressBar').value = r.made;
      $('ribError').textContent = '';
      $('ribSummary').textContent = `Die Rippen werden berechnet … ${r.made} von ${r.count}`;
      $('ribCancel').onclick = () => ribResult(M.cancelRibSet(), title);
      setTimeout(() => { if (ribResult.making === making) ribResult(M.continueRibSet(100), title); }, 0);
      return;
    }
    ribs = r.error === undefined ? M.ribSetRibs() : [];
    ribCut = r.error === undefined ? M.ribSetCut() : null;
    $('ribExport').disabled = $('ribExportEach').disabled = ribs.length === 0;
    $('ribExportGCode').disabled = !ribCut;
    const picked = Math.min(Number($('ribPick').value) || 0, Math.max(ribs.length - 1, 0));
    $('ribPick').textContent = '';
    ribs.forEach((rib, i) => $('ribPick').add(new Option(`${rib.number}`, String(i))));
    $('ribPick').value = String(picked);
    $('ribError').textContent = r.error === undefined ? '' : r.error;
    const core = ribCut ? `; Schaumkern: ${ribCut.root.length / 2 - 1} Schnitte` : '';
    $('ribSummary').textContent = r.error === undefined ? [`${title}${r.ribs} Rippen${core}`, ...r.notes].join('\n') : '';
    showRibs();
  }
  function updateRibs() {
    clearTimeout(updateRibs.timer);
    const files = [...ribGiven].map(([name, bytes]) => ({ name, bytes }));
    ribResult(M.ribSetFromEntries(ribEntries(), files, ribSetFile), '');
  }
  // The pictures follow the entries shortly after the last change; the export's paper and formats are no
  // entries of the set.
  const ribEdited = () => { clearTimeout(updateRibs.timer); updateRibs.timer = setTimeout(updateRibs, 150); };
  const isEntry = target => target.type !== 'file' && !['ribPaper', 'ribFormat', 'ribEachFormat'].includes(target.id);
  $('ribFields').addEventListener('input', e => { if (isEntry(e.target)) ribEdited(); });
  $('ribFields').addEventListener('change', e => {
    if (e.target === ribField('unit')) showRibUnit();
    if (e.target === $('ribHotwireOn')) $('ribHotwireFields').hidden = !e.target.checked;
    if (isEntry(e.target)) ribEdited();
  });
  // Return in a field closes nothing (as in the window): it makes the ribs at once.
  $('ribFields').addEventListener('keydown', e => {
    if (e.key !== 'Enter' || e.target.tagName !== 'INPUT') return;
    e.preventDefault();
    updateRibs();
  });
  $('ribNotchAdd').addEventListener('click', () => { addNotch(); ribEdited(); });
  $('ribNotchRemove').addEventListener('click', () => {
    const rows = $('ribNotches').tBodies[0].rows;
    if (rows.length) { rows[rows.length - 1].remove(); ribEdited(); }
  });
  $('ribTipFile').addEventListener('change', async e => {
    const f = e.target.files[0];
    e.target.value = '';
    if (!f) return;
    ribGiven.set(f.name, new Uint8Array(await f.arrayBuffer()));
    setTip(f.name);
    updateRibs();
  });
  $('ribTipClear').addEventListener('click', () => { setTip(''); updateRibs(); });
  // Points of one or more outlines drawn into a canvas at one scale on both axes, the box of all of them
  // filling it; the first outline red, the others grey.
  function picture(target, outlines, box) {
    const { g, w, h } = blank(target);
    if (!box) return;
    const s = 0.9 * Math.min(w / Math.max(box.x1 - box.x0, 1e-12), h / Math.max(box.y1 - box.y0, 1e-12));
    const X = x => w / 2 + (x - (box.x0 + box.x1) / 2) * s, Y = y => h / 2 - (y - (box.y0 + box.y1) / 2) * s;
    for (const [points, colour] of outlines) {
      g.strokeStyle = colour;
      g.lineWidth = 1.2;
      g.beginPath();
      for (let i = 0; i < points.length; i += 2) (i ? g.lineTo : g.moveTo).call(g, X(points[i]), Y(points[i + 1]));
      g.closePath();
      g.stroke();
    }
  }

  function boxOf(arrays) {
    let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
    for (const p of arrays)
      for (let i = 0; i < p.length; i += 2) {
        x0 = Math.min(x0, p[i]); x1 = Math.max(x1, p[i]);
        y0 = Math.min(y0, p[i + 1]); y1 = Math.max(y1, p[i + 1]);
      }
    return x0 <= x1 ? { x0, x1, y0, y1 } : null;
  }

  // The half wing from above, as the window draws it: the root at the left, the leading edge at the top,
  // a line per rib from its nose to its trailing edge at its station (the picked one in red, thicker), the
  // leading and the trailing edge through their ends; one scale on both axes. The nose and the trailing
  // edge of a rib are the ends of its cut line where it has one, else of its outline.
  function noseAndTail(r) {
    const p = r.border.length ? r.border : r.outline;
    let x0 = Infinity, x1 = -Infinity;
    for (let i = 0; i < p.length; i += 2) { x0 = Math.min(x0, p[i]); x1 = Math.max(x1, p[i]); }
    return [x0, x1];
  }
  function planformMap(w, h) {
    const ends = ribs.map(noseAndTail);
    const x0 = Math.min(...ends.map(e => e[0])), x1 = Math.max(...ends.map(e => e[1]));
    const z0 = ribs[0].station, z1 = ribs[ribs.length - 1].station;
    const s = Math.min((w - 24) / Math.max(z1 - z0, 1e-12), (h - 24) / Math.max(x1 - x0, 1e-12));
    const ox = (w - (z1 - z0) * s) / 2, oy = (h - (x1 - x0) * s) / 2;
    return { ends, at: (z, x) => [ox + (z - z0) * s, oy + (x - x0) * s] };
  }
  function showPlanform(picked) {
    const { g, w, h } = blank($('ribPlanform'));
    if (!ribs.length) return;
    const { ends, at } = planformMap(w, h);
    const edge = k => { g.beginPath(); ribs.forEach((r, i) => (i ? g.lineTo : g.moveTo).call(g, ...at(r.station, ends[i][k]))); g.stroke(); };
    g.strokeStyle = '#000'; g.lineWidth = 1.5;
    edge(0); edge(1);
    ribs.forEach((r, i) => {
      g.strokeStyle = i === picked ? '#ff0000' : '#000';
      g.lineWidth = i === picked ? 2.5 : 1;
      g.beginPath(); g.moveTo(...at(r.station, ends[i][0])); g.lineTo(...at(r.station, ends[i][1])); g.stroke();
    });
  }
  // A click on the half wing picks the rib nearest to it along the span.
  $('ribPlanform').addEventListener('click', e => {
    if (!ribs.length) return;
    const c = $('ribPlanform');
    const { at } = planformMap(c.clientWidth, c.clientHeight);
    let best = 0;
    ribs.forEach((r, i) => { if (Math.abs(at(r.station, 0)[0] - e.offsetX) < Math.abs(at(ribs[best].station, 0)[0] - e.offsetX)) best = i; });
    $('ribPick').value = String(best);
    showRibs();
  });

  // The half wing, and the picked rib with its outline in grey where a cut line is drawn.
  function showRibs() {
    const picked = Number($('ribPick').value) || 0;
    showPlanform(picked);
    const r = ribs[picked];
    $('ribText').value = r ? `Station ${shown(r.station, 6)}, Tiefe ${shown(r.chord, 3)} ${ribField('unit').value === '1' ? 'in' : 'mm'}` : '';
    showCore();
    if (!r) { picture($('ribPicture'), [], null); return; }
    const outlines = [[r.outline, '#e00000']];
    if (r.border.length) outlines.push([r.border, 'rgb(150, 150, 150)']);
    picture($('ribPicture'), outlines, boxOf(outlines.map(o => o[0])));
  }
  $('ribPick').addEventListener('change', showRibs);

  // The foam core: above, the block between the towers with the wire at the nose and the trailing edge;
  // below, the wire's path at the root face (red) and the tip face (blue) and the carriages' (grey).
  function showCore() {
    $('ribCore').hidden = !ribCut;
    if (!ribCut) return;
    const { g, w, h } = blank($('ribCore'));
    const c = ribCut, top = h / 3;
    const all = [c.root, c.tip, c.first, c.second];
    const box = boxOf(all);
    const fit = (x0, x1, y0, y1, W, H) => {
      const s = Math.min((W - 24) / Math.max(x1 - x0, 1e-12), (H - 24) / Math.max(y1 - y0, 1e-12));
      return { s, ox: (W - (x1 - x0) * s) / 2 - x0 * s, oy: (H - (y1 - y0) * s) / 2 - y0 * s };
    };
    // Above: the span across, the chord down.
    const a = fit(0, c.towerDistance, box.x0, box.x1, w, top);
    const A = (z, x) => [a.ox + z * a.s, a.oy + x * a.s];
    const extent = p => { let lo = Infinity, hi = -Infinity; for (let i = 0; i < p.length; i += 2) { lo = Math.min(lo, p[i]); hi = Math.max(hi, p[i]); } return [lo, hi]; };
    g.strokeStyle = 'rgb(120, 120, 120)'; g.lineWidth = 2;
    for (const z of [0, c.towerDistance]) { g.beginPath(); g.moveTo(...A(z, box.x0)); g.lineTo(...A(z, box.x1)); g.stroke(); }
    const [r0, r1] = extent(c.rootCore), [t0, t1] = extent(c.tipCore);
    g.fillStyle = 'rgb(250, 235, 170)'; g.strokeStyle = 'rgb(200, 170, 60)'; g.lineWidth = 1.5;
    g.beginPath(); g.moveTo(...A(c.rootFace, r0)); g.lineTo(...A(c.tipFace, t0)); g.lineTo(...A(c.tipFace, t1)); g.lineTo(...A(c.rootFace, r1)); g.closePath(); g.fill(); g.stroke();
    g.strokeStyle = 'rgb(60, 60, 60)'; g.lineWidth = 1; g.setLineDash([4, 3]);
    for (const i of [c.nose, c.trailingEdge]) { g.beginPath(); g.moveTo(...A(0, c.first[2 * i])); g.lineTo(...A(c.towerDistance, c.second[2 * i])); g.stroke(); }
    // Below: the faces and the carriages in the chord plane, y up.
    const b = fit(box.x0, box.x1, box.y0, box.y1, w, h - top);
    const line = (p, colour, dash) => {
      g.strokeStyle = colour; g.setLineDash(dash); g.beginPath();
      for (let i = 0; i < p.length; i += 2) (i ? g.lineTo : g.moveTo).call(g, b.ox + p[i] * b.s, top + (h - top) - (b.oy + p[i + 1] * b.s));
      g.stroke();
    };
    g.lineWidth = 1;
    line(c.first, 'rgb(150, 150, 150)', []);
    line(c.second, 'rgb(150, 150, 150)', [4, 3]);
    g.lineWidth = 1.5;
    line(c.root, 'rgb(220, 0, 0)', []);
    line(c.tip, 'rgb(0, 70, 200)', []);
    g.setLineDash([]);
  }

  // The dialog: the set's root is the section shown, by the file that holds it; edits not saved yet are
  // saved first where the builder agrees. A set with a file of its own keeps its root.
  let ribAfterSave = false;
  async function openRibDialog(ask) {
    await ready;
    const showing = current !== null && current.count > 0;
    const held = showing && !edited() ? sectionFile : null;
    if (showing && !held && ask &&
        window.confirm('Das bearbeitete Profil ist nicht gespeichert. Der Rippensatz nennt sein Wurzelprofil als Datei: das Profil jetzt speichern?')) {
      ribAfterSave = true;
      $('saveAs').click();
      $('format').value = 'selig';
      showOptions();
      return;
    }
    const first = ribKept === '';
    if (held && !ribSetFile) {
      ribGiven.set(held.name, held.bytes);
      $('ribRoot').value = held.name;
    }
    $('ribNote').hidden = !showing;
    $('ribNote').textContent = held ? `Das gezeigte Profil ist die Datei ${held.name}`
      : 'Hinweis: Das bearbeitete Profil hat keine eigene Datei; der Rippensatz nennt die Datei im Feld "Wurzelprofil".';
    $('ribDialog').showModal();
    showRibUnit();
    updateRibs();
    if (first) keepRibEntries();
  }
  $('ribButton').addEventListener('click', () => openRibDialog(true));
  $('saveDialog').addEventListener('close', () => {
    if (!ribAfterSave) return;
    ribAfterSave = false;
    openRibDialog(false);
  });

  // "Öffnen …": a changed set is asked for before it is lost, before the files are chosen.
  $('ribFiles').addEventListener('click', e => {
    if (ribChanged() && !window.confirm('Der Rippensatz ist geändert und nicht gespeichert. Einen anderen öffnen und die Änderungen verwerfen?'))
      e.preventDefault();
  });
  $('ribFiles').addEventListener('change', async e => {
    const files = [...e.target.files];
    e.target.value = '';
    $('ribError').textContent = '';
    const sets = files.filter(f => /\.toml$/i.test(f.name));
    if (sets.length !== 1) {
      $('ribError').textContent = sets.length === 0
        ? 'Kein Rippensatz gewählt: die Datei des Rippensatzes (.toml) mit den Profilen zusammen wählen.'
        : 'Mehr als ein Rippensatz gewählt: einen (.toml) mit seinen Profilen wählen.';
      return;
    }
    clearTimeout(updateRibs.timer); // the entries typed before are replaced by the set's
    ribGiven.clear();
    for (const f of files) if (f !== sets[0]) ribGiven.set(f.name, new Uint8Array(await f.arrayBuffer()));
    const r = M.openRibSet(new Uint8Array(await sets[0].arrayBuffer()), sets[0].name, [...ribGiven].map(([name, bytes]) => ({ name, bytes })));
    if (r.entries) {
      ribSetFile = sets[0].name;
      showRibEntries(r.entries);
      keepRibEntries();
    }
    ribResult(r, `${sets[0].name}: `);
  });

  // "G-Code exportieren …": the core's G-code, with the converter's bytes, named after the set.
  $('ribExportGCode').addEventListener('click', () => {
    const r = M.ribSetGCode();
    if (r.error !== undefined) { $('ribError').textContent = r.error; return; }
    download(r.name, r.bytes);
  });

  // "Speichern …": the set's file, downloaded; it names the sections by their file names.
  $('ribSave').addEventListener('click', () => {
    updateRibs();
    if ($('ribError').textContent !== '') return;
    const name = ribSetFile || `${$('ribRoot').value.replace(/\.[^.]*$/, '') || 'Rippensatz'}.toml`;
    download(name, M.ribSetFile());
    ribSetFile = name;
    keepRibEntries();
    updateRibs(); // the set under its file's name now: the G-code's header names it
    $('ribSummary').textContent = `Gespeichert: ${name}`;
  });

  // The open set written by the module: the whole set in one drawing (Each false), or a file per rib.
  function ribFiles(format, each) {
    // "DXF-Datei" a rib is R12 with a polyline, as in "Speichern unter"; every other drawing R2000.
    const entity = format === 'dxf' && each ? 1 : 2;
    const options = { offsetX: 0, offsetY: 0, offsetZ: 0, scale: 1, entity, unit: 0, page: Number($('ribPaper').value), maxPages: 500 };
    const r = M.saveRibSet(format === 'dxf2000' ? 'dxf' : format, each, options);
    $('ribError').textContent = r.error === undefined ? '' : r.error;
    return r.error === undefined ? r.files : null;
  }

  // The whole set in one drawing, downloaded under the set file's name.
  $('ribExport').addEventListener('click', () => {
    for (const f of ribFiles($('ribFormat').value, false) || []) download(f.name, f.bytes);
  });

  // The per-rib formats: every format of "Speichern unter", DXF first chosen.
  for (const o of $('format').options) $('ribEachFormat').add(new Option(o.text, o.value));
  $('ribEachFormat').value = 'dxf';

  // A file per rib, named as the converter's -d names them, in one ZIP archive named after the set.
  $('ribExportEach').addEventListener('click', async () => {
    const files = ribFiles($('ribEachFormat').value, true);
    if (!files) return;
    try {
      await script('jszip.js'); // large, and most visits need it never
      const zip = new JSZip();
      const now = new Date();
      for (const f of files) zip.file(f.name, f.bytes, { date: now });
      const bytes = await zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE', platform: 'UNIX' });
      download(`${(ribSetFile || $('ribRoot').value).replace(/\.[^.]*$/, '')}.zip`, bytes);
    } catch (e) {
      $('ribError').textContent = `Die Rippen ließen sich nicht packen: ${e.message}`;
    }
  });

  // ---- opening: the two buttons and a file dropped on the page ----

  $('openFile').addEventListener('change', e => {
    if (e.target.files[0]) open(e.target.files[0], 0);
    e.target.value = '';
  });
  $('importFile').addEventListener('change', e => {
    if (e.target.files[0]) open(e.target.files[0], 1);
    e.target.value = '';
  });
  document.addEventListener('dragover', e => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', e => {
    if (!e.relatedTarget) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', e => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    const file = e.dataTransfer.files[0];
    if (file) open(file, byExtension(file.name) ? 0 : 1);
  });
})();
