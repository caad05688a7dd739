// The page around the game: fetches the site once, starts each run as a fresh
// instance of the game with the pictures in its file system, shows the loading state
// and fatal messages, offers F5's screenshots as downloads, locks the pointer on a
// click, goes full screen, says how a run ended and with what score, and offers
// another run after the end without a reload.
'use strict';
(function () {
  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const shotLink = document.getElementById('shot');
  const output = [];  // every line the game printed, stdout and stderr alike
  let shotUrl = null;

  function show(text) {
    message.textContent = text;
    overlay.hidden = false;
  }

  // Status 0 ends a run in two ways: the last life lost, or the player's Escape.
  function endText(score, lives) {
    if (score < 0) return 'You quit.';
    return (lives <= 0 ? 'Game over.' : 'You quit.') + ' Score ' + score + '.';
  }

  // Browsers may refuse the lock (Firefox does in some states, some by promise,
  // some by event); the mouse then steers by its unlocked motion.
  function lockPointer() {
    try {
      const asked = canvas.requestPointerLock();
      if (asked && typeof asked.catch === 'function') asked.catch(() => {});
    } catch (e) {
      // Refused at once: as above.
    }
  }

  // Phones play the game on their side; only some browsers let a page turn them.
  function turnPhone() {
    const phone = matchMedia('(pointer: coarse)').matches && Math.min(screen.width, screen.height) < 600;
    if (!phone || !screen.orientation || !screen.orientation.lock) return;
    try {
      screen.orientation.lock('landscape').catch(() => {});
    } catch (e) {
      // Not allowed here.
    }
  }

  function fail(text) {
    progressDone();
    document.body.dataset.state = 'failed';
    show(text);
    again.hidden = false;
  }

  // The pack's address, with its version: web/site_build/site.js puts it in a preload link,
  // so the browser fetches it while it reads the page.
  function packUrl() {
    const link = document.querySelector('link[rel="preload"][as="fetch"]');
    return link ? link.getAttribute('href') : 'quarvix.pack';
  }

  // The download's progress, in the overlay (words and a bar) and the tab's title.
  let bar = null;
  function showProgress(got, total) {
    const percent = total ? Math.min(100, Math.floor((100 * got) / total)) : null;
    const text = percent === null ? Math.round(got / 1024) + ' KB' : percent + ' %';
    show('Loading… ' + text);
    document.title = 'Quarvix (loading ' + text + ')';
    if (!bar) {
      bar = document.createElement('progress');
      bar.max = 100;
      bar.style.width = '16rem';
      message.after(bar);
    }
    if (percent === null) bar.removeAttribute('value'); else bar.value = percent;
  }

  function progressDone() {
    if (bar) bar.remove();
    bar = null;
    document.title = 'Quarvix';
  }

  // The pack as it came from the server, its progress shown on the way.
  async function downloadPack(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length')) || 0;
    const chunks = [];
    let got = 0;
    showProgress(0, total);
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      got += value.length;
      showProgress(got, total);
    }
    return new Blob(chunks);
  }

  // The tar file inside the pack as name -> bytes. A server that sent the pack as a
  // gzip encoding has already unpacked it.
  async function unpack(pack) {
    const head = new Uint8Array(await pack.slice(0, 2).arrayBuffer());
    const gzip = head[0] === 0x1f && head[1] === 0x8b;
    if (gzip && typeof DecompressionStream === 'undefined') {
      throw new Error('this browser cannot unpack the game (it has no DecompressionStream); a current browser can');
    }
    const tar = gzip
      ? new Uint8Array(await new Response(pack.stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer())
      : new Uint8Array(await pack.arrayBuffer());
    const files = new Map();
    const text = (from, to) => {
      let s = '';
      for (let i = from; i < to && tar[i] !== 0; i++) s += String.fromCharCode(tar[i]);
      return s;
    };
    for (let at = 0; at + 512 <= tar.length;) {
      const name = text(at, at + 100);
      if (!name) break;
      const size = parseInt(text(at + 124, at + 136).trim(), 8);
      const prefix = text(at + 345, at + 500);
      const type = text(at + 156, at + 157);
      if (type === '0' || type === '') files.set((prefix ? prefix + '/' : '') + name, tar.subarray(at + 512, at + 512 + size));
      at += 512 + Math.ceil(size / 512) * 512;
    }
    return files;
  }

  // The site, fetched once for every run of this page: the game's factory, its
  // compiled WebAssembly and the pictures (a picture missing from the pack stays
  // missing, and the game says so as on the desktop).
  let fetched = null;
  function fetchSite() {
    if (!fetched) {
      fetched = (async () => {
        const url = packUrl();
        const pack = await downloadPack(url);
        const files = await unpack(pack);
        const need = (name) => {
          if (!files.has(name)) throw new Error(name + ' is missing from ' + url);
          return files.get(name);
        };
        const script = new TextDecoder().decode(need('quarvix.js'));
        const factory = new Function(script + '\nreturn createQuarvix;')();
        const wasm = await WebAssembly.compile(need('quarvix.wasm'));
        const pictures = [...files].filter(([name]) => name.startsWith('images/'))
          .map(([name, bytes]) => [name.slice('images/'.length), bytes]);
        let kept = false;
        const keep = () => {
          if (!kept) keepForOffline(url, pack);
          kept = true;
        };
        return { factory, wasm, pictures, keep };
      })();
      // A failed load is tried again by "Play again".
      fetched.catch(() => { fetched = null; });
    }
    return fetched;
  }

  // Once the game runs, the service worker keeps the site for the visits to come;
  // it takes the pack from here rather than downloading it again.
  async function keepForOffline(url, pack) {
    if (!('serviceWorker' in navigator) || !window.caches) return;
    try {
      // A visit that the kept copy answered needs no handover.
      const kept = navigator.serviceWorker.controller && await caches.match(url);
      const handover = kept ? null : await caches.open('quarvix-handover');
      if (handover) {
        await handover.put(url, new Response(pack, { headers: { 'Content-Type': 'application/octet-stream' } }));
      }
      const registration = await navigator.serviceWorker.register('sw.js');
      // A kept version is checked against the site now: registering again checks
      // nothing, and the browser's own check after a visit may come much later.
      if (navigator.serviceWorker.controller && navigator.onLine) await registration.update();
      // No worker to install: nobody takes the handover (an installed one drops it).
      if (handover && !registration.installing && !registration.waiting) await caches.delete('quarvix-handover');
    } catch (e) {
      // Without it the page plays as before, only not offline.
    }
  }

  // One run of the game: a fresh instance of the module, its own file system and
  // heap, with the pictures written into it before main starts.
  function startRun(site) {
    output.length = 0;
    document.body.dataset.state = 'loading';
    let run = null;
    const config = {
      canvas: canvas,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(site.wasm, imports).then((instance) => receive(instance, site.wasm),
          (e) => fail('The game could not run: ' + e));
        return {};
      },
      preRun: [() => {
        run.FS.mkdir('/images');
        for (const [name, bytes] of site.pictures) run.FS.writeFile('/images/' + name, bytes);
      }],
      print: (line) => { output.push(line); console.log(line); },
      printErr: (line) => { output.push(line); console.warn(line); },
      onRuntimeInitialized: () => {
        document.body.dataset.state = 'running';
        message.textContent = '';
        overlay.hidden = true;
        again.hidden = true;
        progressDone();
        canvas.focus();
        site.keep();
      },
      // Every exit of the game passes here first (see web/port/web_main.cpp).
      quit: (status, toThrow) => {
        run._quarvixExited(status);
        throw toThrow;
      },
      // score and lives are the ship's at the end; score -1 when play never began.
      onRunEnded: (status, delayMs, score, lives) => {
        setTimeout(() => {
          if (document.pointerLockElement) document.exitPointerLock();
          const said = output.filter((line) => line.trim() !== '').join('\n');
          if (status !== 0) {
            fail(said || 'The game stopped with status ' + status + '.');
            return;
          }
          document.body.dataset.state = 'ended';
          show(endText(score, lives));
          again.hidden = false;
          again.focus();
        }, delayMs);
      },
      onScreenshot: (bytes) => {
        if (shotUrl) URL.revokeObjectURL(shotUrl);
        shotUrl = URL.createObjectURL(new Blob([bytes], { type: 'image/bmp' }));
        shotLink.href = shotUrl;
        shotLink.hidden = false;
        shotLink.click();
        document.body.dataset.screenshots = String(Number(document.body.dataset.screenshots || 0) + 1);
      },
      onAbort: (what) => fail('The game could not run: ' + what),
    };
    // The factory hands back the instance only once it has started; the hooks above
    // need it earlier, and the config object is that instance.
    run = config;
    window.quarvixRun = run;  // the current run, for the page tests and the console
    site.factory(config);
  }

  function playAgain() {
    show('Loading…');
    again.hidden = true;
    fetchSite().then(startRun,
      (e) => fail('The game could not load: ' + e.message));
  }

  document.body.dataset.state = 'loading';
  canvas.addEventListener('click', () => {
    if (document.body.dataset.state === 'running' && !document.pointerLockElement) {
      lockPointer();
    }
  });
  // No browser menu over the game or the pad (a right click, a long press): the
  // right button is the game's to ignore.
  for (const id of ['stage', 'pad']) {
    document.getElementById(id).addEventListener('contextmenu', (event) => event.preventDefault());
  }
  again.addEventListener('click', playAgain);
  const fullscreen = document.getElementById('fullscreen');
  // iPhones' browsers offer full screen to videos only.
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().then(() => {
        canvas.focus();
        turnPhone();
      }, () => {});
    }
  });
  window.addEventListener('error', (event) => fail(String(event.message)));
  playAgain();
})();
