// The site's service worker: keeps every file of one version of the site in a cache
// of that version, so that after one visit the game loads and plays offline. The
// page itself is asked of the network first, so that a new version of the site is
// what the next visit gets, and the kept copy answers when the network can't: when
// it fails, answers with an error, or hasn't answered within NETWORK_WAIT_MS (a
// network that takes the connection and sends nothing would otherwise leave the tab
// blank for as long as it likes). Every other file's address carries its version,
// so the kept one is always right.
// web/site_build/site.js writes the version and each file's SHA-256 below; a new
// version of the site is a new sw.js, which the browser then installs in place of
// this one.
// Nothing from other sites is kept, nor anything of this site that is not listed.
'use strict';
const SITE = null;
const CACHE = 'quarvix-' + SITE.version;
// The page puts the pack it has just downloaded here, so it is not fetched twice.
const HANDOVER = 'quarvix-handover';
const scope = new URL(self.registration.scope);
const kept = new Map(Object.entries(SITE.files).map(([url, hash]) => [new URL(url, scope).href, hash]));
const page = new URL('index.html', scope).href;
const NETWORK_WAIT_MS = 3000;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file into the cache: the page's copy when it has the right bytes, else the
// network's, which must have them too (a site changing during the install fails it,
// and the next visit tries again).
async function keep(cache, url, hash) {
  // Looked up by name, which makes no cache where the page has put none.
  const handed = await caches.match(url, { cacheName: HANDOVER });
  if (handed) {
    const bytes = await handed.arrayBuffer();
    if (await sha256(bytes) === hash) {
      await cache.put(url, new Response(bytes, { headers: handed.headers }));
      return;
    }
  }
  const response = await fetch(url, { cache: 'no-store' });
  if (!response.ok) throw new Error(url + ': ' + response.status);
  if (await sha256(await response.clone().arrayBuffer()) !== hash) throw new Error(url + ' changed');
  await cache.put(url, response);
}

// A failed install keeps nothing: neither the part of this version it kept, nor the
// page's handover, which no worker would take any more.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const cache = await caches.open(CACHE);
      await Promise.all([...kept].map(([url, hash]) => keep(cache, url, hash)));
    } catch (e) {
      await caches.delete(CACHE);
      await caches.delete(HANDOVER);
      throw e;
    }
    await self.skipWaiting();
  })());
});

// Only this version stays; the page running now already holds all it needs.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('quarvix-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function fromNetworkFirst(request) {
  const copy = () => caches.match(page, { cacheName: CACHE });
  const network = fetch(request);
  network.catch(() => {});  // answered from the copy, a late failure is nobody's
  let timer = 0;
  const late = new Promise((resolve) => { timer = setTimeout(resolve, NETWORK_WAIT_MS, null); });
  let response;
  try {
    response = await Promise.race([network, late]);
  } catch (e) {
    const kept = await copy();
    if (kept) return kept;
    throw e;
  } finally {
    clearTimeout(timer);
  }
  // Too late: the copy, or with none the network's answer whenever it comes.
  if (response === null) return (await copy()) || network;
  if (response.ok) return response;
  return (await copy()) || response;
}

async function fromCacheFirst(request) {
  return (await caches.match(request, { cacheName: CACHE })) || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  if (request.mode === 'navigate' && (url.pathname === scope.pathname || url.href.split('?')[0] === page)) {
    event.respondWith(fromNetworkFirst(request));
  } else if (kept.has(url.href)) {
    event.respondWith(fromCacheFirst(request));
  }
});
