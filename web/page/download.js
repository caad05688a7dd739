// The pack's download: its bytes as they come, with the progress shown on the way,
// and the tar file they carry, checked against the hash the site was built with. A
// server that sent the pack with a gzip encoding has had it unpacked by the browser
// already; the pack's own first bytes tell.
'use strict';
const packDownload = (() => {
  // The pack's address, with its version: web/site_build/site.js puts it in a preload
  // link, so the browser fetches it while it reads the page.
  function url() {
    const link = document.querySelector('link[rel="preload"][as="fetch"]');
    return link ? link.getAttribute('href') : 'quarvix.pack';
  }

  async function isGzip(pack) {
    const head = new Uint8Array(await pack.slice(0, 2).arrayBuffer());
    return head[0] === 0x1f && head[1] === 0x8b;
  }

  // A second try asks the server again, past any copy the browser kept of the first.
  let tries = 0;

  async function fetchPack(address, progress) {
    const response = await fetch(address, tries++ ? { cache: 'no-store' } : {});
    if (!response.ok) throw new Error(address + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length')) || 0;
    const chunks = [];
    let got = 0;
    progress(0, total);
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      got += value.length;
      progress(got, total);
    }
    return new Blob(chunks);
  }

  // Fails unless the tar is the one the page was built with (the SHA-256 its
  // preload names): a changed byte anywhere, the engine's script too, is a damaged
  // download. Where the browser offers no digest (plain http from another host) the
  // tar reader's own checks are all.
  async function check(tar, address) {
    const link = document.querySelector('link[rel="preload"][as="fetch"]');
    const wanted = link && link.getAttribute('data-sha256');
    if (!wanted || !(window.crypto && crypto.subtle)) return;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', tar));
    if (Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') !== wanted) {
      throw new Error(address + ' is damaged: it is not the pack this page was built with. "Load again" downloads it anew.');
    }
  }

  // The tar file inside the pack; address names the pack in a message.
  async function tarOf(pack, address) {
    if (!(await isGzip(pack))) return new Uint8Array(await pack.arrayBuffer());
    if (typeof DecompressionStream === 'undefined') {
      throw new Error('this browser cannot unpack the game (it has no DecompressionStream); a current browser can');
    }
    try {
      return new Uint8Array(await new Response(pack.stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
    } catch (e) {
      throw new Error(address + ' is damaged: its compressed data ends early or is broken. "Load again" downloads it anew.');
    }
  }

  return Object.freeze({ url, fetch: fetchPack, check, tarOf });
})();
