// WebKitGTK for the page tests: Debian's WebKitWebDriver driving WebKitGTK's
// MiniBrowser (started with --automation, on the X server the caller provides),
// over plain WebDriver HTTP. WebKitPage answers the part of puppeteer's Page that
// the page tests use, so that a case runs unchanged on it.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');

// WebDriver's key values for puppeteer's key names.
const KEYS = { ' ': '\uE00D', Space: '\uE00D', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Escape: '\uE00C', F5: '\uE035', Enter: '\uE007', Tab: '\uE004' };

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

class WebKitPage {
  constructor(driver, session) {
    this.driver = driver;
    this.session = session;
    this.timeout = 20000;
    const page = this;
    this.keyboard = {
      down: (key) => page.keys([{ type: 'keyDown', value: page.key(key) }]),
      up: (key) => page.keys([{ type: 'keyUp', value: page.key(key) }]),
      press: (key) => page.keys([{ type: 'keyDown', value: page.key(key) }, { type: 'keyUp', value: page.key(key) }]),
    };
  }

  key(name) {
    if (!KEYS[name]) throw new Error('no WebDriver key for ' + name);
    return KEYS[name];
  }

  call(method, what, body) {
    return this.driver.call(method, '/session/' + this.session + what, body);
  }

  keys(actions) {
    return this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  setDefaultTimeout(ms) {
    this.timeout = ms;
  }

  goto(url) {
    return this.call('POST', '/url', { url });
  }

  reload() {
    return this.call('POST', '/refresh', {});
  }

  // Runs fn(...args) in the page and hands back its (awaited) value, as puppeteer does.
  async evaluate(fn, ...args) {
    const script = 'const done = arguments[arguments.length - 1];' +
      'Promise.resolve().then(() => (' + fn.toString() + ').apply(null, ' + JSON.stringify(args) + '))' +
      '.then((value) => done({ value }), (e) => done({ error: String(e && e.stack || e) }));';
    const result = await this.call('POST', '/execute/async', { script, args: [] });
    if (result && result.error) throw new Error('in the page: ' + result.error);
    return result ? result.value : undefined;
  }

  async waitForFunction(fn, options = {}, ...args) {
    const until = Date.now() + (options.timeout || this.timeout);
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > until) throw new Error('waited ' + (options.timeout || this.timeout) + ' ms for ' + fn);
      await sleep(100);
    }
  }

  $eval(selector, fn) {
    return this.evaluate(new Function('selector',
      'return (' + fn.toString() + ')(document.querySelector(selector));'), selector);
  }

  async click(selector) {
    const element = await this.call('POST', '/element', { using: 'css selector', value: selector });
    await this.call('POST', '/element/' + Object.values(element)[0] + '/click', {});
  }

  async screenshot({ path: file }) {
    fs.writeFileSync(file, Buffer.from(await this.call('GET', '/screenshot'), 'base64'));
  }

  // What the page recorded of its errors (see errorRecorder).
  errors() {
    return this.evaluate(() => window.quarvixTestErrors || []);
  }
}

// A script for the top of the page under test: WebDriver reports no console, so the
// page's uncaught errors, refused promises and console.error lines are kept here.
const errorRecorder = '<script>window.quarvixTestErrors = [];' +
  'addEventListener("error", (e) => quarvixTestErrors.push(String(e.message)));' +
  'addEventListener("unhandledrejection", (e) => quarvixTestErrors.push("unhandled: " + e.reason));' +
  '{ const error = console.error.bind(console);' +
  '  console.error = (...a) => { quarvixTestErrors.push(a.join(" ")); error(...a); }; }</script>';

// Starts WebKitWebDriver and a MiniBrowser session on $DISPLAY; downloads land in
// downloads (MiniBrowser saves them in the home folder). Resolves to
// { page, close() }.
async function launchWebKit(scratch, downloads) {
  const miniBrowser = process.env.QUARVIX_MINIBROWSER;
  if (!miniBrowser) throw new Error('QUARVIX_MINIBROWSER names no MiniBrowser');
  const port = await freePort();
  const home = downloads;
  const driverProcess = spawn(process.env.QUARVIX_WEBKITWEBDRIVER || 'WebKitWebDriver', ['--port=' + port], {
    stdio: ['ignore', 'ignore', 'inherit'],
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(scratch, 'config'),
      XDG_CACHE_HOME: path.join(scratch, 'cache'), XDG_DATA_HOME: path.join(scratch, 'data') },
  });
  // Also when the test ends early (its own time bound exits at once), the driver
  // and its browser go with it.
  process.on('exit', () => driverProcess.kill());
  const driver = {
    async call(method, what, body) {
      const response = await fetch('http://127.0.0.1:' + port + what, { method,
        headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
      const answer = await response.json();
      if (!response.ok) throw new Error(method + ' ' + what + ': ' + JSON.stringify(answer.value));
      return answer.value;
    },
  };
  const until = Date.now() + 20000;
  for (;;) {
    try {
      await driver.call('GET', '/status');
      break;
    } catch (e) {
      if (Date.now() > until || driverProcess.exitCode !== null) {
        driverProcess.kill();
        throw new Error('WebKitWebDriver did not answer: ' + e.message);
      }
      await sleep(100);
    }
  }
  let session;
  try {
    session = await driver.call('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } } });
  } catch (e) {
    driverProcess.kill();
    throw e;
  }
  const page = new WebKitPage(driver, session.sessionId);
  await page.call('POST', '/window/rect', { width: 1024, height: 768 }).catch(() => {});
  return {
    page,
    async close() {
      await driver.call('DELETE', '/session/' + session.sessionId).catch(() => {});
      driverProcess.kill();
    },
  };
}

module.exports = { launchWebKit, errorRecorder };
