// One browser per engine for the page tests that need no flags of their own: a
// CTest fixture starts it, each test opens a fresh context in it (its own cookies,
// storage, caches and service workers, as a fresh profile has), and another fixture
// ends it. A start of Chromium costs about 2 core-seconds and one of Firefox about
// 7; a context costs a fraction of that.
//   node shared_browser.js start chromium|firefox DIR   starts it, returns once it answers
//   node shared_browser.js stop DIR                     ends it
// Chromium takes any number of connections at once. Firefox's WebDriver BiDi takes
// one session at a time, so its tests take turns (a CTest resource lock), each in a
// session of its own.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

// A browser nobody has connected to for this long ends itself: a run of the tests
// that was stopped before its cleanup leaves no browser behind for long.
const IDLE_MS = 30 * 60 * 1000;
const START_MS = 60000;
const VIEWPORT = { width: 1024, height: 768 };

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

const files = (dir) => ({ endpoint: path.join(dir, 'endpoint'), engine: path.join(dir, 'engine'),
  pids: path.join(dir, 'pids'), log: path.join(dir, 'browser.log'), downloads: path.join(dir, 'downloads') });

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (e) {
    return false;
  }
}

// The browser's own process group goes too (puppeteer starts it detached), so that
// no renderer outlives it.
function killAll(pids, signal) {
  for (const pid of pids) {
    for (const target of [-pid, pid]) {
      try {
        process.kill(target, signal);
      } catch (e) {
        // already gone
      }
    }
  }
}

// Runs in the background: starts the browser, says where it answers, and holds it
// until stopped or idle.
async function keep(engine, dir) {
  const f = files(dir);
  let browser;
  let browserProcess;
  if (engine === 'chromium') {
    const { launchChromium } = require('./chromium');
    browser = await launchChromium(dir);
    browserProcess = browser.process();
  } else if (engine === 'firefox') {
    const { launchFirefox } = require('./firefox');
    fs.mkdirSync(f.downloads, { recursive: true });
    browser = await launchFirefox(f.downloads);
    browserProcess = browser.process();
  } else {
    throw new Error('no shared browser for ' + engine);
  }
  const endpoint = browser.wsEndpoint();
  // Firefox's one session is the tests' to take.
  if (engine === 'firefox') await browser.disconnect();
  const end = () => {
    killAll([browserProcess.pid], 'SIGKILL');
    process.exit(0);
  };
  process.on('SIGTERM', end);
  process.on('SIGINT', end);
  browserProcess.on('exit', () => process.exit(1));
  fs.writeFileSync(f.pids, process.pid + ' ' + browserProcess.pid + '\n');
  fs.writeFileSync(f.engine, engine + '\n');
  fs.writeFileSync(f.endpoint + '.new', endpoint);
  fs.renameSync(f.endpoint + '.new', f.endpoint);
  for (;;) {
    await sleep(10000);
    let used;
    try {
      used = fs.statSync(f.endpoint).mtimeMs;
    } catch (e) {
      end();
    }
    if (Date.now() - used > IDLE_MS) end();
  }
}

async function start(engine, dir) {
  await stop(dir);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const f = files(dir);
  const log = fs.openSync(f.log, 'w');
  const child = spawn(process.execPath, [__filename, 'keep', engine, dir],
    { detached: true, stdio: ['ignore', log, log] });
  child.unref();
  const until = Date.now() + START_MS;
  while (!fs.existsSync(f.endpoint)) {
    if (child.exitCode !== null || Date.now() > until) {
      console.error('the shared ' + engine + ' did not start:\n' + fs.readFileSync(f.log, 'utf8'));
      killAll([child.pid], 'SIGKILL');
      process.exit(1);
    }
    await sleep(100);
  }
  console.log('shared ' + engine + ' at ' + fs.readFileSync(f.endpoint, 'utf8'));
}

async function stop(dir) {
  const f = files(dir);
  let pids = [];
  try {
    pids = fs.readFileSync(f.pids, 'utf8').trim().split(/\s+/).map(Number).filter((p) => p > 0);
  } catch (e) {
    return;
  }
  fs.rmSync(f.endpoint, { force: true });
  killAll(pids.slice(0, 1), 'SIGTERM');
  const until = Date.now() + 10000;
  while (pids.some(alive) && Date.now() < until) await sleep(100);
  killAll(pids, 'SIGKILL');
  fs.rmSync(f.pids, { force: true });
}

// A fresh context in the shared browser of dir; downloads land in `downloads`.
// Resolves to { browser, context, downloads } (downloads: where they land, which in
// Firefox is the browser's one folder, emptied here).
async function connectShared(dir, downloads) {
  const puppeteer = require('puppeteer-core');
  const f = files(dir);
  const engine = fs.readFileSync(f.engine, 'utf8').trim();
  const endpoint = fs.readFileSync(f.endpoint, 'utf8');
  const now = new Date();
  fs.utimesSync(f.endpoint, now, now);
  const browser = await puppeteer.connect({ browserWSEndpoint: endpoint, protocolTimeout: 60000,
    defaultViewport: VIEWPORT, protocol: engine === 'firefox' ? 'webDriverBiDi' : 'cdp' });
  if (engine === 'firefox') {
    for (const file of fs.readdirSync(f.downloads)) fs.rmSync(path.join(f.downloads, file), { recursive: true });
    return { browser, context: await browser.createBrowserContext(), downloads: f.downloads };
  }
  const context = await browser.createBrowserContext({
    downloadBehavior: { policy: 'allowAndName', downloadPath: downloads } });
  return { browser, context, downloads };
}

if (require.main === module) {
  const [command, a, b] = process.argv.slice(2);
  if (command === 'start' && a && b) {
    start(a, path.resolve(b)).catch((e) => { console.error(e); process.exit(1); });
  } else if (command === 'keep' && a && b) {
    keep(a, b).catch((e) => { console.error(e); process.exit(1); });
  } else if (command === 'stop' && a) {
    stop(path.resolve(a)).catch((e) => { console.error(e); process.exit(1); });
  } else {
    console.error('usage: node shared_browser.js start chromium|firefox DIR | stop DIR');
    process.exit(2);
  }
}

module.exports = { connectShared };
