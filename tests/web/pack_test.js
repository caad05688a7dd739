// The pack as the page reads it: damaged packs say so, naming the pack, and nothing
// of them is kept for offline visits; a pack that the server sent with a gzip
// encoding (the browser has already unpacked it) plays. Cases of page_test.js
// (listed in page_cases.txt); the helpers are page_test.js's.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('./chromium');
const { fail } = require('./page_test.js');

// A tar header's checksum, written back as tar writes it.
function resum(tar, at) {
  tar.fill(0x20, at + 148, at + 156);
  let sum = 0;
  for (let i = at; i < at + 512; i++) sum += tar[i];
  tar.write(sum.toString(8).padStart(6, '0') + '\0 ', at + 148, 'latin1');
}

// The header offsets of a tar's files, in order.
function headers(tar) {
  const found = [];
  for (let at = 0; at + 512 <= tar.length && tar[at] !== 0;) {
    found.push(at);
    const size = parseInt(tar.toString('latin1', at + 124, at + 136).replace(/\0.*$/s, '').trim(), 8);
    at += 512 + Math.ceil(size / 512) * 512;
  }
  return found;
}

// Each damage: what it does to the pack's bytes (gzip), as a download or a site
// might do it, and what the message must say of it.
const DAMAGES = {
  // The download cut short: the gzip stream ends in the middle.
  'gzip cut short': [/compressed data ends early/, (pack) => pack.subarray(0, Math.floor(pack.length / 2))],
  // The tar inside cut in the middle of a file (sound gzip around it).
  'tar cut inside a file': [/"quarvix\.wasm" runs past the end/, (pack) => {
    const tar = zlib.gunzipSync(pack);
    return zlib.gzipSync(tar.subarray(0, headers(tar)[1] + 512 + 1000));
  }],
  // The tar cut right after a whole file: no end block.
  'tar cut between files': [/ends before its end block/, (pack) => {
    const tar = zlib.gunzipSync(pack);
    return zlib.gzipSync(tar.subarray(0, headers(tar)[2]));
  }],
  // One byte of the second file's header flipped, in its size field.
  'a flipped byte in a header': [/"quarvix\.wasm" fails its checksum/, (pack) => {
    const tar = Buffer.from(zlib.gunzipSync(pack));
    tar[headers(tar)[1] + 130] ^= 0x01;
    return zlib.gzipSync(tar);
  }],
  // The last file's size, checksum made good, running past the end of the pack.
  'a size past the end': [/ runs past the end/, (pack) => {
    const tar = Buffer.from(zlib.gunzipSync(pack));
    const last = headers(tar).pop();
    tar.write((tar.length).toString(8).padStart(11, '0') + '\0', last + 124, 'latin1');
    resum(tar, last);
    return zlib.gzipSync(tar);
  }],
};

const cases = {
  async damaged_packs(s) {
    const original = s.site;
    const pack = fs.readFileSync(path.join(original, 'quarvix.pack'));
    const copy = path.join(s.scratch, 'site');
    fs.cpSync(original, copy, { recursive: true });
    // The session's first visit was to the sound site, and its worker keeps that in
    // the background: let it finish, then forget it, so that whatever is kept below
    // can only have come from a damaged pack (else the two race).
    await s.title();
    await s.keptForOffline();
    await s.page.evaluate(async () => {
      for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
      for (const name of await caches.keys()) await caches.delete(name);
    });
    s.site = copy;
    for (const [damage, [reason, make]] of Object.entries(DAMAGES)) {
      fs.writeFileSync(path.join(copy, 'quarvix.pack'), make(pack));
      await s.page.goto(s.url);
      await s.waitForState('failed');
      const said = await s.page.$eval('#message', (e) => e.textContent);
      console.log(damage + ': "' + said + '"');
      if (!/^The game could not load: quarvix\.pack\?v=\w+ is damaged: /.test(said) || !reason.test(said)) {
        fail(damage + ': the page says "' + said + '"');
      }
      const kept = await s.page.evaluate(async () => {
        const urls = [];
        for (const name of await caches.keys()) {
          for (const r of await (await caches.open(name)).keys()) urls.push(name + ' ' + r.url);
        }
        return urls;
      });
      if (kept.length) fail(damage + ': kept for offline: ' + kept.join(', '));
    }
    // Mended, the pack plays at "Play again".
    fs.copyFileSync(path.join(original, 'quarvix.pack'), path.join(copy, 'quarvix.pack'));
    await s.page.click('#again');
    await s.title();
  },

  // A server that sends the pack as a gzip encoding: the browser unpacks it, and
  // the page takes the tar as it comes.
  async gzip_encoded_pack(s) {
    const plain = await serve(() => s.site);
    const encoding = http.createServer((req, res) => {
      if (!req.url.startsWith('/quarvix.pack')) {
        http.get({ host: '127.0.0.1', port: plain.address().port, path: req.url }, (answer) => {
          res.writeHead(answer.statusCode, answer.headers);
          answer.pipe(res);
        });
        return;
      }
      const body = fs.readFileSync(path.join(s.site, 'quarvix.pack'));
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Encoding': 'gzip',
        'Content-Length': body.length, 'Cache-Control': 'no-store' });
      res.end(body);
    });
    await new Promise((resolve) => encoding.listen(0, '127.0.0.1', resolve));
    try {
      s.url = 'http://127.0.0.1:' + encoding.address().port + '/';
      await s.page.goto(s.url);
      await s.startPlay();
      await s.expectNoConsoleErrors();
    } finally {
      encoding.close();
      encoding.closeAllConnections();
      plain.close();
      plain.closeAllConnections();
    }
  },
};

module.exports = { cases };
