// A recorded run as a link and as a file: the link is the site's own address with the
// run's text in the fragment, which browsers never send to a server; the file is the
// record's bytes. Also the run a visit was opened with, and run files dropped on the
// page. Nothing here reads a record: the game's instance decodes and checks it.
//   runFiles.linkOf(text)        the link to share
//   runFiles.opened()            the run in the address's fragment, or null
//   runFiles.forget()            takes the run out of the address (after watching it)
//   runFiles.share(link)         the system's share sheet, else the clipboard: a promise
//                                of what to tell the player
//   runFiles.save(bytes, score)  offers the run as a download
//   runFiles.onDrop(watch)       watch({ bytes, link }) for every run file dropped
'use strict';
const runFiles = (() => {
  const FILE_BYTES = 1 << 18;  // read of a dropped file at most; a larger one is no run

  const encoder = new TextEncoder();

  function address() {
    return location.href.split('#')[0];
  }

  function asWatch(text) {
    return { bytes: encoder.encode(text), link: true };
  }

  async function share(link) {
    if (navigator.share && (!navigator.canShare || navigator.canShare({ url: link }))) {
      try {
        await navigator.share({ title: 'A run of Quarvix', url: link });
        return 'Shared.';
      } catch (e) {
        if (e && e.name === 'AbortError') return '';
        // No share sheet after all: the clipboard below.
      }
    }
    try {
      await navigator.clipboard.writeText(link);
      return 'Link copied (' + link.length + ' characters).';
    } catch (e) {
      return 'Copy the link below (' + link.length + ' characters).';
    }
  }

  function save(bytes, score) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'quarvix-run' + (score >= 0 ? '-' + score : '') + '.qrun';
    document.body.append(a);
    a.click();
    a.remove();
    // The download has its own copy once it starts.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function onDrop(watch) {
    let depth = 0;  // dragenter and dragleave come for every element crossed
    const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
    document.addEventListener('dragenter', (event) => {
      if (!carriesFiles(event)) return;
      depth++;
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => {
      depth = Math.max(0, depth - 1);
      if (depth === 0) document.body.classList.remove('dropping');
    });
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', async (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      depth = 0;
      document.body.classList.remove('dropping');
      const file = event.dataTransfer.files[0];
      if (!file) return;
      const bytes = new Uint8Array(await file.slice(0, FILE_BYTES).arrayBuffer());
      // A file cut at the bound is larger than any run: the game says so.
      watch({ bytes: file.size > FILE_BYTES ? new Uint8Array(FILE_BYTES) : bytes, link: false });
    });
  }

  return Object.freeze({
    linkOf: (text) => address() + '#' + text,
    opened: () => (location.hash.length > 1 ? asWatch(location.href) : null),
    forget() {
      if (location.hash) history.replaceState(null, '', address());
    },
    onOpened(watch) {
      // A link pasted into this tab's address bar changes only the fragment: no reload.
      window.addEventListener('hashchange', () => {
        if (location.hash.length > 1) watch(asWatch(location.href));
      });
    },
    share,
    save,
    onDrop,
  });
})();
