// The game's service worker: it keeps the files of one version of the game in the browser's
// cache, so that the game starts without a connection, and answers the page's requests from
// there. A new version (scripts/web.sh writes its number and file list into this file) is
// fetched whole while the old one still plays, then takes over and removes the old files.
// Saved progress lives in the page's IndexedDB, which this never touches.
'use strict';
const VERSION = '__SKOKAN_VERSION__';
const FILES = __SKOKAN_FILES__;
const CACHE = 'skokan-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    // Asked for as usual: files the page has just loaded come from the browser's HTTP cache
    // after a short check with the server, not downloaded again.
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('skokan-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself is kept as index.html; everything else under its own name.
  const scope = new URL(self.registration.scope);
  const key = url.pathname === scope.pathname ? new URL('index.html', scope).href : url.href;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(key, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
