// The handover to the service worker (web/service_worker/sw.js): once the game runs,
// the worker keeps the site for the visits to come, and takes the pack from here
// rather than downloading it again. Without a worker the page plays as before, only
// not offline.
'use strict';
const offlineCopy = Object.freeze({
  async keep(url, pack) {
    if (!('serviceWorker' in navigator) || !window.caches) return;
    try {
      // A visit that the kept copy answered needs no handover.
      const kept = navigator.serviceWorker.controller && await caches.match(url);
      const handover = kept ? null : await caches.open('quarvix-handover');
      if (handover) {
        await handover.put(url, new Response(pack, { headers: { 'Content-Type': 'application/octet-stream' } }));
      }
      const registration = await navigator.serviceWorker.register('sw.js');
      // A kept version is checked against the site now: registering again checks
      // nothing, and the browser's own check after a visit may come much later.
      if (navigator.serviceWorker.controller && navigator.onLine) await registration.update();
      // No worker to install: nobody takes the handover (an installed one drops it).
      if (handover && !registration.installing && !registration.waiting) await caches.delete('quarvix-handover');
    } catch (e) {
      // As above: no offline copy this time.
    }
  },
});
