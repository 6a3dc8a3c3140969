// The plot: the section at one scale on both axes, zoomed and moved as in the window.
import { $ } from './shared.js';
import { decimal } from './language.js';
import { current, onSection } from './state.js';

export let view = null; // {cx, cy, s}: the plot's centre in the section's units, pixels per unit
// ---- the plot: one scale on both axes ----

export const canvas = $('plot');

export function bounds() {
  const p = current && current.points;
  if (!p || p.length === 0) return null;
  let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
  for (let i = 0; i < p.length; i += 2) {
    x0 = Math.min(x0, p[i]); x1 = Math.max(x1, p[i]);
    y0 = Math.min(y0, p[i + 1]); y1 = Math.max(y1, p[i + 1]);
  }
  return { x0, x1, y0, y1 };
}

export function resetView() {
  const b = bounds();
  if (!b) { view = null; return; }
  const w = canvas.clientWidth, h = canvas.clientHeight;
  const dx = Math.max(b.x1 - b.x0, 1e-12), dy = Math.max(b.y1 - b.y0, 1e-12);
  view = { cx: (b.x0 + b.x1) / 2, cy: (b.y0 + b.y1) / 2, s: 0.9 * Math.min(w / dx, h / dy) };
}

export const toX = x => canvas.clientWidth / 2 + (x - view.cx) * view.s;
export const toY = y => canvas.clientHeight / 2 - (y - view.cy) * view.s;
export const fromX = X => view.cx + (X - canvas.clientWidth / 2) / view.s;
export const fromY = Y => view.cy - (Y - canvas.clientHeight / 2) / view.s;

// A round step of about Pixels on the screen: 1, 2 or 5 times a power of ten.
export function step(pixels) {
  const raw = pixels / view.s;
  const p = Math.pow(10, Math.floor(Math.log10(raw)));
  return [1, 2, 5, 10].map(k => k * p).find(k => k >= raw);
}
// A tick's value without the sum's rounding: k times the step, written without trailing zeros, with the
// decimal mark of the page's language as every number it shows.
export const tick = (k, s) => decimal(Number((k * s).toPrecision(12)).toString());

// A canvas as large as it shows, in device pixels (its store made anew only when that changes), and
// white: its context in CSS pixels and its size.
export function blank(c) {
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
export let drawing = false;
export function draw() {
  if (drawing) return;
  drawing = true;
  requestAnimationFrame(() => {
    drawing = false;
    paint();
  });
}

export function paint() {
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
export function zoomAt(X, Y, factor) {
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

export let drag = null;
export const touches = new Map();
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
export function release(e) {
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
// Another section: the view on all of it.
onSection(what => {
  if (what !== 'shown') return;
  resetView();
  paint();
});
