// The pack's tar reader, which trusts nothing: each header must pass its checksum,
// every size must be plain octal, every file must lie within the tar, and the tar
// must end with its end block. Its members must be the site's (PACK_MEMBERS,
// pack_members.js), each once, and plain files. Anything else is a damaged pack,
// and the message names the pack (and the member, where its name is one to show).
'use strict';
const tarReader = (() => {
  const BLOCK = 512;
  const SHOWN_NAME_MAX = 100;  // a longer name is nobody's: the message says "a member"

  function damaged(pack, why) {
    return new Error(pack + ' is damaged: ' + why + '. "Load again" downloads it anew.');
  }

  function text(tar, from, to) {
    let s = '';
    for (let i = from; i < to && tar[i] !== 0; i++) s += String.fromCharCode(tar[i]);
    return s;
  }

  // A member's name as a message may show it: quoted when it is plain printable text
  // of a sensible length, else null.
  function shown(name) {
    return name && name.length <= SHOWN_NAME_MAX && /^[\x20-\x7e]+$/.test(name) ? JSON.stringify(name) : null;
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

  // Why the member of that name and type may not be in the pack, or null.
  function refused(name, type, files) {
    const what = shown(name) || 'a member with an unreadable name';
    if (!PACK_MEMBERS.includes(name)) return 'it holds ' + what + ', which is not one of the game\'s files';
    if (type !== '0' && type !== '') return what + ' is not a plain file';
    if (files.has(name)) return 'it holds ' + what + ' twice';
    return null;
  }

  // tar: the bytes; pack: the pack's name for messages. Returns name -> bytes.
  function read(tar, pack) {
    const files = new Map();
    for (let at = 0; ;) {
      if (at + BLOCK > tar.length) throw damaged(pack, 'it ends before its end block (cut short?)');
      if (isEndBlock(tar, at)) return files;
      const prefix = text(tar, at + 345, at + 500);
      const name = (prefix ? prefix + '/' : '') + text(tar, at, at + 100);
      const what = shown(name) ? 'the header of ' + shown(name) : 'a header';
      if (!checksumHolds(tar, at)) throw damaged(pack, what + ' fails its checksum');
      const size = octal(tar, at + 124, at + 136);
      if (size === null) throw damaged(pack, what + ' has no octal size');
      const start = at + BLOCK;
      if (start + size > tar.length) throw damaged(pack, (shown(name) || 'a member') + ' runs past the end of the pack');
      const why = refused(name, text(tar, at + 156, at + 157), files);
      if (why) throw damaged(pack, why);
      files.set(name, tar.subarray(start, start + size));
      at = start + Math.ceil(size / BLOCK) * BLOCK;
    }
  }

  return Object.freeze({ read });
})();
