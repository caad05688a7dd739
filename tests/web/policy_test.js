// The page's Content-Security-Policy: the page plays under it, nothing of the
// page's own breaks it, and it refuses what it doesn't list (an inline script, eval).
// A case of page_test.js (listed in page_cases.txt); the helpers are page_test.js's.
'use strict';
const fs = require('fs');
const path = require('path');
const { fail } = require('./page_test.js');

// Before the policy (a <meta> applies only to what comes after it): notes every
// refusal, and tries eval once the page is read, when the policy holds.
const WATCH = '<script>window.refusals = [];' +
  'document.addEventListener("securitypolicyviolation", (e) => refusals.push(e.violatedDirective + " " + e.blockedURI));' +
  'document.addEventListener("DOMContentLoaded", () => {' +
  '  try { window.evalRan = eval("true"); } catch (e) { window.evalRan = false; } });</script>';
// After the policy, as an attacker's injection would stand.
const UNLISTED = '<script>window.unlistedRan = true;</script>';


const cases = {
  async policy_holds(s) {
    const copy = path.join(s.scratch, 'site');
    fs.cpSync(s.site, copy, { recursive: true });
    const page = path.join(copy, 'index.html');
    const html = fs.readFileSync(page, 'utf8');
    const policy = (/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(html) || [])[1];
    if (!policy) fail('the page has no Content-Security-Policy');
    const scripts = (/(?:^|; )script-src ([^;]+)/.exec(policy) || [])[1] || '';
    console.log('script-src ' + scripts.replace(/'sha256-[^']+'/g, (h) => h.slice(0, 14) + "…'"));
    if (/'unsafe-inline'|'unsafe-eval'|'unsafe-hashes'|(^|\s)\*|data:/.test(policy)) fail('the policy lets through more than it lists: ' + policy);
    if (!scripts.includes("'wasm-unsafe-eval'")) fail('the policy does not allow WebAssembly');
    if (html.indexOf('Content-Security-Policy') > html.indexOf('<script') ||
        html.indexOf('Content-Security-Policy') > html.indexOf('<style')) {
      fail('the policy comes after a script or style it should govern');
    }
    fs.writeFileSync(page, html.replace('<head>', '<head>' + WATCH).replace('</body>', UNLISTED + '</body>'));
    s.site = copy;
    await s.page.goto(s.url);
    await s.startPlay();
    const seen = await s.page.evaluate(() => ({ unlisted: window.unlistedRan === true, evalRan: window.evalRan,
      refusals: window.refusals }));
    console.log('refused: ' + JSON.stringify(seen.refusals));
    if (seen.unlisted) fail('an inline script the policy does not list ran');
    if (seen.evalRan !== false) fail('eval ran under the policy');
    const inline = seen.refusals.filter((r) => /^script-src(-elem)? inline$/.test(r));
    const others = seen.refusals.filter((r) => !/^script-src(-elem)? (inline|eval)$/.test(r));
    if (inline.length !== 1) fail('the policy refused ' + inline.length + ' inline scripts, not the one unlisted');
    if (others.length) fail('the policy refused some of the page\'s own: ' + others.join(', '));
  },
};

module.exports = { cases };
