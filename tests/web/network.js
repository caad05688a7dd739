// What the page tests of the first load use: the site served by Python's own static
// server (python3 -m http.server, which compresses nothing and sends no cache
// headers: the plainest host there is), behind a proxy that counts the requests
// and the bytes the browser receives for each, headers included.
'use strict';
const { spawn } = require('child_process');
const net = require('net');

// Starts `python3 -m http.server` on a free port for site; resolves to
// { url, requests(before), stop() } once it answers.
async function plainServer(site) {
  const python = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
    '--directory', site], { stdio: ['ignore', 'pipe', 'pipe'] });
  python.stderr.resume();
  const port = await new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => reject(new Error('python3 -m http.server did not start: ' + said)), 10000);
    python.stdout.on('data', (d) => {
      said += d;
      const m = /port (\d+)/.exec(said);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
    python.on('exit', () => reject(new Error('python3 -m http.server ended: ' + said)));
  });
  // Python's server answers one request a connection (HTTP/1.0), so each connection
  // through the proxy is one request: when it was asked, for what, and how many
  // bytes came back.
  const asked = [];
  const sockets = new Set();
  const proxy = net.createServer((client) => {
    const upstream = net.connect(port, '127.0.0.1');
    const request = { at: 0, path: null, bytes: 0 };
    sockets.add(client).add(upstream);
    client.on('data', (d) => {
      if (request.path === null) {
        request.at = Date.now();
        request.path = (/^[A-Z]+ (\S+)/.exec(String(d)) || [null, '?'])[1];
        asked.push(request);
      }
    });
    upstream.on('data', (d) => { request.bytes += d.length; });
    client.pipe(upstream);
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); sockets.delete(client); sockets.delete(upstream); };
    client.on('error', end).on('close', end);
    upstream.on('error', end).on('close', end);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    url: 'http://127.0.0.1:' + proxy.address().port + '/',
    // The requests asked before a time (Date.now() terms; all of them by default),
    // each { at, path, bytes }.
    requests: (before = Infinity) => asked.filter((r) => r.at < before),
    stop: () => {
      proxy.close();
      for (const socket of sockets) socket.destroy();
      python.kill();
    },
  };
}

module.exports = { plainServer };
