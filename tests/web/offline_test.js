// The page's cases of a return visit on a bad network and of what the service worker
// keeps (run by page_test.js, which lists them in page_cases.txt): a server that takes
// the connection and never answers, one that answers the page with an error, and a
// pack handed over by the page with a byte changed on the way.
'use strict';
const fs = require('fs');
const path = require('path');
const t = require('./page_test.js');

// The longest a return visit may wait for the title on a network that never answers.
const TITLE_MS = 5000;

// From now on the test's server answers as `answer(req, res, serve)` says; serve is
// its usual answer.
function serverAnswers(s, answer) {
  const usual = s.server.listeners('request')[0];
  s.server.removeAllListeners('request');
  s.server.on('request', (req, res) => answer(req, res, () => usual(req, res)));
}

function isPage(req) {
  const p = new URL(req.url, 'http://localhost').pathname;
  return p === '/' || p === '/index.html';
}

// Counts the page's pack handed to the worker with one byte changed, in
// window.poisonedHandovers (run in the page before its scripts).
function poisonHandover() {
  window.poisonedHandovers = 0;
  const open = CacheStorage.prototype.open;
  CacheStorage.prototype.open = async function (name) {
    const cache = await open.call(this, name);
    if (name === 'quarvix-handover') {
      const put = cache.put.bind(cache);
      cache.put = async (request, response) => {
        const bytes = new Uint8Array(await response.arrayBuffer());
        bytes[bytes.length >> 1] ^= 0x40;
        window.poisonedHandovers++;
        return put(request, new Response(bytes, { headers: response.headers }));
      };
    }
    return cache;
  };
}

const cases = {
  // A return visit through a server that accepts the connection and sends nothing:
  // the worker's kept copy answers once the network has had its time, and the title
  // shows within TITLE_MS of the reload.
  async network_never_answers(s) {
    await s.title();
    await s.keptForOffline();
    serverAnswers(s, () => {});
    s.server.closeIdleConnections();
    const asked = Date.now();
    s.page.reload({ timeout: 0 }).catch(() => {});
    await s.page.waitForFunction(() => document.body && document.body.dataset.state === 'running',
      { timeout: 2 * TITLE_MS, polling: 100 });
    await s.title();
    const ms = Date.now() - asked;
    console.log('the title ' + ms + ' ms after the reload, from a server that never answers');
    if (ms > TITLE_MS) t.fail('the title took ' + ms + ' ms, over ' + TITLE_MS);
    await s.expectNoConsoleErrors();
  },

  // A server answering the page with an error (a host's outage page, a page gone)
  // gets the kept copy shown instead.
  async page_server_error(s) {
    await s.title();
    await s.keptForOffline();
    for (const status of [503, 404]) {
      serverAnswers(s, (req, res, serve) => {
        if (!isPage(req)) return serve();
        res.writeHead(status, { 'Content-Type': 'text/html' });
        res.end('<!DOCTYPE html><title>Down</title><p>' + status);
        return undefined;
      });
      await s.page.reload();
      await s.title().catch((e) => t.fail('answered ' + status + ': ' + e.message));
    }
    await s.expectNoConsoleErrors();
  },

  // A handover that is not the site's pack is not kept: the worker fetches the right
  // one, and the kept copy plays offline.
  async poisoned_handover(s) {
    await s.page.evaluateOnNewDocument(poisonHandover);
    await s.page.goto(s.url);
    await s.title();
    const name = await s.keptForOffline();
    if (!((await s.page.evaluate(() => window.poisonedHandovers)) > 0)) t.fail('the page handed over no pack');
    const kept = await s.page.evaluate(async (cacheName) => {
      const cache = await caches.open(cacheName);
      const key = (await cache.keys()).find((r) => new URL(r.url).pathname === '/quarvix.pack');
      const bytes = new Uint8Array(await (await cache.match(key)).arrayBuffer());
      let b = '';
      for (let i = 0; i < bytes.length; i += 0x8000) b += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(b);
    }, name);
    const pack = fs.readFileSync(path.join(s.site, 'quarvix.pack'));
    if (Buffer.compare(Buffer.from(kept, 'base64'), pack) !== 0) t.fail('the worker kept the changed pack');
    await s.goOffline();
    await s.page.reload();
    await s.startPlay();
    await s.expectNoConsoleErrors();
  },
  // A site whose file is not the one its worker was built with (here a licence
  // changed after the build): the worker's install fails, and it leaves no cache
  // behind, neither the part it kept nor the page's handover of the pack.
  async failed_install_keeps_nothing(s) {
    const copy = path.join(s.scratch, 'site');
    fs.cpSync(s.site, copy, { recursive: true });
    fs.appendFileSync(path.join(copy, 'sdl-COPYING.txt'), '\n');
    s.site = copy;
    // The states of the worker the page registers, as they come.
    await s.page.evaluateOnNewDocument(() => {
      window.workerStates = [];
      const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
      navigator.serviceWorker.register = async (...args) => {
        const registration = await register(...args);
        const worker = registration.installing;
        if (worker) {
          window.workerStates.push(worker.state);
          worker.addEventListener('statechange', () => window.workerStates.push(worker.state));
        }
        return registration;
      };
    });
    await s.page.goto(s.url);
    await s.title();
    await s.page.waitForFunction(() => ['redundant', 'activated'].includes(window.workerStates.slice(-1)[0]),
      { timeout: 20000 });
    const after = await s.page.evaluate(async () => ({ state: window.workerStates.slice(-1)[0], caches: await caches.keys() }));
    if (after.state !== 'redundant') t.fail('the worker installed a site with a changed file: ' + after.state);
    if (after.caches.length) t.fail('the failed install left ' + after.caches.join(', '));
    if (await s.state() !== 'running') t.fail('the failed install stopped the game');
  },
};

// Its first visit is the poisoned one: after a sound visit, that visit's worker may
// already keep the site, and the poisoned visit would then hand nothing over.
cases.poisoned_handover.session = { visit: false };
cases.failed_install_keeps_nothing.session = { visit: false };

module.exports = { cases };
