// The real page of the browser build in Debian's headless Chromium, driven through
// the DevTools protocol with puppeteer-core. One case a run:
//   node page_test.js CASE SITE SCRATCH
// CASE is one of the cases listed in page_cases.txt, each with its code in `ownCases`
// below or in the file beside it that the list names, which takes its helpers from
// here; SITE is what web/build made; SCRATCH a directory of the case's own (a copy
// of the site when the case changes pictures, the browser's profile, downloads).
// Every wait has a bound. Exit status 0 on success.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');
const { KnownDevices } = require('puppeteer-core');
const { launchChromium, serve } = require('./chromium');
const { launchFirefox } = require('./firefox');
const { launchWebKit, errorRecorder } = require('./webkit');
const { connectShared } = require('./shared_browser');
const { PredefinedNetworkConditions } = require('puppeteer-core');
const { makeSite, readSite } = require('../../web/site_build/site.js');
const { plainServer } = require('./network');

// The page's switch for what the tests follow (window.quarvixRun, the count of
// screenshots; see web/page/page.js), as a script at the top of the page, before
// its policy.
const TEST_HOOKS = '<script>window.quarvixTestHooks = true;</script>';

// The space bar by its key value: puppeteer's WebDriver BiDi keyboard knows no
// "Space", and the value gives the same key events in every engine.
const SPACE = ' ';
const W = 640;
const H = 480;
const PASS_MS = 40;   // the game's pass
const SHIP_STEP = 8;  // pixels the ship steps a pass in a direction

// ---- BMP files, decoded to one [r, g, b] per pixel, top row first ----

function decodeBmp(bytes) {
  const u32 = (at) => bytes.readUInt32LE(at);
  if (bytes.length < 54 || bytes.toString('latin1', 0, 2) !== 'BM') throw new Error('not a BMP');
  const offset = u32(10);
  const info = u32(14);
  const w = bytes.readInt32LE(18);
  const h = bytes.readInt32LE(22);
  const bpp = bytes.readUInt16LE(28);
  const used = u32(46) || (bpp <= 8 ? 1 << bpp : 0);
  const rows = Math.abs(h);
  const stride = Math.floor((w * bpp + 31) / 32) * 4;
  const pixels = [];
  for (let y = 0; y < rows; y++) {
    const row = offset + stride * (h > 0 ? rows - 1 - y : y);
    for (let x = 0; x < w; x++) {
      if (bpp === 8) {
        const e = 14 + info + 4 * bytes[row + x];
        if (bytes[row + x] >= used) throw new Error('index past the palette');
        pixels.push([bytes[e + 2], bytes[e + 1], bytes[e]]);
      } else if (bpp === 24) {
        const p = row + 3 * x;
        pixels.push([bytes[p + 2], bytes[p + 1], bytes[p]]);
      } else {
        throw new Error('a BMP of ' + bpp + ' bits');
      }
    }
  }
  return { w, h: rows, pixels };
}

// An 8-bit BMP of w x h pixels in the display's palette, every pixel `index`.
function plainBmp(w, h, index) {
  const stride = (w + 3) & ~3;
  const offset = 14 + 40 + 1024;
  const b = Buffer.alloc(offset + stride * h);
  b.write('BM', 0, 'latin1');
  b.writeUInt32LE(b.length, 2);
  b.writeUInt32LE(offset, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(w, 18);
  b.writeInt32LE(h, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(8, 28);
  b.writeUInt32LE(256, 46);
  for (let i = 0; i < 256; i++) {
    let r = i & 0xe0; r |= (r >> 3) | (r >> 6);
    let g = (i << 3) & 0xe0; g |= (g >> 3) | (g >> 6);
    let bl = i & 3; bl |= bl << 2; bl |= bl << 4;
    b.writeUInt8(bl, 54 + 4 * i); b.writeUInt8(g, 55 + 4 * i); b.writeUInt8(r, 56 + 4 * i);
  }
  b.fill(index, offset);
  return b;
}

// One frozen [r, g, b] for each colour, shared by every pixel of that colour: a
// frame has few colours, and making 307,200 arrays a read cost more than the rest
// of reading the canvas.
const colours = new Map();
function colour(r, g, b) {
  const key = (r << 16) | (g << 8) | b;
  let found = colours.get(key);
  if (!found) {
    found = Object.freeze([r, g, b]);
    colours.set(key, found);
  }
  return found;
}

// One [r, g, b] a pixel of RGBA bytes of the display's size; a run of one colour
// looks its colour up once.
function pixelsOf(bytes) {
  const pixels = new Array(W * H);
  let key = -1;
  let found = null;
  for (let i = 0; i < W * H; i++) {
    const k = (bytes[4 * i] << 16) | (bytes[4 * i + 1] << 8) | bytes[4 * i + 2];
    if (k !== key) {
      key = k;
      found = colour(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]);
    }
    pixels[i] = found;
  }
  return pixels;
}

// Counts the pixels of two pictures of the display's size that differ.
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < W * H; i++) {
    if (a[i][0] !== b[i][0] || a[i][1] !== b[i][1] || a[i][2] !== b[i][2]) n++;
  }
  return n;
}

function fail(message) {
  throw new Error(message);
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// ---- the browser and the page ----

// The path each engine's page draws by, which a case's reads of the canvas expect
// unless the case says otherwise (Session.display): WebGL 2, as a player's browser
// has it, but in headless Firefox, which gives no page a WebGL 2 context here (with
// webgl.force-enabled too), so that its cases play the 2D fallback.
const DISPLAY_PATHS = { chromium: 'webgl2', firefox: '2d', webkit: 'webgl2' };

class Session {
  constructor(site, scratch) {
    this.site = site;
    this.scratch = scratch;
    this.consoleErrors = [];
    this.engine = process.env.QUARVIX_ENGINE || 'chromium';
    this.display = DISPLAY_PATHS[this.engine];
  }

  // The browser of this run's engine (QUARVIX_ENGINE: chromium, the default,
  // firefox or webkit) on a page of the site; options go to launchChromium.
  async open(options = {}) {
    this.downloads = path.join(this.scratch, 'downloads');
    fs.mkdirSync(this.downloads, { recursive: true });
    // WebDriver has no script for a new document: the server adds the switch to the
    // page there (which changes the page's hash, so the service worker refuses it).
    this.server = await serve(() => this.site, this.engine === 'webkit' ? TEST_HOOKS + errorRecorder : '');
    // QUARVIX_SHARED_BROWSER: the folder of a browser the tests share
    // (shared_browser.js), in which this run takes a fresh context.
    const shared = process.env.QUARVIX_SHARED_BROWSER;
    if (this.engine === 'webkit') {
      this.browser = await launchWebKit(this.scratch, this.downloads);
      this.page = this.browser.page;
    } else {
      if (shared && !options.throttled) {
        ({ browser: this.browser, context: this.context, downloads: this.downloads } =
          await connectShared(shared, this.downloads));
      } else {
        this.browser = this.engine === 'firefox' ? await launchFirefox(this.downloads)
          : await launchChromium(this.scratch, options);
      }
      this.page = await (this.context || this.browser).newPage();
      this.page.on('console', (m) => { if (m.type() === 'error') this.consoleErrors.push(m.text()); });
      this.page.on('pageerror', (e) => this.consoleErrors.push(String(e)));
    }
    this.page.setDefaultTimeout(20000);
    if (this.engine !== 'webkit') await this.page.evaluateOnNewDocument(() => { window.quarvixTestHooks = true; });
    if (this.engine === 'chromium' && !this.context) {
      const cdp = await this.page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: this.downloads });
    }
    this.url = 'http://127.0.0.1:' + this.server.address().port + '/';
    // visit: false leaves the first visit to the case, for one whose first visit
    // must already be as the case makes it (no earlier visit's worker racing it).
    if (options.visit !== false) await this.page.goto(this.url);
  }

  async close() {
    if (this.context) {
      await this.context.close();
      await this.browser.disconnect();
    } else if (this.browser) {
      await this.browser.close();
    }
    this.browser = this.context = null;
    if (this.server) {
      this.server.close();
      this.server.closeAllConnections();
    }
  }

  state() {
    return this.page.evaluate(() => document.body.dataset.state);
  }

  async waitForState(state, ms = 20000) {
    await this.page.waitForFunction((s) => document.body.dataset.state === s, { timeout: ms }, state);
  }

  // The canvas as the player sees it, one [r, g, b] per pixel; fails when the page
  // draws by another path than the case expects.
  async canvas() {
    const [display, deflated, b64] = await this.page.evaluate(async () => {
      const c = document.getElementById('screen');
      const state = c.quarvixCanvas;
      const display = !state ? null : state.gl ? 'webgl2' : state.context ? '2d' : null;
      // A copy on a 2D canvas of its own, whichever context the page draws with.
      const copy = document.createElement('canvas');
      copy.width = c.width;
      copy.height = c.height;
      const ctx = copy.getContext('2d');
      ctx.drawImage(c, 0, 0);
      const data = ctx.getImageData(0, 0, c.width, c.height).data;
      // The tests read the canvas many times a second while they wait: deflated (a
      // frame is mostly runs of a few colours) it crosses the protocol as a few
      // kilobytes instead of 1.6 MB of text, which the browser relays and node parses.
      let bytes = new Uint8Array(data.buffer);
      let packed = false;
      if (typeof CompressionStream === 'function') {
        const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
        bytes = new Uint8Array(await new Response(stream).arrayBuffer());
        packed = true;
      }
      // The engine's own encoder where it has one.
      if (bytes.toBase64) return [display, packed, bytes.toBase64()];
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return [display, packed, btoa(s)];
    });
    this.expectDisplay(display);
    const sent = Buffer.from(b64, 'base64');
    const bytes = deflated ? zlib.inflateRawSync(sent) : sent;
    if (bytes.length !== 4 * W * H) fail('the canvas came as ' + bytes.length + ' bytes, not ' + 4 * W * H);
    return pixelsOf(bytes);
  }

  // The path the page draws by (webgl2 or 2d, null before the game opened the
  // canvas) must be the one this case expects, this.display.
  expectDisplay(display) {
    if (display !== null && display !== this.display) {
      fail('the page draws on its ' + display + ' path, not the ' + this.display + ' one this case expects');
    }
  }

  async waitForCanvas(test, what, ms = 15000) {
    const until = Date.now() + ms;
    let last;
    while (Date.now() < until) {
      last = await this.canvas();
      if (test(last)) return last;
      await sleep(100);
    }
    fail('the canvas never showed ' + what);
  }

  async title() {
    const splash = decodedPicture(this.site, 'splash.bmp').pixels;
    await this.waitForState('running');
    return this.waitForCanvas((c) => differing(c, splash) === 0, 'the splash picture pixel for pixel');
  }

  // Holds space until the frames are play frames: mostly black, unlike the title.
  async startPlay() {
    await this.title();
    await this.page.keyboard.down(SPACE);
    await this.waitForCanvas(isPlayFrame, 'a play frame');
    await this.page.keyboard.up(SPACE);
  }

  // The ship's picture as the site has it now, decoded once for each pack.
  shipPicture() {
    return decodedPicture(this.site, 'ship.bmp');
  }

  async ship() {
    return findPicture(await this.canvas(), this.shipPicture());
  }

  async hold(key, ms) {
    await this.page.keyboard.down(key);
    await sleep(ms);
    await this.page.keyboard.up(key);
    await sleep(120);
  }

  async waitForDownload(count, ms = 15000) {
    const until = Date.now() + ms;
    while (Date.now() < until) {
      const done = this.downloaded();
      if (done.length >= count) return done;
      await sleep(100);
    }
    fail('no download of screenshot number ' + count);
  }

  // The finished downloads in the order they came, each moved out of the browser's
  // way once whole (a BMP as long as its header says, not a part file): Chromium
  // names each with a fresh id, Firefox numbers repeated names, WebKit writes over
  // the file.
  downloaded() {
    if (!this.taken) this.taken = [];
    const whole = (file) => {
      const bytes = fs.readFileSync(file);
      return bytes.length >= 6 && bytes.toString('latin1', 0, 2) === 'BM' && bytes.readUInt32LE(2) === bytes.length;
    };
    const files = fs.readdirSync(this.downloads).map((f) => path.join(this.downloads, f))
      .filter((f) => !/\.(crdownload|part)$/.test(f) && fs.statSync(f).isFile() && whole(f))
      .sort((a, b) => fs.statSync(a).mtimeMs - fs.statSync(b).mtimeMs);
    for (const file of files) {
      const kept = path.join(this.scratch, 'download-' + (this.taken.length + 1) + '.bmp');
      fs.renameSync(file, kept);
      this.taken.push(kept);
    }
    return [...this.taken];
  }

  // Waits until the service worker is active and its cache holds every file of the
  // site (each file of the site's folder but the worker itself) and nothing else,
  // with no other version kept beside it; returns that cache's name. With `older`,
  // waits for a cache other than that one.
  async keptForOffline(older = null) {
    const files = fs.readdirSync(this.site).filter((f) => f !== 'sw.js').sort();
    let last = null;
    // A new version is checked, fetched, hashed and kept while the game runs. Headless
    // Chromium under puppeteer sends the update's request for the new sw.js only about
    // a minute after the page asks for it (seen on the server: 42 to 60 s, on a quiet
    // machine as on a busy one), so a new version gets two.
    const until = Date.now() + (older ? 120000 : 30000);
    while (Date.now() < until) {
      // Only the one cache left is opened, once the worker is done: caches.open makes
      // the cache it is asked for, so opening every name that caches.keys() gave
      // would make again one that the worker deleted in between (an old version's,
      // the handover), and an empty cache nobody deletes would then stand beside the
      // new version for good.
      last = await this.page.evaluate(async (olderName) => {
        const registration = await navigator.serviceWorker.getRegistration();
        const names = (await caches.keys()).filter((n) => n.startsWith('quarvix-'));
        const active = !!(registration && registration.active && registration.active.state === 'activated');
        const waiting = !!(registration && (registration.installing || registration.waiting));
        const done = active && !waiting && names.length === 1 && names[0] !== olderName;
        const urls = done ? (await (await caches.open(names[0])).keys()).map((r) => r.url) : null;
        return { active, waiting, names, urls };
      }, older);
      if (last.urls) {
        const urls = last.urls;
        const own = urls.every((u) => u.startsWith(this.url));
        const paths = urls.map((u) => new URL(u).pathname.slice(1)).sort();
        if (!own || JSON.stringify(paths) !== JSON.stringify(files)) {
          fail('the service worker keeps ' + JSON.stringify(urls) + ', not the site\'s ' + JSON.stringify(files));
        }
        return last.names[0];
      }
      await sleep(200);
    }
    fail('the service worker never kept one whole version of the site: ' + JSON.stringify(last));
  }

  // The network gone: the server stops and the browser is told it is offline.
  async goOffline() {
    this.server.close();
    this.server.closeAllConnections();
    this.server = null;
    await this.page.setOfflineMode(true);
  }

  async expectNoConsoleErrors() {
    if (this.engine === 'webkit') this.consoleErrors.push(...await this.page.errors());
    if (this.consoleErrors.length) fail('console errors:\n' + this.consoleErrors.join('\n'));
  }
}

// Presses key on the focused "Play again" after the end of a run, and the next run starts.
async function playAgainByKey(s, key) {
  await s.page.waitForFunction(() => document.activeElement === document.getElementById('again') &&
    !document.getElementById('again').hidden, { timeout: 5000 });
  await s.page.evaluate(() => { window.notReloaded = true; });
  await s.page.keyboard.press(key);
  await s.waitForState('running', 10000);
  if (!(await s.page.evaluate(() => window.notReloaded === true))) fail(key + ' on "Play again" reloaded the page');
}

function isPlayFrame(c) {
  let black = 0;
  for (const p of c) if (p[0] === 0 && p[1] === 0 && p[2] === 0) black++;
  return black > 0.9 * W * H;
}

// Where a picture (its colour key, magenta, left out) sits wholly below row top (by
// default in the lower half, the ship's).
function findPicture(c, pic, top = H / 2) {
  for (let y = top; y <= H - pic.h; y++) {
    for (let x = 0; x <= W - pic.w; x++) {
      let match = true;
      for (let v = 0; v < pic.h && match; v += 1) {
        for (let u = 0; u < pic.w; u++) {
          const p = pic.pixels[v * pic.w + u];
          if (p[0] === 255 && p[1] === 0 && p[2] === 255) continue;
          const q = c[(y + v) * W + x + u];
          if (q[0] !== p[0] || q[1] !== p[1] || q[2] !== p[2]) { match = false; break; }
        }
      }
      if (match) return { x, y };
    }
  }
  return null;
}

// One picture of a site, as its pack holds it.
function sitePicture(site, name) {
  const found = readSite(site).images.find(([n]) => n === name);
  if (!found) fail(name + ' is not in the pack of ' + site);
  return found[1];
}

// Another version of the site, made as web/build makes one, with some pictures
// changed: name -> bytes, or null to leave it out of the pack.
function siteWith(site, scratch, changes, folder = 'site') {
  const copy = path.join(scratch, folder);
  fs.rmSync(copy, { recursive: true, force: true });
  const { engine, images, icons, sdl } = readSite(site);
  const changed = images.filter(([name]) => !(name in changes) || changes[name] !== null)
    .map(([name, bytes]) => [name, changes[name] || bytes]);
  for (const [name, bytes] of Object.entries(changes)) {
    if (bytes !== null && !images.some(([n]) => n === name)) changed.push([name, bytes]);
  }
  makeSite({ webDir: path.join(__dirname, '..', '..', 'web'), out: copy, engine, images: changed, icons, sdl });
  return copy;
}

async function steer(s, key, expect) {
  const before = await s.ship();
  if (!before) fail('no ship on the display');
  await s.hold(key, 600);
  const after = await s.ship();
  if (!after || !expect(before, after)) {
    fail(key + ' moved the ship from ' + JSON.stringify(before) + ' to ' + JSON.stringify(after));
  }
}

// Holds the left button on the middle of the picture until play shows (leaving the
// title; the press also asks for the pointer lock) within playMs, lets go once
// `locked` holds in the page, then moves the mouse 150 pixels left over a second:
// the ship must have gone more than 40 pixels left. `what` names the way in a failure.
async function steerLeftByMouse(s, locked, what, playMs) {
  const box = await (await s.page.$('#screen')).boundingBox();
  const cx = box.x + box.width / 2;
  const cy = box.y + box.height / 2;
  await s.page.mouse.move(cx, cy);
  await s.page.mouse.down();
  await s.waitForCanvas(isPlayFrame, 'a play frame', playMs);
  await s.page.mouse.up();
  await s.page.waitForFunction(locked, { timeout: 5000 });
  const before = await s.ship();
  for (let i = 1; i <= 25; i++) {
    await s.page.mouse.move(cx - 6 * i, cy);
    await sleep(40);
  }
  await sleep(120);
  const after = await s.ship();
  if (!before || !after || !(after.x < before.x - 40)) {
    fail(what + ' moved the ship from ' + JSON.stringify(before) + ' to ' + JSON.stringify(after));
  }
}

// The page shows every line the game printed: each of `lines` must be one of them.
async function failingPicture(s, lines) {
  await s.waitForState('failed');
  const shown = await s.page.$eval('#message', (e) => e.textContent);
  for (const line of lines) {
    if (!shown.split('\n').includes(line)) fail('the page says "' + shown + '", without "' + line + '"');
  }
  if (!(await s.page.$eval('#message', (e) => e.offsetParent !== null))) fail('the message is hidden');
}

// Every text the page's live regions (what a screen reader announces) take, in
// window.announced (run in the page before its scripts).
function noteAnnouncements() {
  window.announced = [];
  let last = null;
  new MutationObserver(() => {
    const text = [...document.querySelectorAll('[role="status"], [role="alert"], [aria-live]')]
      .map((e) => e.textContent).join(' | ');
    if (text !== last) window.announced.push(text);
    last = text;
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}

// The download's progress announced at most every ANNOUNCED_STEP per cent, each
// step once.
const ANNOUNCED_STEP = 25;
function expectAnnouncements(announced, what) {
  const progress = announced.filter((a) => /%/.test(a));
  const steps = progress.map((a) => /^Loading… (\d+) %$/.exec(a));
  if (steps.some((m) => !m || Number(m[1]) % ANNOUNCED_STEP !== 0) || progress.length > 100 / ANNOUNCED_STEP + 1 ||
    new Set(progress).size !== progress.length) {
    fail(what + ': the live region announced ' + JSON.stringify(announced));
  }
}

// The first load's goals: what is asked for until the title shows.
const FIRST_LOAD_REQUESTS = 4;
const FIRST_LOAD_BYTES = 135000;

// The watch for the title's first frame, run in the page before its scripts: at each
// animation frame, the canvas's middle pixel copied onto a canvas of the watch's own
// (a context on the game's canvas would decide which path the page draws by), until
// it is no longer black. It never throws: an error here would be the page's.
function watchForTitle() {
  let copy = null;
  const watch = () => {
    try {
      const c = document.getElementById('screen');
      if (c && document.body.dataset.state === 'running') {
        if (!copy) copy = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
        copy.clearRect(0, 0, 1, 1);
        copy.drawImage(c, 320, 240, 1, 1, 0, 0, 1, 1);
        const p = copy.getImageData(0, 0, 1, 1).data;
        if (p[0] || p[1] || p[2]) {
          window.titleShownAt = performance.timeOrigin + performance.now();
          return;
        }
      }
    } catch (e) {
      window.titleWatchError = String(e);
      return;
    }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
}

// Loads the site from a fresh profile over an emulated network (one of puppeteer's
// PredefinedNetworkConditions) from Python's plain server. What was asked for until
// the title showed must be at most FIRST_LOAD_REQUESTS requests and FIRST_LOAD_BYTES
// bytes, and the title must show within titleMs; the service worker, registered
// only after that, takes the pack from the page and fetches only the rest.
async function firstLoad(s, network, titleMs) {
  const server = await plainServer(s.site);
  const context = await s.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => s.consoleErrors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') s.consoleErrors.push(m.text()); });
    await page.emulateNetworkConditions(PredefinedNetworkConditions[network]);
    await page.evaluateOnNewDocument(noteAnnouncements);
    await page.evaluateOnNewDocument(watchForTitle);
    const started = Date.now();
    page.goto(server.url, { waitUntil: 'domcontentloaded', timeout: 0 }).catch(() => {});
    await page.waitForFunction(() => window.titleShownAt || window.titleWatchError,
      { timeout: 4 * titleMs, polling: 100 });
    const [shownAt, watchError] = await page.evaluate(() => [window.titleShownAt, window.titleWatchError]);
    if (watchError) fail('the watch for the title failed: ' + watchError);
    const ms = shownAt - started;
    const before = server.requests(shownAt);
    const bytes = before.reduce((n, r) => n + r.bytes, 0);
    const { page: ownPage, url } = s;
    s.page = page;
    s.url = server.url;
    await s.title();
    await s.keptForOffline();
    s.page = ownPage;
    s.url = url;
    await sleep(500);
    const all = server.requests();
    const allBytes = all.reduce((n, r) => n + r.bytes, 0);
    console.log(network + ': the title after ' + Math.round(ms) + ' ms; until then ' + before.length +
      ' requests, ' + bytes + ' bytes (' + before.map((r) => r.path).join(' ') + '); with the service ' +
      'worker\'s copy ' + all.length + ' requests, ' + allBytes + ' bytes (' + all.map((r) => r.path).join(' ') + ')');
    expectAnnouncements(await page.evaluate(() => window.announced), network);
    if (ms > titleMs) fail('on ' + network + ' the title took ' + Math.round(ms) + ' ms, over ' + titleMs);
    if (before.length > FIRST_LOAD_REQUESTS) {
      fail('the first load made ' + before.length + ' requests, over ' + FIRST_LOAD_REQUESTS);
    }
    if (bytes > FIRST_LOAD_BYTES) fail('the first load took ' + bytes + ' bytes, over ' + FIRST_LOAD_BYTES);
    if (before.some((r) => r.path === '/sw.js')) fail('the service worker was part of the first load');
    const packs = all.filter((r) => /^\/quarvix\.pack/.test(r.path)).length;
    if (packs !== 1) fail('the pack was downloaded ' + packs + ' times in the first visit');
    await s.expectNoConsoleErrors();
  } finally {
    await context.close();
    server.stop();
  }
}

// ---- phones, tablets, pads and the end of a run ----

// The number the head-up display shows from column x0 on, read by the digit sheet's
// rules: the glyph of digit d is the sheet's columns 5d to 5d + width / 10 - 1, its
// magenta transparent; characters 5 pixels apart, top edge on row 5. Null when no
// digit stands at x0. Of two glyphs that both fit, the one with more pixels is it.
function hudNumber(c, nums, x0) {
  const cell = Math.floor(nums.w / 10);
  let text = '';
  for (let i = 0; x0 + 5 * i + cell <= W; i++) {
    let best = -1;
    let bestPixels = 0;
    for (let d = 0; d < 10; d++) {
      let pixels = 0;
      let fits = true;
      for (let v = 0; v < nums.h && fits; v++) {
        for (let u = 0; u < cell; u++) {
          const p = nums.pixels[v * nums.w + 5 * d + u];
          if (p[0] === 255 && p[1] === 0 && p[2] === 255) continue;
          const q = c[(5 + v) * W + x0 + 5 * i + u];
          if (q[0] !== p[0] || q[1] !== p[1] || q[2] !== p[2]) { fits = false; break; }
          pixels++;
        }
      }
      if (fits && pixels > bestPixels) { best = d; bestPixels = pixels; }
    }
    if (best < 0) break;
    text += best;
  }
  return text === '' ? null : Number(text);
}

// A site's picture, decoded once for each pack the site has held (a case may write
// another pack into its copy of the site): the canvas is read against it many times.
const decoded = new Map();
function decodedPicture(site, name) {
  const pack = crypto.createHash('sha256').update(fs.readFileSync(path.join(site, 'quarvix.pack'))).digest('hex');
  const key = pack + '\0' + name;
  if (!decoded.has(key)) decoded.set(key, decodeBmp(sitePicture(site, name)));
  return decoded.get(key);
}

// The score on the display: its number starts 50 pixels from the right edge.
function hudScore(s, c) {
  return hudNumber(c, decodedPicture(s.site, 'nums.bmp'), W - 50);
}

async function endText(s) {
  return s.page.$eval('#message', (e) => e.textContent);
}

// The page of a run that has ended says how, with the score of its last frame.
async function expectEndText(s, words) {
  const score = hudScore(s, await s.canvas());
  if (score === null) fail('no score on the last frame');
  const text = await endText(s);
  if (text !== words + ' Score ' + score + '.') fail('the end says "' + text + '"; the HUD showed ' + score);
  return score;
}

// Fires (space held) until the HUD shows points; a bullet as wide as the display
// (wideBullet) hits whatever falls.
async function scoreSome(s) {
  await s.page.keyboard.down(SPACE);
  await s.waitForCanvas((c) => hudScore(s, c) > 0, 'points on the HUD', 30000);
  await s.page.keyboard.up(SPACE);
}

const wideBullet = () => plainBmp(600, 6, 0xff);

async function emulate(s, device) {
  if (!KnownDevices[device]) fail('puppeteer knows no device "' + device + '"');
  await s.page.emulate(KnownDevices[device]);
  await s.page.goto(s.url);
}

// Where the page's parts stand, and what a finger finds on a grid over the screen.
function measureLayout(s) {
  return s.page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height, right: r.right, bottom: r.bottom };
    };
    const shown = (e) => e.getClientRects().length > 0;
    const bar = document.getElementById('bar');
    const parts = [...bar.querySelectorAll('button, p, a, small')].filter(shown).map((e) => {
      const b = box(e);
      b.id = e.id || e.textContent;
      b.target = e.tagName === 'BUTTON' || e.tagName === 'A';
      b.lines = e.tagName === 'P' ? Math.round(b.h / parseFloat(getComputedStyle(e).lineHeight)) : 0;
      return b;
    });
    const found = {};
    for (let i = 0; i < 24; i++) {
      for (let j = 0; j < 24; j++) {
        const e = document.elementFromPoint((i + 0.5) * innerWidth / 24, (j + 0.5) * innerHeight / 24);
        const area = e && e.closest('#stage, #pad, #bar');
        const name = area ? area.id : String(e && (e.id || e.tagName));
        found[name] = (found[name] || 0) + 1;
      }
    }
    return { vw: innerWidth, vh: innerHeight, canvas: box(document.getElementById('screen')), bar: box(bar),
      overflows: bar.scrollWidth > bar.clientWidth + 1 || bar.scrollHeight > bar.clientHeight + 1, parts, found };
  });
}

// The least share of the window's width or height that the picture spans, and the
// folds of the bar (quarvix.css): in landscape the small print goes below
// LICENCE_FROM pixels of height, the help below HELP_FROM, and the bar below
// BAR_FROM.height or BAR_FROM.width; in portrait the bar below PORTRAIT_BAR_FROM high.
const PICTURE_SPAN = 0.8;
const LICENCE_FROM = 600;
const HELP_FROM = 420;
const BAR_FROM = { width: 420, height: 300 };
const PORTRAIT_BAR_FROM = 480;
const SMALLEST_TARGET = 24;  // CSS pixels of every button and link, WCAG 2.2's least
const FINGER_TARGET = 44;    // Apple's and Google's smallest touch target

// The layout of the page, by its rules: the picture 4:3 and spanning at least
// PICTURE_SPAN of the width or the height; portrait (at most 4:5 wide) fills the
// width at the top; landscape fills the height (that left by the bar when the bar
// stands below the picture), the bar beside the picture only on a touch screen;
// every part of the bar inside the screen, and none where it folds away; every
// point of the screen the picture and the black around it, the bar or the pad. On a
// touch screen, large buttons, one line of touch help and no keyboard help;
// elsewhere the keyboard help, where the help has room.
async function expectLayout(s, device, touch) {
  const l = await measureLayout(s);
  const c = l.canvas;
  const near = (a, b) => Math.abs(a - b) <= 1;
  const what = device + ': ';
  const share = (c.w * c.h) / (l.vw * l.vh);
  console.log(what + 'picture ' + c.w.toFixed(0) + ' x ' + c.h.toFixed(0) + ' of ' + l.vw + ' x ' + l.vh +
    ', ' + (100 * share).toFixed(0) + ' % of the screen; bar ' + l.bar.w.toFixed(0) + ' x ' + l.bar.h.toFixed(0));
  if (!near(c.w * 3, c.h * 4)) fail(what + 'the picture is not 4:3');
  if (c.w < PICTURE_SPAN * l.vw - 0.5 && c.h < PICTURE_SPAN * l.vh - 0.5) {
    fail(what + 'the picture spans ' + (c.w / l.vw).toFixed(2) + ' of the width and ' + (c.h / l.vh).toFixed(2) +
      ' of the height');
  }
  const portrait = l.vw / l.vh <= 0.8;
  const barShown = portrait ? l.vh >= PORTRAIT_BAR_FROM : l.vh >= BAR_FROM.height && l.vw >= BAR_FROM.width;
  const helpShown = barShown && (portrait || l.vh >= HELP_FROM);
  if (portrait) {
    if (!near(c.x, 0) || !near(c.y, 0) || !near(c.w, l.vw)) fail(what + 'the picture does not fill the width at the top');
    if (!near(share, 0.75 * l.vw / l.vh)) fail(what + 'the picture takes ' + share + ' of the screen');
    if (barShown && (!(l.found.pad > 0) || !(l.bar.y >= c.bottom - 1))) fail(what + 'no pad under the picture and the bar');
  } else {
    // As large as the room beside or above the bar lets it be.
    const beside = barShown && l.bar.x >= c.right - 1;
    if (beside && !touch) fail(what + 'a window with a mouse has the bar beside the picture, as a phone on its side');
    if (!touch && l.found.pad) fail(what + 'a window with a mouse in landscape has a touch pad');
    const height = Math.min(beside ? l.vh : l.vh - l.bar.h, (beside ? l.bar.x : l.vw) * 3 / 4);
    if (!near(c.h, height) || c.y < -0.5 || c.bottom > l.vh + 0.5 || c.right > l.vw + 0.5) {
      fail(what + 'the picture is ' + c.h + ' high, not the ' + height + ' it has');
    }
  }
  if (l.overflows) fail(what + 'the bar overflows');
  for (const p of l.parts) {
    if (p.x < -0.5 || p.y < -0.5 || p.right > l.vw + 0.5 || p.bottom > l.vh + 0.5) {
      fail(what + '#' + p.id + ' is not inside the screen: ' + JSON.stringify(p));
    }
    if (p.target && (p.w < SMALLEST_TARGET || p.h < SMALLEST_TARGET)) fail(what + p.id + ' is ' + p.w + ' x ' + p.h);
  }
  const ids = l.parts.map((p) => p.id);
  if (!barShown) {
    if (ids.length) fail(what + 'no room for the bar, yet it shows ' + ids.join(' '));
    return;
  }
  for (const id of ['fire', 'snap', 'quit', 'fullscreen']) {
    const b = l.parts.find((p) => p.id === id);
    if (!b) fail(what + 'no #' + id + ' button in the bar');
    if (touch && (b.w < FINGER_TARGET || b.h < FINGER_TARGET)) {
      fail(what + '#' + id + ' is ' + b.w + ' x ' + b.h + ', too small for a finger');
    }
  }
  if (ids.includes('licence') !== (portrait || l.vh >= LICENCE_FROM)) fail(what + 'the small print: ' + ids.join(' '));
  if (touch) {
    const help = l.parts.find((p) => p.id === 'touch-help');
    if (helpShown && (!help || (help.lines !== 1 && portrait))) fail(what + 'no one line of touch help under the buttons');
    if (ids.includes('controls')) fail(what + 'the bar speaks of keys and a mouse on a touch screen');
  } else if (ids.includes('controls') !== helpShown || ids.includes('touch-help')) {
    fail(what + 'the bar speaks of keys and the mouse where it should not, or of touch: ' + ids.join(' '));
  }
  const strays = Object.keys(l.found).filter((k) => !['stage', 'pad', 'bar'].includes(k));
  if (strays.length) fail(what + 'a finger there finds ' + strays.join(', ') + ', not the picture, the bar or the pad');
}

async function centreOf(s, selector) {
  const box = await (await s.page.$(selector)).boundingBox();
  if (!box) fail(selector + ' is not shown');
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function tap(s, selector) {
  const p = await centreOf(s, selector);
  await s.page.touchscreen.tap(p.x, p.y);
}

function findBullet(s, c) {
  return findPicture(c, decodedPicture(s.site, 'bullet1.bmp'), 0);
}

// A phone's whole round: the layout, a tap on Fire / Start, a finger dragged on the
// pad (or on the picture) steering and holding fire, the Screenshot, Quit and Full
// screen buttons.
async function phoneRound(s, device) {
  await s.page.evaluateOnNewDocument(noteOrientationLocks);
  await emulate(s, device);
  await s.title();
  await expectLayout(s, device, true);
  await tap(s, '#fire');
  await s.waitForCanvas(isPlayFrame, 'a play frame after a tap on Fire / Start', 5000);
  const l = await measureLayout(s);
  // In portrait the pad below the bar; in landscape the picture itself.
  const from = l.vh > l.vw ? { x: l.vw * 0.75, y: (l.bar.bottom + l.vh) / 2 }
    : { x: l.canvas.x + l.canvas.w * 0.75, y: l.canvas.y + l.canvas.h / 2 };
  const before = await s.ship();
  if (!before) fail('no ship on the display');
  const finger = await s.page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 25; i++) {
    await finger.move(from.x - 4 * i, from.y);
    await sleep(40);
  }
  await s.waitForCanvas((c) => findBullet(s, c) !== null, 'a bullet while the finger rests', 3000);
  await finger.end();
  await sleep(120);
  const after = await s.ship();
  if (!after || !(after.x < before.x - 40) || after.y !== before.y) {
    fail('a finger dragged left moved the ship from ' + JSON.stringify(before) + ' to ' + JSON.stringify(after));
  }
  await tap(s, '#snap');
  const [file] = await s.waitForDownload(1);
  const shot = decodeBmp(fs.readFileSync(file));
  if (shot.w !== W || shot.h !== H || !isPlayFrame(shot.pixels)) fail('the Screenshot button saved no play frame');
  await tap(s, '#quit');
  await s.waitForState('ended', 5000);
  await expectEndText(s, 'You quit.');
  await tap(s, '#again');
  await s.title();
  // Fingers see no keyboard's focus ring.
  const ring = await s.page.evaluate(() => [document.activeElement.id, getComputedStyle(document.activeElement).outlineStyle]);
  if (ring[1] !== 'none') fail('after taps the focus ring shows on #' + ring[0]);
  // Full screen on a phone also asks to turn it on its side.
  await tap(s, '#fullscreen');
  await s.page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  await s.page.waitForFunction(() => window.orientationsAsked.length > 0, { timeout: 5000 });
  const asked = await s.page.evaluate(() => window.orientationsAsked);
  if (asked.join() !== 'landscape') fail('Full screen asked for the orientations ' + JSON.stringify(asked));
  await s.expectNoConsoleErrors();
}

// Notes every orientation the page asks for, in window.orientationsAsked, and lets
// the browser answer as it would.
function noteOrientationLocks() {
  window.orientationsAsked = [];
  const lock = screen.orientation.lock.bind(screen.orientation);
  screen.orientation.lock = (o) => {
    window.orientationsAsked.push(o);
    return lock(o);
  };
}

// The stand-in pad of the Gamepad test: navigator.getGamepads answers with it once
// window.testPadPlugged is set. Buttons and axes as the standard mapping has them.
function stubGamepads() {
  const button = () => ({ pressed: false, touched: false, value: 0 });
  window.testPad = { id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button) };
  window.testPadPlugged = false;
  navigator.getGamepads = () => [window.testPadPlugged ? window.testPad : null, null, null, null];
}

async function padButton(s, index, pressed) {
  await s.page.evaluate((i, on) => {
    window.testPad.buttons[i].pressed = on;
    window.testPad.buttons[i].value = on ? 1 : 0;
  }, index, pressed);
}

async function padStick(s, x, y) {
  await s.page.evaluate((ax, ay) => { window.testPad.axes[0] = ax; window.testPad.axes[1] = ay; }, x, y);
}

// Steers for 600 ms by whatever `press` and `release` do; `expect` judges the move.
async function steerBy(s, what, press, release, expect) {
  const before = await s.ship();
  if (!before) fail('no ship on the display');
  await press();
  await sleep(600);
  await release();
  await sleep(120);
  const after = await s.ship();
  if (!after || !expect(before, after)) {
    fail(what + ' moved the ship from ' + JSON.stringify(before) + ' to ' + JSON.stringify(after));
  }
}

// A stand-in for a browser that refuses the pointer lock, in the three ways
// browsers do: a rejected promise, an exception, or nothing but pointerlockerror.
function refusePointerLock() {
  Element.prototype.requestPointerLock = function () {
    window.lockRequests = (window.lockRequests || 0) + 1;
    setTimeout(() => document.dispatchEvent(new Event('pointerlockerror')), 0);
    if (location.search === '?promise') return Promise.reject(new DOMException('refused', 'NotAllowedError'));
    if (location.search === '?exception') throw new DOMException('refused', 'NotAllowedError');
    return undefined;
  };
}

// Every timer of the page 3 to 7 ms later than asked, in a fixed sequence (run in
// the page before its scripts).
function lateTimers() {
  const setTimer = window.setTimeout;
  let seed = 1;
  window.setTimeout = (f, ms, ...rest) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return setTimer(f, (Number(ms) || 0) + 3 + (seed % 401) / 100, ...rest);
  };
}

// This file's own cases; `cases` gathers every file's (gatherCases).
const cases = {};
const ownCases = {
  async title_and_start(s) {
    await s.startPlay();
    await s.expectNoConsoleErrors();
  },

  async steer_by_keys(s) {
    await s.startPlay();
    await steer(s, 'ArrowLeft', (a, b) => b.x < a.x - 40 && b.y === a.y);
    await steer(s, 'ArrowUp', (a, b) => b.y < a.y - 40 && b.x === a.x);
    await steer(s, 'ArrowRight', (a, b) => b.x > a.x + 40 && b.y === a.y);
    await s.expectNoConsoleErrors();
  },

  async steer_by_mouse(s) {
    await s.title();
    // A click locks the pointer; held, the left button also leaves the title.
    await steerLeftByMouse(s, () => document.pointerLockElement === document.getElementById('screen'),
      'locked mouse motion');
    await s.expectNoConsoleErrors();
  },

  async keeps_answering(s) {
    await s.startPlay();
    await s.page.evaluate(() => { window.framesBefore = quarvixRun.quarvixFrames; });
    const start = Date.now();
    let slowest = 0;
    while (Date.now() - start < 3000) {
      const t = Date.now();
      await s.page.evaluate(() => document.title);
      slowest = Math.max(slowest, Date.now() - t);
      await sleep(50);
    }
    const paints = await s.page.evaluate(() => quarvixRun.quarvixFrames - window.framesBefore);
    const perSecond = paints / ((Date.now() - start) / 1000);
    console.log('frames a second: ' + perSecond.toFixed(1) + ', slowest answer: ' + slowest + ' ms');
    if (perSecond < 20 || perSecond > 26) fail('the page shows ' + perSecond + ' frames a second');
    if (slowest > 500) fail('the page took ' + slowest + ' ms to answer');
    await s.expectNoConsoleErrors();
  },

  async screenshot_download(s) {
    const splash = await s.title();
    await s.page.evaluate(() => { window.notReloaded = true; });
    await s.page.keyboard.press('F5');
    const [first] = await s.waitForDownload(1);
    const shot = decodeBmp(fs.readFileSync(first));
    if (shot.w !== W || shot.h !== H || differing(shot.pixels, splash) !== 0) {
      fail('the screenshot of the title is not the title');
    }
    await s.startPlay();
    await s.page.keyboard.press('F5');
    // Browsers may hold back a second download that no click asked for; the page's
    // link to the newest screenshot is there for that.
    await s.page.waitForFunction(() => document.body.dataset.screenshots === '2', { timeout: 5000 });
    if (s.downloaded().length < 2) {
      await s.page.click('#shot');
    }
    const files = await s.waitForDownload(2);
    const second = decodeBmp(fs.readFileSync(files.find((f) => f !== first)));
    if (!isPlayFrame(second.pixels)) fail('the screenshot in play shows no play frame');
    if (!(await s.page.evaluate(() => window.notReloaded === true))) fail('F5 reloaded the page');
    await s.expectNoConsoleErrors();
  },

  async escape_and_play_again(s) {
    await s.startPlay();
    await s.page.keyboard.press('Escape');
    await s.waitForState('ended', 5000);
    const kept = await s.canvas();
    if (!isPlayFrame(kept)) fail('the last frame is not kept');
    await sleep(300);
    if (differing(await s.canvas(), kept) !== 0) fail('the canvas changed after the end');
    await s.page.evaluate(() => { window.notReloaded = true; });
    await s.page.click('#again');
    await s.startPlay();
    if (!(await s.page.evaluate(() => window.notReloaded === true))) fail('"Play again" reloaded the page');
    await s.expectNoConsoleErrors();
  },

  async game_over(s) {
    // A ship 600 pixels wide, steered to the left edge, is touched by nearly every
    // enemy once it stops firing its bullets as wide as itself.
    s.site = siteWith(s.site, s.scratch, { 'ship.bmp': plainBmp(600, 29, 0xff), 'bullet1.bmp': wideBullet() });
    await s.page.goto(s.url);
    await s.startPlay();
    await s.page.keyboard.down('ArrowLeft');
    await scoreSome(s);
    await s.waitForState('ended', 60000);
    await s.page.keyboard.up('ArrowLeft');
    if (!(await s.page.$eval('#again', (e) => !e.hidden))) fail('no way to play again');
    const score = await expectEndText(s, 'Game over.');
    console.log('game over with ' + score + ' points');
    await s.expectNoConsoleErrors();
  },

  // After one visit the page loads and plays with no network at all, and the kept
  // copy stays the only thing kept.
  async offline_reload(s) {
    await s.title();
    const kept = await s.keptForOffline();
    await s.goOffline();
    await s.page.reload();
    await s.startPlay();
    if (await s.keptForOffline() !== kept) fail('the offline visit changed what is kept');
    await s.expectNoConsoleErrors();
  },

  // "Play again" fetches nothing: the network may be gone since the first run.
  async play_again_offline(s) {
    await s.startPlay();
    await s.goOffline();
    await s.page.keyboard.press('Escape');
    await s.waitForState('ended', 5000);
    await s.page.click('#again');
    await s.startPlay();
    await s.expectNoConsoleErrors();
  },

  // A new version of the site, here a title of one colour, is what the next visit
  // shows, and then the only version kept: also offline, the new title.
  async new_version(s) {
    const splash = sitePicture(s.site, 'splash.bmp');
    await s.title();
    const first = await s.keptForOffline();
    s.site = siteWith(s.site, s.scratch, { 'splash.bmp': plainBmp(640, 480, 0x1c) }, 'site-2');
    if (Buffer.compare(sitePicture(s.site, 'splash.bmp'), splash) === 0) fail('the new title is the old one');
    await s.page.goto(s.url);
    const pack = () => s.page.evaluate(() => document.querySelector('link[rel="preload"]').getAttribute('href'));
    const wanted = /href="([^"]+)"\s+as="fetch"/.exec(fs.readFileSync(path.join(s.site, 'index.html'), 'utf8'))[1];
    if (await pack() !== wanted) fail('the next visit showed the old page, with ' + await pack());
    await s.title();
    await s.keptForOffline(first);
    await s.goOffline();
    await s.page.reload();
    await s.title();
    await s.expectNoConsoleErrors();
  },

  // Each run is a fresh instance of the game; an ended one, its heap with it, is let
  // go, so that many runs in one visit take no more memory than one.
  async play_again_frees_the_last_run(s) {
    await s.title();
    await s.page.evaluate(() => {
      window.firstRun = new WeakRef(quarvixRun);
      window.firstHeap = new WeakRef(quarvixRun.HEAPU8.buffer);
    });
    for (let run = 2; run <= 3; run++) {
      await s.page.keyboard.press('Escape');
      await s.waitForState('ended', 5000);
      await s.page.click('#again');
      await s.title();
    }
    const cdp = await s.page.createCDPSession();
    let left = null;
    for (let i = 0; i < 10 && left !== 'gone'; i++) {
      await cdp.send('HeapProfiler.collectGarbage');
      await sleep(100);
      left = await s.page.evaluate(() => (firstRun.deref() || firstHeap.deref() ? 'kept' : 'gone'));
    }
    if (left !== 'gone') fail('the first run\'s instance or heap is still alive after two more runs');
    await s.expectNoConsoleErrors();
  },

  // A site without its pack says so on the page, and "Play again" asks again.
  async pack_missing(s) {
    const original = s.site;
    const copy = path.join(s.scratch, 'site');
    fs.cpSync(original, copy, { recursive: true });
    fs.rmSync(path.join(copy, 'quarvix.pack'));
    s.site = copy;
    await s.page.goto(s.url);
    await s.waitForState('failed');
    const said = await s.page.$eval('#message', (e) => e.textContent);
    if (!/^The game could not load: quarvix\.pack\?v=\w+: 404/.test(said)) fail('the page says "' + said + '"');
    fs.copyFileSync(path.join(original, 'quarvix.pack'), path.join(copy, 'quarvix.pack'));
    await s.page.click('#again');
    await s.title();
  },

  // Chromium finds the page installable, and the manifest says what a player's
  // device needs: the name, full screen on its side, a theme colour (the page's
  // too), and the icon in 192 and 512 pixels, each a picture of that size that
  // shows something.
  async installable(s) {
    await s.title();
    await s.keptForOffline();
    const cdp = await s.page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) fail('not installable: ' + JSON.stringify(installabilityErrors));
    const { errors } = await cdp.send('Page.getAppManifest');
    if (errors.length) fail('the manifest has errors: ' + JSON.stringify(errors));
    const found = await s.page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const manifest = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of manifest.icons) {
        const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
        const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        c.drawImage(bitmap, 0, 0);
        const alpha = c.getImageData(0, 0, bitmap.width, bitmap.height).data.filter((v, i) => i % 4 === 3 && v > 0);
        icons.push({ sizes: icon.sizes, type: icon.type, w: bitmap.width, h: bitmap.height, shown: alpha.length });
      }
      return { manifest, icons, theme: document.querySelector('meta[name="theme-color"]').content };
    });
    const m = found.manifest;
    if (m.name !== 'Quarvix' || m.display !== 'fullscreen' || m.orientation !== 'landscape') {
      fail('the manifest says ' + JSON.stringify({ name: m.name, display: m.display, orientation: m.orientation }));
    }
    if (!m.theme_color || m.theme_color !== found.theme) fail('theme colours ' + m.theme_color + ' and ' + found.theme);
    for (const size of [192, 512]) {
      const icon = found.icons.find((i) => i.sizes === size + 'x' + size);
      if (!icon || icon.type !== 'image/png' || icon.w !== size || icon.h !== size || icon.shown === 0) {
        fail('no good ' + size + ' px icon: ' + JSON.stringify(found.icons));
      }
    }
    await s.expectNoConsoleErrors();
  },

  async first_load_fast_3g(s) {
    await firstLoad(s, 'Fast 3G', 3000);
  },

  async first_load_slow_3g(s) {
    await firstLoad(s, 'Slow 3G', 10000);
  },

  async missing_picture(s) {
    s.site = siteWith(s.site, s.scratch, { 'enemy.bmp': null });
    await s.page.goto(s.url);
    await s.title();
    await s.page.keyboard.down(SPACE);
    await failingPicture(s, ["Can't load enemy image!"]);
  },

  async refused_picture(s) {
    // Two planes: the shared header check refuses it and says why on stderr, then the
    // game prints its message, as on the desktop.
    const nums = Buffer.from(sitePicture(s.site, 'nums.bmp'));
    nums.writeUInt16LE(2, 26);
    s.site = siteWith(s.site, s.scratch, { 'nums.bmp': nums });
    await s.page.goto(s.url);
    await s.title();
    await s.page.keyboard.down(SPACE);
    await failingPicture(s, ['images/nums.bmp: damaged BMP header (colour planes other than 1); save it again',
      "Can't load number image!"]);
  },
  async phone_portrait(s) {
    await phoneRound(s, 'Pixel 5');
  },

  async phone_landscape(s) {
    await phoneRound(s, 'Pixel 5 landscape');
  },

  // The layout alone on the phones and the tablet people try first, both ways up.
  async device_layouts(s) {
    for (const device of ['Pixel 5', 'Pixel 5 landscape', 'iPhone 13', 'iPhone 13 landscape', 'iPhone SE',
      'iPhone SE landscape', 'iPad Mini', 'iPad Mini landscape']) {
      await emulate(s, device);
      await s.waitForState('running');
      await expectLayout(s, device, true);
    }
    await s.expectNoConsoleErrors();
  },

  // Windows of a desktop, from large ones down to 160 x 120 and a small one on either
  // side: the bar always wraps inside them, or folds away; and a window made small in
  // play.
  async window_layouts(s) {
    for (const [width, height] of [[1024, 768], [1600, 800], [800, 600], [640, 480], [640, 360], [360, 640],
      [480, 480], [1280, 400], [480, 320], [320, 240], [200, 150], [160, 120], [240, 320]]) {
      await s.page.setViewport({ width, height });
      await s.page.goto(s.url);
      await s.waitForState('running');
      await expectLayout(s, width + ' x ' + height, false);
    }
    await s.page.setViewport({ width: 1024, height: 768 });
    await s.page.goto(s.url);
    await s.startPlay();
    await s.page.setViewport({ width: 300, height: 200 });
    await expectLayout(s, '300 x 200 in play', false);
    if (await s.state() !== 'running') fail('the run ended when the window was made small');
    await s.expectNoConsoleErrors();
  },

  // A tap shorter than a pass still counts as held for one pass: 10 taps of 10 ms
  // (as the page saw them) on the title each start the game.
  async latched_tap(s) {
    await s.page.emulate(KnownDevices['Pixel 5']);
    const touch = await s.page.createCDPSession();
    const gaps = [];
    let left = 0;
    for (let tries = 0; gaps.length < 10 && tries < 30; tries++) {
      await s.page.goto(s.url);
      await s.title();
      await s.page.evaluate(() => {
        window.tapTimes = [];
        for (const type of ['touchstart', 'touchend']) {
          document.addEventListener(type, (e) => window.tapTimes.push(e.timeStamp), true);
        }
      });
      const p = await centreOf(s, '#screen');
      // The finger down and up sent together, not a round trip of the protocol apart:
      // on a busy machine each round trip alone can take longer than a pass.
      await Promise.all([
        touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] }),
        touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
      ]);
      const times = await s.page.evaluate(() => window.tapTimes);
      const gap = times.length === 2 ? times[1] - times[0] : Infinity;
      // A tap as long as a pass (40 ms) would be seen without the latch: not a try.
      if (gap >= 40) continue;
      gaps.push(gap);
      if (await s.waitForCanvas(isPlayFrame, 'a play frame', 3000).then(() => true, () => false)) left++;
    }
    console.log('taps of ' + gaps.map((g) => g.toFixed(1)).join(', ') + ' ms; ' + left + ' left the title');
    if (gaps.length < 10) fail('only ' + gaps.length + ' of 30 taps were shorter than a pass');
    if (left !== 10) fail(left + ' of 10 short taps left the title');
    await s.expectNoConsoleErrors();
  },

  async gamepad(s) {
    await s.page.evaluateOnNewDocument(stubGamepads);
    await s.page.goto(s.url);
    await s.title();
    const helpShown = () => s.page.$eval('#pad-help', (e) => e.getClientRects().length > 0);
    if (await helpShown()) fail('the bar speaks of a gamepad before one is connected');
    await s.page.evaluate(() => {
      window.testPadPlugged = true;
      window.dispatchEvent(new Event('gamepadconnected'));
    });
    await s.page.waitForFunction(() => document.getElementById('pad-help').getClientRects().length > 0,
      { timeout: 5000 });
    const l = await measureLayout(s);
    if (l.overflows || l.parts.some((p) => p.right > l.vw + 0.5 || p.bottom > l.vh + 0.5)) {
      fail('with the gamepad help the bar leaves the screen');
    }
    // The bottom face button leaves the title.
    await padButton(s, 0, true);
    await s.waitForCanvas(isPlayFrame, 'a play frame after the pad\'s bottom button', 5000);
    await padButton(s, 0, false);
    await steerBy(s, 'the d-pad\'s left', () => padButton(s, 14, true), () => padButton(s, 14, false),
      (a, b) => b.x < a.x - 40 && b.y === a.y);
    await steerBy(s, 'the stick leant up', () => padStick(s, 0, -0.9), () => padStick(s, 0, 0),
      (a, b) => b.y < a.y - 40 && b.x === a.x);
    await steerBy(s, 'the stick leant right', () => padStick(s, 0.9, 0), () => padStick(s, 0, 0),
      (a, b) => b.x > a.x + 40 && b.y === a.y);
    await steerBy(s, 'the stick at rest inside the dead zone', () => padStick(s, -0.2, 0.2), () => padStick(s, 0, 0),
      (a, b) => b.x === a.x && b.y === a.y);
    await padButton(s, 0, true);
    await s.waitForCanvas((c) => findBullet(s, c) !== null, 'a bullet while the bottom button is held', 3000);
    await padButton(s, 0, false);
    // Back / Select quits.
    await padButton(s, 8, true);
    await sleep(100);
    await padButton(s, 8, false);
    await s.waitForState('ended', 5000);
    await expectEndText(s, 'You quit.');
    // The bottom button plays again, and that press does not also leave the new title.
    await padButton(s, 0, true);
    const splash = await s.title();
    await sleep(300);
    if (differing(await s.canvas(), splash) !== 0) fail('the press that played again also left the title');
    await padButton(s, 0, false);
    await sleep(100);  // a few polls of the pad see it let go
    await padButton(s, 0, true);
    await s.waitForCanvas(isPlayFrame, 'a play frame after a new press of the bottom button', 5000);
    await padButton(s, 0, false);
    await s.expectNoConsoleErrors();
  },

  // Escape on the title ends a run with no score; in play, with the score shown.
  async quit_text(s) {
    await s.title();
    await s.page.keyboard.press('Escape');
    await s.waitForState('ended', 5000);
    if (await endText(s) !== 'You quit.') fail('Escape on the title says "' + (await endText(s)) + '"');
    s.site = siteWith(s.site, s.scratch, { 'bullet1.bmp': wideBullet() });
    await s.page.goto(s.url);
    await s.startPlay();
    await scoreSome(s);
    await s.page.keyboard.press('Escape');
    await s.waitForState('ended', 5000);
    const score = await expectEndText(s, 'You quit.');
    console.log('quit with ' + score + ' points');
    await s.expectNoConsoleErrors();
  },

  // The browser's menu never opens over the game, on the picture, beside it or on
  // the pad, and the right button does not start the game.
  async right_click(s) {
    const splash = await s.title();
    await s.page.evaluate(() => {
      window.menus = [];
      window.addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
    });
    const box = await (await s.page.$('#screen')).boundingBox();
    await s.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: 'right' });
    await s.page.mouse.click(box.x / 2, box.y + box.height / 2, { button: 'right' });
    // In portrait, the pad too.
    await s.page.setViewport({ width: 480, height: 800 });
    const pad = await (await s.page.$('#pad')).boundingBox();
    await s.page.mouse.click(pad.x + pad.width / 2, pad.y + pad.height / 2, { button: 'right' });
    await s.page.waitForFunction(() => window.menus.length === 3, { timeout: 5000 });
    const menus = await s.page.evaluate(() => window.menus);
    if (menus.some((cancelled) => !cancelled)) fail('a right click opened the browser\'s menu: ' + JSON.stringify(menus));
    await sleep(300);
    if (differing(await s.canvas(), splash) !== 0) fail('the right button left the title');
    // On the bar's buttons the right button presses none of them: Fire / Start
    // leaves no title, Screenshot takes none, and Quit, in play, quits nothing.
    await s.page.setViewport({ width: 1024, height: 768 });
    await s.page.click('#fire', { button: 'right' });
    await s.page.click('#snap', { button: 'right' });
    await sleep(300);
    if (differing(await s.canvas(), splash) !== 0) fail('a right click on Fire / Start left the title');
    if (await s.page.evaluate(() => document.body.dataset.screenshots)) fail('a right click on Screenshot took one');
    // The browser gave the focus to the button; space is the game's on the picture.
    await s.page.focus('#screen');
    await s.startPlay();
    await s.page.click('#quit', { button: 'right' });
    await sleep(300);
    if (await s.state() !== 'running') fail('a right click on Quit ended the run');
    await s.expectNoConsoleErrors();
  },

  // Refused, the lock leaves the page quiet and the mouse steers by its plain motion.
  async refused_pointer_lock(s) {
    await s.page.evaluateOnNewDocument(refusePointerLock);
    for (const way of ['promise', 'exception', 'event']) {
      await s.page.goto(s.url + '?' + way);
      await s.title();
      await steerLeftByMouse(s, () => window.lockRequests > 0, way + ': unlocked mouse motion', 5000);
      if (await s.state() !== 'running') fail(way + ': the refusal ended the run');
      await s.expectNoConsoleErrors();
    }
  },

  // Enter and Space on the focused "Play again" start a new run, after Escape and
  // after game over: once the run has ended the keys are the browser's again.
  async play_again_by_keys_after_escape(s) {
    await s.startPlay();
    for (const key of ['Enter', 'Space']) {
      await s.page.keyboard.press('Escape');
      await s.waitForState('ended', 5000);
      await playAgainByKey(s, key);
      await s.startPlay();
    }
    await s.expectNoConsoleErrors();
  },

  async play_again_by_keys_after_game_over(s) {
    s.site = siteWith(s.site, s.scratch, { 'ship.bmp': plainBmp(600, 29, 0xff) });
    await s.page.goto(s.url);
    for (const key of ['Enter', 'Space']) {
      await s.startPlay();
      // Space held through the end, firing: its auto-repeats are still the game's, and
      // press nothing.
      await s.page.keyboard.down('Space');
      await s.page.keyboard.down('ArrowLeft');
      await s.waitForState('ended', 60000);
      await s.page.keyboard.up('ArrowLeft');
      await s.page.waitForFunction(() => document.activeElement === document.getElementById('again'),
        { timeout: 5000 });
      await s.page.keyboard.down('Space');  // an auto-repeat, as the key is down
      await s.page.keyboard.up('Space');
      await sleep(300);
      if (await s.state() !== 'ended') fail('space held through the end pressed "Play again"');
      await playAgainByKey(s, key);
    }
    await s.title();
    await s.expectNoConsoleErrors();
  },

  // While a run is on, the page keeps only the game's keys from the browser.
  async browser_keys_while_playing(s) {
    await s.startPlay();
    await s.page.evaluate(() => {
      window.cancelled = {};
      // Registered after the page's own handlers, so it sees what they decided.
      window.addEventListener('keydown', (e) => {
        window.cancelled[(e.ctrlKey ? 'Control+' : '') + (e.altKey ? 'Alt+' : '') + e.code] = e.defaultPrevented;
      });
    });
    const keys = [['ArrowLeft'], ['ArrowRight'], ['ArrowUp'], ['ArrowDown'], ['Space'],
      ['Control', 'KeyR'], ['Control', 'KeyF'], ['Control', 'Equal'], ['Alt', 'ArrowLeft'], ['Tab']];
    for (const combo of keys) {
      for (const k of combo) await s.page.keyboard.down(k);
      for (const k of [...combo].reverse()) await s.page.keyboard.up(k);
    }
    const cancelled = await s.page.evaluate(() => window.cancelled);
    const expected = { ArrowLeft: true, ArrowRight: true, ArrowUp: true, ArrowDown: true, Space: true,
      'Control+KeyR': false, 'Control+KeyF': false, 'Control+Equal': false, 'Alt+ArrowLeft': false, Tab: false };
    for (const [key, want] of Object.entries(expected)) {
      if (cancelled[key] !== want) {
        fail(key + (want ? ' reached the browser' : ' was kept from the browser') + ' while playing: ' +
          JSON.stringify(cancelled));
      }
    }
    // Tab did what the browser does with it: the focus left the canvas.
    if (await s.page.evaluate(() => document.activeElement === document.getElementById('screen'))) {
      fail('Tab left the focus on the canvas');
    }
    if (await s.state() !== 'running') fail('the run ended');
    await s.expectNoConsoleErrors();
  },

  // A click of 20 ms, shorter than a pass, leaves the title every time.
  async short_click_leaves_title(s) {
    let left = 0;
    for (let i = 0; i < 10; i++) {
      if (i > 0) await s.page.goto(s.url);
      await s.title();
      const box = await (await s.page.$('#screen')).boundingBox();
      await s.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await s.page.mouse.down();
      await sleep(20);
      await s.page.mouse.up();
      try {
        await s.waitForCanvas(isPlayFrame, 'a play frame', 2000);
        left++;
      } catch (e) {
        // counted below
      }
    }
    if (left !== 10) fail('a 20 ms click left the title ' + left + ' times of 10');
    await s.expectNoConsoleErrors();
  },

  // Over 10 s the page runs 25 passes a second, as the game's pass of 40 ms says:
  // within 0.5 of 25 as the browser's timers come, and within 0.2 with every timer
  // made 3 to 7 ms late (each pass's slot is fixed, so a late timer shortens the next
  // wait; timed from the late timer instead, the passes would come every 45 ms).
  async pass_rate(s) {
    for (const { late, bound } of [{ late: false, bound: 0.5 }, { late: true, bound: 0.2 }]) {
      if (late) {
        await s.page.evaluateOnNewDocument(lateTimers);
        await s.page.goto(s.url);
      }
      await s.startPlay();
      const times = await s.page.evaluate(() => new Promise((resolve) => {
        const seen = [];
        quarvixRun.onPassDone = () => seen.push(performance.now());
        setTimeout(() => {
          quarvixRun.onPassDone = null;
          resolve(seen);
        }, 10000);
      }));
      const rate = (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000);
      const what = late ? 'with timers 3 to 7 ms late' : 'with the browser\'s timers';
      console.log('passes a second ' + what + ', over ' + ((times[times.length - 1] - times[0]) / 1000).toFixed(1) +
        ' s: ' + rate.toFixed(2));
      if (Math.abs(rate - 25) > bound) fail('the page runs ' + rate.toFixed(2) + ' passes a second ' + what);
    }
    await s.expectNoConsoleErrors();
  },

  // Motion between two passes counts as its sum, x and y apart, and once: the ship
  // steps SHIP_STEP pixels in a direction whose summed motion reaches 2 pixels.
  async mouse_motion_sums(s) {
    await s.startPlay();
    // Each step: the motions given between two passes, and the ship's move at the
    // next pass. The ship starts at the bottom, in the middle.
    const steps = [
      { moves: [[0, -1], [0, -1]], expect: [0, -SHIP_STEP] },      // summed: 2 up
      { moves: [], expect: [0, 0] },                               // nothing new
      { moves: [[1, 0], [1, 0]], expect: [SHIP_STEP, 0] },         // summed: 2 right
      { moves: [], expect: [0, 0] },
      { moves: [[3, 0]], expect: [SHIP_STEP, 0] },                 // x alone moves no y
      { moves: [[0, -3]], expect: [0, -SHIP_STEP] },               // y alone moves no x
      { moves: [[-1, 0], [-1, 0], [-1, 0]], expect: [-SHIP_STEP, 0] },
      { moves: [[3, 0], [-3, 0]], expect: [0, 0] },                // summed: nothing
      { moves: [[1, 0]], expect: [0, 0] },                         // under the threshold
      { moves: [[-5, 1], [1, -2], [1, -1]], expect: [-SHIP_STEP, -SHIP_STEP] },
      { moves: [], expect: [0, 0] },
      // Fractions wait for the next read: 1.5 gives the game 1 (no step) and keeps
      // the half, which the next 1.5 makes 2 (a step); x and y alike.
      { moves: [[1.5, 0]], expect: [0, 0] },
      { moves: [[1.5, 0]], expect: [SHIP_STEP, 0] },
      { moves: [[0, -1.5]], expect: [0, 0] },
      { moves: [[0, -1.5]], expect: [0, -SHIP_STEP] },
    ];
    const seen = await s.page.evaluate((steps) => new Promise((resolve) => {
      const at = () => [quarvixRun._quarvixGameStatus(5), quarvixRun._quarvixGameStatus(6)];
      const log = [];
      let i = -1;
      // Runs at the end of each pass: notes where the ship is, then gives the motion
      // for the next pass.
      quarvixRun.onPassDone = () => {
        log.push(at());
        i++;
        if (i === steps.length) {
          quarvixRun.onPassDone = null;
          resolve(log);
          return;
        }
        for (const [x, y] of steps[i].moves) quarvixInput.move(x, y);
      };
    }), steps);
    for (let i = 0; i < steps.length; i++) {
      const moved = [seen[i + 1][0] - seen[i][0], seen[i + 1][1] - seen[i][1]];
      if (moved[0] !== steps[i].expect[0] || moved[1] !== steps[i].expect[1]) {
        fail('motion ' + JSON.stringify(steps[i].moves) + ' moved the ship by ' + JSON.stringify(moved) +
          ', not ' + JSON.stringify(steps[i].expect) + ' (ship at ' + JSON.stringify(seen) + ')');
      }
    }
    await s.expectNoConsoleErrors();
  },

  // A page hidden for 20 s, with the browser's own slowing of hidden pages, comes back
  // as it was: no pass ran, the same lives, score and enemies, and the game's clock
  // moved by less than a pass from the moment it was hidden to the moment it was shown
  // (read at those events, after the game's own listener: between passes, a busy
  // machine's late timers would add their lateness).
  async hidden_page_stops_time(s) {
    await s.close();
    await s.open({ throttled: true });
    await s.startPlay();
    await sleep(2000);
    // Every pass noted: lives, score, enemies in flight, the game's clock.
    await s.page.evaluate(() => {
      window.passLog = [];
      quarvixRun.onPassDone = () => {
        const st = (i) => quarvixRun._quarvixGameStatus(i);
        window.passLog.push({ lives: st(0), score: st(1), enemies: st(2), clock: st(3), hidden: document.hidden });
      };
      window.visibilityLog = [];
      document.addEventListener('visibilitychange', () => {
        window.visibilityLog.push({ hidden: document.hidden, clock: quarvixRun._quarvixGameStatus(3) });
      });
    });
    // Hidden right after a launch, so that the next launch, 16 passes on, and the
    // next enemy to leave the display, 13 or more on, come after the first pass back.
    await s.page.waitForFunction(() => {
      const l = window.passLog;
      return l.length >= 2 && l[l.length - 1].enemies > l[l.length - 2].enemies;
    }, { timeout: 10000 });
    const other = await s.browser.newPage();
    await other.bringToFront();
    await s.page.waitForFunction(() => document.hidden, { timeout: 5000 });
    const before = await s.page.evaluate(() => window.passLog.length);
    await sleep(20000);
    const during = await s.page.evaluate(() => window.passLog.length);
    await s.page.bringToFront();
    await other.close();
    await s.page.waitForFunction((n) => !document.hidden && window.passLog.length > n + 1, { timeout: 5000 }, during);
    const log = await s.page.evaluate(() => window.passLog);
    if (during !== before) fail((during - before) + ' passes ran while the page was hidden');
    const last = log[before - 1];
    const back = log[before];
    console.log('last pass before hiding: ' + JSON.stringify(last) + '; first pass back: ' + JSON.stringify(back));
    for (const what of ['lives', 'score', 'enemies']) {
      if (back[what] !== last[what]) fail(what + ' went from ' + last[what] + ' to ' + back[what]);
    }
    const changes = await s.page.evaluate(() => window.visibilityLog);
    console.log('the game\'s clock when hidden and when shown: ' + JSON.stringify(changes));
    if (changes.length !== 2 || !changes[0].hidden || changes[1].hidden) fail('not one hiding and one showing');
    const moved = changes[1].clock - changes[0].clock;
    if (!(moved < PASS_MS)) fail('the game\'s clock moved ' + moved.toFixed(1) + ' ms while hidden');
    await s.expectNoConsoleErrors();
  },
};

// The cases as page_cases.txt lists them: name -> { timeout } in seconds and the
// file that holds the case's code.
function listedCases() {
  const listed = {};
  for (const line of fs.readFileSync(path.join(__dirname, 'page_cases.txt'), 'utf8').split('\n')) {
    if (!/^[a-z]/.test(line)) continue;
    const [name, ...settings] = line.trim().split(/\s+/);
    const setting = (re) => settings.map((f) => re.exec(f)).find((m) => m);
    const timeout = setting(/^timeout=(\d+)$/);
    const file = setting(/^file=(\S+)$/);
    listed[name] = { timeout: timeout ? Number(timeout[1]) : 120, file: file ? file[1] : 'page_test.js' };
  }
  return listed;
}

// Every case's code, gathered from the files page_cases.txt names (each beside this
// one, exporting { cases }, and this file's own); a list of what disagrees with it:
// a case listed in a file that doesn't hold it, and a case whose code is not listed.
function gatherCases(listed) {
  const disagree = [];
  const files = new Set(Object.values(listed).map((c) => c.file));
  for (const file of files) {
    const own = file === 'page_test.js' ? ownCases : require('./' + file).cases;
    for (const name of Object.keys(own)) {
      if (!listed[name]) disagree.push(name + ' (in ' + file + ') is not listed');
      else if (listed[name].file !== file) disagree.push(name + ' is listed in ' + listed[name].file + ', not ' + file);
      else cases[name] = own[name];
    }
  }
  for (const [name, { file }] of Object.entries(listed)) {
    if (!cases[name] && !disagree.some((d) => d.startsWith(name + ' '))) disagree.push(name + ' is not in ' + file);
  }
  return disagree;
}

async function main() {
  const [name, site, scratch] = process.argv.slice(2);
  const listed = listedCases();
  const disagree = gatherCases(listed);
  if (disagree.length) {
    console.error('page_cases.txt and the cases\' code disagree: ' + disagree.join('; '));
    process.exit(2);
  }
  if (!cases[name] || !site || !scratch) {
    console.error('usage: node page_test.js CASE SITE SCRATCH; cases: ' + Object.keys(cases).join(' '));
    process.exit(2);
  }
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  const s = new Session(path.resolve(site), path.resolve(scratch));
  // The whole case has a bound of its own too, 20 s below ctest's, so that it fails
  // with its own message and closes its browser.
  const bound = Math.max(listed[name].timeout - 20, 10) * 1000;
  const timer = setTimeout(() => { console.error(name + ': timed out'); process.exit(1); }, bound);
  try {
    await s.open(cases[name].session || {});
    await cases[name](s);
    console.log(name + ': passed');
  } catch (e) {
    console.error(name + ': ' + (e && e.stack ? e.stack : e));
    process.exitCode = 1;
  } finally {
    clearTimeout(timer);
    await s.close().catch(() => {});
  }
}

module.exports = { SPACE, W, H, PASS_MS, decodeBmp, plainBmp, differing, fail, sleep, isPlayFrame, findPicture,
  sitePicture, siteWith, steer, steerLeftByMouse, hudNumber, hudScore, decodedPicture, scoreSome, wideBullet,
  endText, expectEndText, findBullet, emulate, centreOf, measureLayout };
if (require.main === module) main();
