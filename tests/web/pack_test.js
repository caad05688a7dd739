// The pack as the page reads it: damaged packs say so, naming the pack, and nothing
// of them is kept for offline visits; a pack that the server sent with a gzip
// encoding (the browser has already unpacked it) plays. Cases of page_test.js
// (listed in page_cases.txt); the helpers are page_test.js's.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');
const { readPack, writeTar } = require('../../web/site_build/site.js');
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

// Entries packed as the site's writer would, but by zlib's quicker gzip: the page
// takes any gzip.
function writePack(entries) {
  return zlib.gzipSync(writeTar(entries));
}

// Entries as the site's writer would pack them, some members changed: name -> bytes
// to add or replace.
function repacked(pack, changes) {
  const entries = readPack(pack).map(([name, bytes]) => [name, name in changes ? changes[name] : bytes]);
  for (const [name, bytes] of Object.entries(changes)) {
    if (!entries.some(([n]) => n === name)) entries.push([name, bytes]);
  }
  return writePack(entries);
}

// A pack whose tar gets `edit(tar, headerOffsets)` done to it, gzip made anew.
function tarEdited(pack, edit) {
  const tar = Buffer.from(zlib.gunzipSync(pack));
  edit(tar, headers(tar));
  return zlib.gzipSync(tar);
}

// The last member's size field written as `digits`, its checksum made good.
function sizeField(digits) {
  return (pack) => tarEdited(pack, (tar, at) => {
    const last = at[at.length - 1];
    tar.write(digits.padStart(11, '0') + '\0', last + 124, 'latin1');
    resum(tar, last);
  });
}

const NOT_OURS = 'which is not one of the game\'s files';
const EXTRA = Buffer.from('BM');

// Each damage: what the message must say of it, and what it does to the pack's bytes
// (gzip). A damaged download changes the pack after the site was built, so its hash
// is not the page's; a pack written wrong is one the page was built with, its hash
// written into the page, so that the reader's own checks are what find it.
const DAMAGES = {
  // Bytes that are no gzip: taken for a tar, which is not the page's.
  'a garbage pack': { download: true, reason: /is not the pack this page was built with/,
    make: (pack) => Buffer.from(Array.from(pack.subarray(0, 4096), (b, i) => (b * 31 + i) & 0xff).map((b) => b || 1)) },
  // One byte inside the engine's script: the gzip and the tar stay sound.
  'a content byte changed': { download: true, reason: /is not the pack this page was built with/,
    make: (pack) => tarEdited(pack, (tar, at) => { tar[at[0] + 512 + 100] ^= 0x01; }) },
  'gzip cut short': { download: true, reason: /compressed data ends early/,
    make: (pack) => pack.subarray(0, Math.floor(pack.length / 2)) },
  // The tar inside cut in the middle of a file (sound gzip around it).
  'tar cut inside a file': { reason: /"quarvix\.wasm" runs past the end/, make: (pack) => {
    const tar = zlib.gunzipSync(pack);
    return zlib.gzipSync(tar.subarray(0, headers(tar)[1] + 512 + 1000));
  } },
  // The tar cut right after a whole file: no end block.
  'tar cut between files': { reason: /ends before its end block/, make: (pack) => {
    const tar = zlib.gunzipSync(pack);
    return zlib.gzipSync(tar.subarray(0, headers(tar)[2]));
  } },
  // One byte of the second file's header flipped, in its size field.
  'a flipped byte in a header': { reason: /"quarvix\.wasm" fails its checksum/,
    make: (pack) => tarEdited(pack, (tar, at) => { tar[at[1] + 130] ^= 0x01; }) },
  // The last file's size, checksum made good, running past the end of the pack.
  'a size past the end': { reason: / runs past the end/,
    make: (pack) => tarEdited(pack, (tar, at) => {
      const last = at[at.length - 1];
      tar.write((tar.length).toString(8).padStart(11, '0') + '\0', last + 124, 'latin1');
      resum(tar, last);
    }) },
  // Sizes that read as octal only up to their first 8 or 9.
  'an 8 in a size': { reason: /has no octal size/, make: sizeField('1800') },
  'a 9 in a size': { reason: /has no octal size/, make: sizeField('19') },
  'a subfolder': { reason: new RegExp('"images/sub/x\\.bmp", ' + NOT_OURS),
    make: (pack) => repacked(pack, { 'images/sub/x.bmp': EXTRA }) },
  'a subfolder climbing out': { reason: new RegExp('"images/sub/\\.\\./\\.\\./\\.\\./etc/x", ' + NOT_OURS),
    make: (pack) => repacked(pack, { 'images/sub/../../../etc/x': EXTRA }) },
  '.. first': { reason: new RegExp('"\\.\\./x", ' + NOT_OURS), make: (pack) => repacked(pack, { '../x': EXTRA }) },
  '.. inside': { reason: new RegExp('"images/\\.\\./\\.\\./x\\.bmp", ' + NOT_OURS),
    make: (pack) => repacked(pack, { 'images/../../x.bmp': EXTRA }) },
  'an absolute path': { reason: new RegExp('"/etc/x", ' + NOT_OURS), make: (pack) => repacked(pack, { '/etc/x': EXTRA }) },
  'an extra member': { reason: new RegExp('"images/extra\\.bmp", ' + NOT_OURS),
    make: (pack) => repacked(pack, { 'images/extra.bmp': EXTRA }) },
  'a duplicate': { reason: /"images\/ship\.bmp" twice/, make: (pack) => {
    const entries = readPack(pack);
    return writePack([...entries, entries.find(([name]) => name === 'images/ship.bmp')]);
  } },
  // A name of bytes that are no text, the whole name field and the prefix: the
  // message says what it is without them.
  'a garbage name': { reason: new RegExp('it holds a member with an unreadable name, ' + NOT_OURS + '\\. '),
    make: (pack) => tarEdited(pack, (tar, at) => {
      const last = at[at.length - 1];
      for (let i = 0; i < 100; i++) tar[last + i] = 0x80 + ((i * 37) % 0x7f);
      for (let i = 345; i < 500; i++) tar[last + i] = 0x21 + ((i * 11) % 0x5e);
      resum(tar, last);
    }) },
};

// The page of a site copy as built for `pack`: its preload's hash that of the tar
// inside (of nothing for a gzip stream that ends early).
function pageFor(copy, pack) {
  const file = path.join(copy, 'index.html');
  let tar = Buffer.alloc(0);
  try {
    tar = zlib.gunzipSync(pack);
  } catch (e) {
    // The page never gets that far.
  }
  const sha = crypto.createHash('sha256').update(tar).digest('hex');
  fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace(/data-sha256="[0-9a-f]+"/, 'data-sha256="' + sha + '"'));
}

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
    const page = fs.readFileSync(path.join(original, 'index.html'));
    for (const [damage, { download, reason, make }] of Object.entries(DAMAGES)) {
      const damaged = make(pack);
      fs.writeFileSync(path.join(copy, 'quarvix.pack'), damaged);
      fs.writeFileSync(path.join(copy, 'index.html'), page);
      if (!download) pageFor(copy, damaged);
      await s.page.goto(s.url);
      await s.waitForState('failed');
      const said = await s.page.$eval('#message', (e) => e.textContent);
      console.log(damage + ': "' + said + '"');
      if (!/^The game could not load: quarvix\.pack\?v=\w+ is damaged: [\x20-\x7e]+\. "Load again" downloads it anew\.$/.test(said) ||
        !reason.test(said)) {
        fail(damage + ': the page says "' + said + '"');
      }
      const focus = await s.page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      if (focus !== 'again') fail(damage + ': after the failed load the focus is on ' + focus);
      const kept = await s.page.evaluate(async () => {
        const urls = [];
        for (const name of await caches.keys()) {
          for (const r of await (await caches.open(name)).keys()) urls.push(name + ' ' + r.url);
        }
        return urls;
      });
      if (kept.length) fail(damage + ': kept for offline: ' + kept.join(', '));
    }
    // A damaged download, mended on the server, plays at "Load again".
    fs.writeFileSync(path.join(copy, 'index.html'), page);
    fs.writeFileSync(path.join(copy, 'quarvix.pack'), DAMAGES['a content byte changed'].make(pack));
    await s.page.goto(s.url);
    await s.waitForState('failed');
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
