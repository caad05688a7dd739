// One play pass of the busiest frame, in the page against natively, in one run:
//   node bench.js NATIVE_BENCH WEB_BENCH_DIR SITE SCRATCH [BATCHES]
// NATIVE_BENCH is tests/bench/quarvix_bench; WEB_BENCH_DIR holds quarvix_bench.js and
// .wasm of the browser build; SITE the site (for the pictures in its pack). Prints the
// medians of the page (on its WebGL 2 canvas, and on the 2D canvas it falls back to)
// and of the native run, and their ratio. Fails when a page pass allocates on the
// wasm heap, when the scene is not the busiest one, or when the page's median pass
// exceeds QUARVIX_WEB_PASS_MS (default 1 ms).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { launchChromium, serve } = require('./chromium');
const { readSite } = require('../../web/site_build/site.js');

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
  // QUARVIX_WEB_PASS_PAUSE_MS=0 runs the passes back to back instead.
  const pauseMs = Number(process.env.QUARVIX_WEB_PASS_PAUSE_MS || 2);
  const passes = 20 * batches;
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(path.join(scratch, 'page'), { recursive: true });
  const page = path.join(scratch, 'page');
  fs.mkdirSync(path.join(page, 'images'));
  for (const [name, bytes] of readSite(site).images) fs.writeFileSync(path.join(page, 'images', name), bytes);
  for (const f of ['quarvix_bench.js', 'quarvix_bench.wasm']) fs.copyFileSync(path.join(webBenchDir, f), path.join(page, f));
  fs.copyFileSync(path.join(__dirname, 'bench', 'bench.html'), path.join(page, 'index.html'));

  const server = await serve(() => page);
  const browser = await launchChromium(scratch);
  let failed = false;
  try {
    // The passes one at a time with a pause between them, as the page runs them, so
    // that each pass's flip finds the canvas free (a GPU works on in parallel);
    // each timed on its own and summed in batches of 20, which evens out the page's
    // clock's steps of 0.1 ms.
    const measure = async (canvas) => {
      const tab = await browser.newPage();
      await tab.goto('http://127.0.0.1:' + server.address().port + '/?canvas=' + canvas);
      await tab.waitForFunction(() => document.body.dataset.ready === '1', { timeout: 30000 });
      const result = await tab.evaluate(async (n, pauseMs) => {
        // Each pause's timer set from a message's task, not from the last timer's: the
        // browser stretches timers set from timers, after a few, to 4 ms or more.
        const channel = new MessageChannel();
        let wake = null;
        channel.port1.onmessage = () => setTimeout(wake, pauseMs);
        const pause = () => (pauseMs > 0 ? new Promise((resolve) => { wake = resolve; channel.port2.postMessage(0); }) : null);
        if (!Module._quarvixBenchSetUp()) return { error: 'set-up failed' };
        for (let i = 0; i < 100; i++) { Module._quarvixBenchPass(); await pause(); }  // warm up
        Module._quarvixBenchAllocations();
        Module.quarvixPaintMs = 0;
        const ms = [];
        for (let b = 0; b < n; b++) {
          let sum = 0;
          for (let i = 0; i < 20; i++) {
            await pause();
            const one = Module._quarvixBenchPass();
            if (one < 0) return { error: 'a pass left the busiest scene' };
            sum += one;
          }
          ms.push(sum / 20);
        }
        const allocations = Module._quarvixBenchAllocations();
        const paintMs = Module.quarvixPaintMs / (20 * n);
        let flipMs = 0;
        for (let i = 0; i < 200; i++) { await pause(); flipMs += Module._quarvixBenchFlipMs(); }
        const kind = Module.quarvixCanvas.gl ? 'WebGL 2, the palette applied on the GPU' : '2D, the frame made RGBA';
        return { allocations, ms, paintMs, flipMs: flipMs / 200, kind };
      }, batches, pauseMs);
      await tab.close();
      if (result.error) throw new Error(result.error);
      return result;
    };
    const gl = await measure('webgl2');
    const flat = await measure('2d');
    const native = nativeMedianMs(nativeBench, scratch);
    const web = median(gl.ms);
    for (const r of [gl, flat]) {
      const sorted = [...r.ms].sort((a, b) => a - b);
      console.log('busiest play pass in headless Chromium, canvas ' + r.kind + ': median of ' + batches +
        ' batches of 20: ' + median(r.ms).toFixed(3) + ' ms (fastest batch ' + sorted[0].toFixed(3) +
        ', 90th percentile ' + sorted[Math.floor(0.9 * batches)].toFixed(3) + '); of a pass, handing the frame ' +
        'to the canvas ' + r.paintMs.toFixed(3) + ' ms; a flip alone ' + r.flipMs.toFixed(3) + ' ms');
    }
    console.log('busiest play frame natively, median of 10 repetitions: ' + native.toFixed(3) + ' ms');
    console.log('page / native: ' + (web / native).toFixed(2) + ' (with the 2D canvas: ' +
      (median(flat.ms) / native).toFixed(2) + ')');
    // What the canvas alone costs a pass, whatever the game does: the floor of any pass
    // in this browser, against the whole native pass.
    console.log('a flip alone on the WebGL 2 canvas / the native pass: ' + (gl.flipMs / native).toFixed(2));
    console.log('allocations and releases on the wasm heap in ' + 2 * passes + ' passes: ' +
      (gl.allocations + flat.allocations));
    const limit = Number(process.env.QUARVIX_WEB_PASS_MS || 1);
    if (gl.allocations + flat.allocations !== 0) { console.error('a pass used the heap'); failed = true; }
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
