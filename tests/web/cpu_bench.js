// What the page costs the machine, measured in one run in headless Chromium:
//   node cpu_bench.js SITE SCRATCH [SECONDS [BASELINE_SITE]]
// For each page, a browser of its own; once the page is ready, the CPU time (utime
// and stime in /proc/PID/stat) of the browser's whole process tree over SECONDS
// (default 20), as a share of one core. The pages: a static canvas, a bare page that
// uploads and draws one 640 x 480 WebGL texture 25 times a second, the game at its
// title and the game in play (space held). The title flips an unchanged frame every
// pass, which the page's display does not draw again: it must cost within
// QUARVIX_WEB_TITLE_POINTS (default 15: 5 on a quiet machine, and a margin for a busy
// one) points of a core of the static page's share. With BASELINE_SITE (another
// build of the site, an earlier version say), its title and play are measured too.
'use strict';
const fs = require('fs');
const path = require('path');
const { launchChromium, serve } = require('./chromium');

const TICKS = 100;  // clock ticks a second of /proc/PID/stat (getconf CLK_TCK)

// utime + stime of pid and every process below it, in seconds.
function treeCpuSeconds(pid) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
    } catch (e) {
      continue;  // ended meanwhile
    }
    // The command's name, in parentheses, may hold spaces: the fields follow its end.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  let sum = 0;
  const todo = [pid];
  while (todo.length) {
    const p = todo.pop();
    sum += ticks.get(p) || 0;
    todo.push(...(children.get(p) || []));
  }
  return sum / TICKS;
}

const STATIC_PAGE = '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>static</title>' +
  '<link rel="icon" href="data:,"></head><body style="background:#000"><canvas id="c" width="640" height="480">' +
  '</canvas><script>const g = document.getElementById("c").getContext("2d"); g.fillStyle = "#246";' +
  'g.fillRect(0, 0, 640, 480); document.body.dataset.ready = "1";</script></body></html>';

// One RGBA texture of 640 x 480, changed, uploaded and drawn every 40 ms: what a page
// that shows each frame anew costs at least.
const WEBGL_PAGE = '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>webgl</title>' +
  '<link rel="icon" href="data:,"></head><body style="background:#000"><canvas id="c" width="640" height="480">' +
  '</canvas><script>\n' +
  'const gl = document.getElementById("c").getContext("webgl2", { antialias: false, depth: false,' +
  ' preserveDrawingBuffer: true });\n' +
  'const sh = (t, s) => { const x = gl.createShader(t); gl.shaderSource(x, s); gl.compileShader(x); return x; };\n' +
  'const p = gl.createProgram();\n' +
  'gl.attachShader(p, sh(gl.VERTEX_SHADER, "#version 300 es\\nin vec2 c; out vec2 u; void main() {' +
  ' u = c * 0.5 + 0.5; gl_Position = vec4(c, 0.0, 1.0); }"));\n' +
  'gl.attachShader(p, sh(gl.FRAGMENT_SHADER, "#version 300 es\\nprecision highp float; in vec2 u;' +
  ' uniform sampler2D t; out vec4 o; void main() { o = texture(t, u); }"));\n' +
  'gl.bindAttribLocation(p, 0, "c"); gl.linkProgram(p); gl.useProgram(p);\n' +
  'gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());\n' +
  'gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);\n' +
  'gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);\n' +
  'gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());\n' +
  'gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);\n' +
  'gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);\n' +
  'gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 640, 480);\n' +
  'const pixels = new Uint8Array(640 * 480 * 4); let n = 0;\n' +
  'setInterval(() => { pixels[(n++ * 4) % pixels.length] ^= 255;\n' +
  '  gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 640, 480, gl.RGBA, gl.UNSIGNED_BYTE, pixels);\n' +
  '  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4); }, 40);\n' +
  'document.body.dataset.ready = "1";\n</script></body></html>';

async function main() {
  const [site, scratch, secondsArg, baseline] = process.argv.slice(2);
  const seconds = Number(secondsArg || 20);
  const pointsAllowed = Number(process.env.QUARVIX_WEB_TITLE_POINTS || 15);
  fs.rmSync(scratch, { recursive: true, force: true });
  const bare = path.join(scratch, 'bare');
  fs.mkdirSync(bare, { recursive: true });
  fs.writeFileSync(path.join(bare, 'index.html'), STATIC_PAGE);
  fs.writeFileSync(path.join(bare, 'webgl.html'), WEBGL_PAGE);
  const gameServer = await serve(() => path.resolve(site));
  const bareServer = await serve(() => bare);
  const at = (server, file) => 'http://127.0.0.1:' + server.address().port + '/' + file;

  // The share of a core that `url` costs once `ready` holds in it, after `start`.
  const measure = async (url, ready, start = async () => {}, check = async () => null) => {
    const browser = await launchChromium(scratch);
    try {
      const page = await browser.newPage();
      // The page's switch for what tests follow (window.quarvixRun).
      await page.evaluateOnNewDocument(() => { window.quarvixTestHooks = true; });
      await page.goto(url);
      await page.waitForFunction(ready, { timeout: 30000 });
      await start(page);
      // The page settled: its first seconds load and compile.
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const pid = browser.process().pid;
      const cpu0 = treeCpuSeconds(pid);
      const t0 = process.hrtime.bigint();
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      const cpu1 = treeCpuSeconds(pid);
      const wall = Number(process.hrtime.bigint() - t0) / 1e9;
      const trouble = await check(page);
      if (trouble) throw new Error(url + ': ' + trouble);
      return 100 * (cpu1 - cpu0) / wall;
    } finally {
      await browser.close();
    }
  };

  const title = () => document.body.dataset.state === 'running' && window.quarvixRun &&
    quarvixRun.quarvixFrames > 0;
  const stillRunning = async (page) => (await page.evaluate(() => document.body.dataset.state)) === 'running'
    ? null : 'the run ended while measured';
  let failed = false;
  try {
    const figures = {};
    figures.static = await measure(at(bareServer, 'index.html'), () => document.body.dataset.ready === '1');
    figures.webgl = await measure(at(bareServer, 'webgl.html'), () => document.body.dataset.ready === '1');
    const atTitle = (server) => measure(at(server, ''), title, async () => {}, async (page) => {
      const drawn = await page.evaluate(() => [quarvixRun.quarvixDraws, quarvixRun.quarvixFrames]);
      console.log('at the title: ' + drawn[1] + ' frames flipped, ' + drawn[0] + ' drawn');
      return stillRunning(page);
    });
    const inPlay = (server) => measure(at(server, ''), title, async (page) => {
      await page.keyboard.down(' ');
      await page.waitForFunction(() => quarvixRun._quarvixGameStatus(0) > 0, { timeout: 10000 });
    }, stillRunning);
    figures.title = await atTitle(gameServer);
    figures.play = await inPlay(gameServer);
    const rows = [['a page with a static canvas', figures.static],
      ['a bare page uploading and drawing one 640 x 480 WebGL texture 25 times a second', figures.webgl],
      ['the game, at the title', figures.title], ['the game, in play (space held)', figures.play]];
    if (baseline) {
      const baselineServer = await serve(() => path.resolve(baseline));
      try {
        rows.push(['the baseline site, at the title', await atTitle(baselineServer)]);
        rows.push(['the baseline site, in play (space held)', await inPlay(baselineServer)]);
      } finally {
        baselineServer.close();
      }
    }
    console.log('share of one core of headless Chromium\'s whole process tree, over ' + seconds + ' s each, ' +
      'in one run:');
    for (const [what, share] of rows) console.log('  ' + share.toFixed(1).padStart(5) + ' %  ' + what);
    console.log('the title less the static page: ' + (figures.title - figures.static).toFixed(1) +
      ' points; play / the bare WebGL page: ' + (figures.play / figures.webgl).toFixed(2));
    if (figures.title - figures.static > pointsAllowed) {
      console.error('the title costs more than ' + pointsAllowed + ' points of a core over the static page');
      failed = true;
    }
  } catch (e) {
    console.error(e && e.stack ? e.stack : e);
    failed = true;
  } finally {
    gameServer.close();
    bareServer.close();
  }
  process.exitCode = failed ? 1 : 0;
}

main();
