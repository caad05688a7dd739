// One play pass of the busiest frame, in the page against natively, in one run:
//   node bench.js NATIVE_BENCH WEB_BENCH_DIR SITE SCRATCH [BATCHES]
// NATIVE_BENCH is tests/bench/quarvix_bench; WEB_BENCH_DIR holds quarvix_bench.js and
// .wasm of the browser build; SITE the site (for the pictures in its pack). Prints both medians
// and their ratio. Fails when a page pass allocates on the wasm heap, when the scene
// is not the busiest one, or when the page's median pass exceeds QUARVIX_WEB_PASS_MS
// (default 1 ms).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { launchChromium, serve } = require('./chromium');
const { readSite } = require('../../web/site.js');

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

function nativeMedianMs(binary, scratch) {
  const json = path.join(scratch, 'native.json');
  execFileSync(binary, ['--benchmark_filter=^BM_PlayFrame$', '--benchmark_repetitions=10',
    '--benchmark_report_aggregates_only=true', '--benchmark_out_format=json', '--benchmark_out=' + json],
  { env: { ...process.env, SDL_VIDEODRIVER: 'dummy' }, stdio: 'ignore' });
  const run = JSON.parse(fs.readFileSync(json, 'utf8')).benchmarks.find((b) => b.aggregate_name === 'median');
  const scale = { ns: 1e-6, us: 1e-3, ms: 1 }[run.time_unit];
  return run.real_time * scale;
}

async function main() {
  const [nativeBench, webBenchDir, site, scratch, passArg] = process.argv.slice(2);
  const batches = Number(passArg || 100);  // of 20 passes each
  const passes = 20 * batches;
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(path.join(scratch, 'page'), { recursive: true });
  const page = path.join(scratch, 'page');
  fs.mkdirSync(path.join(page, 'images'));
  for (const [name, bytes] of readSite(site).images) fs.writeFileSync(path.join(page, 'images', name), bytes);
  for (const f of ['quarvix_bench.js', 'quarvix_bench.wasm']) fs.copyFileSync(path.join(webBenchDir, f), path.join(page, f));
  fs.copyFileSync(path.join(__dirname, 'bench', 'bench.html'), path.join(page, 'index.html'));

  const native = nativeMedianMs(nativeBench, scratch);
  const server = await serve(() => page);
  const browser = await launchChromium(scratch);
  let failed = false;
  try {
    const tab = await browser.newPage();
    await tab.goto('http://127.0.0.1:' + server.address().port + '/');
    await tab.waitForFunction(() => document.body.dataset.ready === '1', { timeout: 30000 });
    const result = await tab.evaluate((n) => {
      if (!Module._quarvixBenchSetUp()) return { error: 'set-up failed' };
      Module._quarvixBenchRun(10, 10);  // warm up
      const ctx = Module.quarvixCanvasContext;
      const paint = ctx.putImageData.bind(ctx);
      let paintMs = 0;
      ctx.putImageData = (...a) => { const t = performance.now(); paint(...a); paintMs += performance.now() - t; };
      const t0 = performance.now();
      const allocations = Module._quarvixBenchRun(n, 20);
      const total = performance.now() - t0;
      const ms = [];
      for (let i = 0; i < n; i++) ms.push(Module._quarvixBenchPassMs(i));
      const flipMs = Module._quarvixBenchFlipMs(200);
      return { allocations, ms, paintMs: paintMs / (20 * n), mean: total / (20 * n), flipMs };
    }, batches);
    if (result.error) throw new Error(result.error);
    const web = median(result.ms);
    const sorted = [...result.ms].sort((a, b) => a - b);
    console.log('busiest play pass in headless Chromium, median of ' + batches + ' batches of 20: ' +
      web.toFixed(3) + ' ms (fastest batch ' + sorted[0].toFixed(3) + ', 90th percentile ' +
      sorted[Math.floor(0.9 * batches)].toFixed(3) + ')');
    console.log('busiest play frame natively, median of 10 repetitions: ' + native.toFixed(3) + ' ms');
    console.log('of a pass: the canvas putImageData ' + result.paintMs.toFixed(3) + ' ms; a flip alone ' +
      result.flipMs.toFixed(3) + ' ms');
    console.log('page / native: ' + (web / native).toFixed(2));
    console.log('allocations and releases on the wasm heap in ' + passes + ' passes: ' + result.allocations);
    const limit = Number(process.env.QUARVIX_WEB_PASS_MS || 1);
    if (result.allocations !== 0) { console.error('a pass used the heap'); failed = true; }
    if (web > limit) { console.error('the median pass is above ' + limit + ' ms'); failed = true; }
  } catch (e) {
    console.error(e && e.stack ? e.stack : e);
    failed = true;
  } finally {
    await browser.close();
    server.close();
  }
  process.exitCode = failed ? 1 : 0;
}

main();
