// The page as outside auditors see it, in Debian's Chromium:
//   node audit_test.js lighthouse SITE SCRATCH
//     Lighthouse (pinned in package-lock.json), on mobile and on desktop: 100 for
//     accessibility, best practices and SEO; the performance score is printed only
//     (it measures this machine as much as the page).
//   node audit_test.js axe SITE SCRATCH
//     axe-core (pinned): no violation at the title, in play and at the end.
// The site is served as any static host would (chromium.js's server). Exit status
// 0 on success; every failing audit is printed.
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromiumFlags, launchChromium, serve } = require('./chromium');

const MUST_BE_100 = ['accessibility', 'best-practices', 'seo'];

function fail(message) {
  throw new Error(message);
}

// A file of an installed package as an ES module: import() ignores NODE_PATH, which
// names the build tree's node_modules.
function importInstalled(name, file) {
  const dir = path.dirname(require.resolve(name + '/package.json'));
  return import(pathToFileURL(path.join(dir, file)).href);
}

async function lighthouseAudit(url, scratch) {
  const { default: lighthouse } = await importInstalled('lighthouse', 'core/index.js');
  const { default: desktopConfig } = await importInstalled('lighthouse', 'core/config/desktop-config.js');
  const chromeLauncher = await importInstalled('chrome-launcher', require('chrome-launcher/package.json').main);
  const problems = [];
  for (const [form, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
    const chrome = await chromeLauncher.launch({ chromePath: process.env.QUARVIX_CHROMIUM || '/usr/bin/chromium',
      chromeFlags: ['--headless=new', ...chromiumFlags()], userDataDir: profile, logLevel: 'silent' });
    try {
      const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
        onlyCategories: ['performance', ...MUST_BE_100] }, config);
      if (lhr.runtimeError) problems.push(form + ': ' + lhr.runtimeError.code + ' ' + lhr.runtimeError.message);
      const scores = Object.values(lhr.categories).map((c) => c.id + ' ' + Math.round(100 * c.score)).join(', ');
      console.log('Lighthouse ' + lhr.lighthouseVersion + ', ' + form + ' (' + lhr.environment.hostUserAgent
        .replace(/.*(Chrome\/\S+).*/, '$1') + '): ' + scores);
      for (const id of MUST_BE_100) {
        const category = lhr.categories[id];
        if (category.score === 1) continue;
        const failing = category.auditRefs.filter((r) => r.weight > 0 && lhr.audits[r.id].score !== 1)
          .map((r) => r.id + ' (' + lhr.audits[r.id].title + ')');
        problems.push(form + ': ' + id + ' ' + Math.round(100 * category.score) + ': ' + failing.join('; '));
      }
    } finally {
      await chrome.kill();
    }
  }
  if (problems.length) fail('Lighthouse:\n' + problems.join('\n'));
}

function isPlayFrame() {
  const c = document.getElementById('screen');
  const copy = document.createElement('canvas');
  copy.width = c.width;
  copy.height = c.height;
  const ctx = copy.getContext('2d');
  ctx.drawImage(c, 0, 0);
  const d = ctx.getImageData(0, 0, c.width, c.height).data;
  let black = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0) black++;
  return black > 0.9 * c.width * c.height;
}

async function axeAudit(url, scratch) {
  const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  const browser = await launchChromium(scratch);
  const problems = [];
  try {
    const page = await browser.newPage();
    await page.goto(url);
    const check = async (screen) => {
      if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) await page.evaluate(axeSource);
      const { violations, passes } = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] })
        .then((r) => ({ passes: r.passes.length, violations: r.violations.map((v) => v.id + ' (' + v.help + '): ' +
          v.nodes.map((n) => n.target.join(' ')).join(', ')) })));
      console.log('axe-core ' + (await page.evaluate(() => axe.version)) + ', ' + screen + ': ' + violations.length +
        ' violations, ' + passes + ' rules passed');
      for (const v of violations) problems.push(screen + ': ' + v);
    };
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
    await check('the title');
    await page.keyboard.down(' ');
    await page.waitForFunction(isPlayFrame, { timeout: 10000, polling: 100 });
    await page.keyboard.up(' ');
    await check('in play');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.state === 'ended', { timeout: 5000 });
    await check('the end');
  } finally {
    await browser.close();
  }
  if (problems.length) fail('axe-core:\n' + problems.join('\n'));
}

async function main() {
  const [which, site, scratch] = process.argv.slice(2);
  const audits = { lighthouse: lighthouseAudit, axe: axeAudit };
  if (!audits[which] || !site || !scratch) {
    console.error('usage: node audit_test.js lighthouse|axe SITE SCRATCH');
    process.exit(2);
  }
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  const root = path.resolve(site);
  const server = await serve(() => root);
  const timer = setTimeout(() => { console.error(which + ': timed out'); process.exit(1); }, 280000);
  try {
    await audits[which]('http://127.0.0.1:' + server.address().port + '/', path.resolve(scratch));
    console.log(which + ': passed');
  } catch (e) {
    console.error(which + ': ' + (e && e.stack ? e.stack : e));
    process.exitCode = 1;
  } finally {
    clearTimeout(timer);
    server.close();
    server.closeAllConnections();
  }
}

main();
