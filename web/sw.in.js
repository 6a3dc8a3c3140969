// The page's service worker: every file of the page kept in one cache, named after the files' contents, so
// that the page opens and works with the network off, and a new build replaces the old one whole (the new
// worker fills its own cache before it takes over, and drops the old one).
'use strict';
const CACHE = 'velmora-@HASH@';
const FILES = [@FILES@];

self.addEventListener('install', e => {
  e.waitUntil(caches.open(CACHE).then(c => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', e => {
  e.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('velmora-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache; anything else (there is nothing else) as the browser would fetch it.
self.addEventListener('fetch', e => {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== self.location.origin) return;
  e.respondWith(caches.open(CACHE).then(c => c.match(e.request, { ignoreSearch: true }))
    .then(hit => hit || fetch(e.request)));
});
