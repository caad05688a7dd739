// Starts the engine's script (Emscripten's quarvix.js, from the pack) without eval or
// new Function, which the page's policy forbids: the bytes become a Blob URL that a
// script element runs (the policy allows blob: scripts). It defines the factory
// createQuarvix, which each run calls for a fresh instance. The Blob URL is kept as
// the script's name, by which the page tells the game's own errors from others'.
'use strict';
const engineScript = (() => {
  let source = null;  // the engine script's address, once it is started

  function start(bytes) {
    return new Promise((resolve, reject) => {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
      const script = document.createElement('script');
      const done = () => {
        URL.revokeObjectURL(url);
        script.remove();
      };
      script.onload = () => {
        done();
        if (typeof window.createQuarvix === 'function') {
          source = url;
          resolve(window.createQuarvix);
        } else {
          reject(new Error('the game\'s script defines no createQuarvix'));
        }
      };
      script.onerror = () => {
        done();
        reject(new Error('the game\'s script would not start'));
      };
      script.src = url;
      document.head.append(script);
    });
  }

  return Object.freeze({ start, isSource: (name) => source !== null && name === source });
})();
