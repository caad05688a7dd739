// What the page test and the benchmark share: a static server for a site folder,
// and Debian's Chromium started headless with a fresh profile, with the flags this
// closed network needs (no background connections of its own, no QUIC).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

// Serves the folder rootOf() names, as any static web host would; pageTop, when
// given, goes right after index.html's <head> (for a browser whose driver reports
// no console).
function serve(rootOf, pageTop = '') {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.bmp': 'image/bmp', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json' };
  const server = http.createServer((req, res) => {
    const root = rootOf();
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname)));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    let body = fs.readFileSync(file);
    if (pageTop && path.basename(file) === 'index.html') {
      body = Buffer.from(String(body).replace('<head>', '<head>' + pageTop));
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-store' });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Puppeteer's flags that keep a hidden page running at full speed, which a player's
// browser doesn't do.
const BACKGROUND_FLAGS = ['--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows'];

// The flags every Chromium of the tests gets (the audits' too): no background
// connections of its own, no QUIC, no GPU; --no-sandbox only as root.
function chromiumFlags() {
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

// A browser with a profile of its own under scratch; --no-sandbox only as root. With
// { throttled: true }, hidden pages are slowed down as in a player's browser.
async function launchChromium(scratch, { throttled = false } = {}) {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  const args = [...chromiumFlags(), '--user-data-dir=' + profile, '--window-size=1024,768'];
  return puppeteer.launch({ executablePath: process.env.QUARVIX_CHROMIUM || '/usr/bin/chromium',
    headless: true, args, protocolTimeout: 60000, defaultViewport: { width: 1024, height: 768 },
    ignoreDefaultArgs: throttled ? BACKGROUND_FLAGS : [] });
}

module.exports = { launchChromium, chromiumFlags, serve };
