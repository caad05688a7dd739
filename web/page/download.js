// The pack's download: its bytes as they come, with the progress shown on the way,
// and the tar file they carry. A server that sent the pack with a gzip encoding has
// had it unpacked by the browser already; the pack's own first bytes tell.
'use strict';
const packDownload = (() => {
  // The pack's address, with its version: web/site_build/site.js puts it in a preload
  // link, so the browser fetches it while it reads the page.
  function url() {
    const link = document.querySelector('link[rel="preload"][as="fetch"]');
    return link ? link.getAttribute('href') : 'quarvix.pack';
  }

  async function fetchPack(address, progress) {
    const response = await fetch(address);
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

  // The tar file inside the pack; address names the pack in a message.
  async function tarOf(pack, address) {
    const head = new Uint8Array(await pack.slice(0, 2).arrayBuffer());
    const gzip = head[0] === 0x1f && head[1] === 0x8b;
    if (!gzip) return new Uint8Array(await pack.arrayBuffer());
    if (typeof DecompressionStream === 'undefined') {
      throw new Error('this browser cannot unpack the game (it has no DecompressionStream); a current browser can');
    }
    try {
      return new Uint8Array(await new Response(pack.stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
    } catch (e) {
      throw new Error(address + ' is damaged: its compressed data ends early or is broken. Reload to download it again.');
    }
  }

  return Object.freeze({ url, fetch: fetchPack, tarOf });
})();
