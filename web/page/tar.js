// The pack's tar reader, which trusts nothing: each header must pass its checksum,
// every size must be plain octal, every file must lie within the tar, and the tar
// must end with its end block. Anything else is a damaged download, and the message
// names the pack (and the file, where the header still names one).
'use strict';
const tarReader = (() => {
  const BLOCK = 512;

  function damaged(pack, why) {
    return new Error(pack + ' is damaged: ' + why + '. Reload to download it again.');
  }

  function text(tar, from, to) {
    let s = '';
    for (let i = from; i < to && tar[i] !== 0; i++) s += String.fromCharCode(tar[i]);
    return s;
  }

  // A numeric field: octal digits, padded by spaces or NULs; null when it is not one.
  function octal(tar, from, to) {
    const digits = text(tar, from, to).trim();
    return /^[0-7]{1,11}$/.test(digits) ? parseInt(digits, 8) : null;
  }

  // The checksum as tar writes it: every header byte summed, the checksum field
  // itself counted as eight spaces.
  function checksumHolds(tar, at) {
    const written = octal(tar, at + 148, at + 156);
    let sum = 8 * 0x20;
    for (let i = 0; i < BLOCK; i++) if (i < 148 || i >= 156) sum += tar[at + i];
    return written === sum;
  }

  function isEndBlock(tar, at) {
    for (let i = at; i < at + BLOCK; i++) if (tar[i] !== 0) return false;
    return true;
  }

  // tar: the bytes; pack: the pack's name for messages. Returns name -> bytes of its
  // regular files.
  function read(tar, pack) {
    const files = new Map();
    for (let at = 0; ;) {
      if (at + BLOCK > tar.length) throw damaged(pack, 'it ends before its end block (cut short?)');
      if (isEndBlock(tar, at)) return files;
      const prefix = text(tar, at + 345, at + 500);
      const name = (prefix ? prefix + '/' : '') + text(tar, at, at + 100);
      const what = name ? 'the header of ' + JSON.stringify(name) : 'a header';
      if (!checksumHolds(tar, at)) throw damaged(pack, what + ' fails its checksum');
      const size = octal(tar, at + 124, at + 136);
      if (size === null) throw damaged(pack, what + ' has no size');
      const start = at + BLOCK;
      if (start + size > tar.length) throw damaged(pack, JSON.stringify(name) + ' runs past the end of the pack');
      const type = text(tar, at + 156, at + 157);
      if (type === '0' || type === '') files.set(name, tar.subarray(start, start + size));
      at = start + Math.ceil(size / BLOCK) * BLOCK;
    }
  }

  return Object.freeze({ read });
})();
