// Makes the site from the built game, the page's files and the pictures, for any
// static web host, in as few requests and bytes as a plain server allows:
//   index.html            the page, its style sheets and scripts written into it
//   quarvix.pack          the game's script, its WebAssembly and every picture, one
//                         gzip-compressed tar file that the page unpacks itself (a
//                         plain server compresses nothing; the name tells no server
//                         to send it as an encoding)
//   sw.js                 the service worker, with this version's files and hashes
//   sdl-COPYING.txt       the licence of the SDL 1.2 inside (the LGPL 2.1), and
//   sdl-copyright.txt     Debian's copyright file of its source package, which names
//                         the package and version it was built from on its first line
//   quarvix.webmanifest   the web app manifest, and its icons icon-SIZE.png
// Run by web/build:
//   node web/site_build/site.js OUT ENGINE_DIR IMAGES_DIR ICON_DIR SDL_SOURCE SDL_PACKAGE
// ENGINE_DIR holds quarvix.js and quarvix.wasm, IMAGES_DIR the BMP pictures, ICON_DIR
// the icons icon-SIZE.png that tools/art/icon made, SDL_SOURCE the unpacked SDL source
// package and SDL_PACKAGE its name and version ("libsdl1.2 1.2.15+dfsg2-8"). The page tests require this file to
// make changed versions of a site the same way.
'use strict';
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const ICON_SIZES = [32, 192, 512];
const PACK = 'quarvix.pack';

// ---- tar, the ustar format, regular files only ----

function tarHeader(name, size) {
  if (Buffer.byteLength(name) > 100) throw new Error('a pack name over 100 bytes: ' + name);
  const h = Buffer.alloc(512);
  const octal = (value, at, width) => h.write(value.toString(8).padStart(width - 1, '0') + '\0', at, 'latin1');
  h.write(name, 0, 'utf8');
  octal(0o644, 100, 8);
  octal(0, 108, 8);
  octal(0, 116, 8);
  octal(size, 124, 12);
  octal(0, 136, 12);
  h.fill(' ', 148, 156);
  h.write('0', 156, 'latin1');
  h.write('ustar\0' + '00', 257, 'latin1');
  let sum = 0;
  for (const b of h) sum += b;
  h.write(sum.toString(8).padStart(6, '0') + '\0 ', 148, 'latin1');
  return h;
}

// [name, bytes] pairs in order, as a tar file.
function writeTar(entries) {
  const parts = [];
  for (const [name, bytes] of entries) {
    parts.push(tarHeader(name, bytes.length), bytes, Buffer.alloc((512 - (bytes.length % 512)) % 512));
  }
  parts.push(Buffer.alloc(1024));
  return Buffer.concat(parts);
}

function readTar(tar) {
  const entries = [];
  for (let at = 0; at + 512 <= tar.length;) {
    const header = tar.subarray(at, at + 512);
    if (header.every((b) => b === 0)) break;
    const field = (from, to) => header.toString('latin1', from, to).replace(/\0.*$/s, '');
    const size = parseInt(field(124, 136).trim(), 8);
    const prefix = field(345, 500);
    const name = (prefix ? prefix + '/' : '') + field(0, 100);
    const type = field(156, 157);
    if (type === '0' || type === '') entries.push([name, tar.subarray(at + 512, at + 512 + size)]);
    at += 512 + Math.ceil(size / 512) * 512;
  }
  return entries;
}

// Runs `program args... FILE` on bytes written to a scratch file, and returns its
// standard output.
function throughFile(bytes, name, program, args) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quarvix-site-'));
  try {
    const file = path.join(scratch, name);
    fs.writeFileSync(file, bytes);
    return execFileSync(program, [...args, file], { maxBuffer: 1 << 26,
      env: { ...process.env, NODE_PATH: [process.env.NODE_PATH, '/usr/share/nodejs'].filter(Boolean).join(':') } });
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// The pack: the same bytes for the same entries (no time stamps anywhere). Zopfli
// writes plain gzip, a tenth smaller than zlib's best, with no name or time in its
// header.
function writePack(entries) {
  return throughFile(writeTar(entries), 'quarvix.tar', 'zopfli', ['-c']);
}

function readPack(bytes) {
  return readTar(zlib.gunzipSync(bytes));
}

// ---- PNG: tools/art/icon writes stored (uncompressed) blocks; the site compresses them ----

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function pngChunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// The same picture, its image data deflated at the best level.
function compressPng(png) {
  const signature = png.subarray(0, 8);
  const chunks = [];
  const idat = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IDAT') {
      if (idat.length === 0) chunks.push(['IDAT', null]);
      idat.push(data);
    } else {
      chunks.push([type, data]);
    }
    at += 12 + length;
  }
  const image = zlib.deflateSync(zlib.inflateSync(Buffer.concat(idat)), { level: 9 });
  return Buffer.concat([signature, ...chunks.map(([type, data]) => pngChunk(type, data || image))]);
}

// ---- the page ----

function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

// A script without its comments and spaces and with short local names
// (web/site_build/minify.js).
function minifyScript(name, js) {
  return throughFile(js, path.basename(name), process.execPath, [path.join(__dirname, 'minify.js')]).toString('utf8');
}

// A style sheet without its comments and the spaces around its punctuation.
function minifyStyle(css) {
  return css.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\s+/g, ' ').replace(/\s*([{};,>])\s*/g, '$1')
    .replace(/;}/g, '}').trim() + '\n';
}

// The page's Content-Security-Policy: scripts only from the site itself, the ones
// written into the page by their hashes, the engine's script as the Blob URL that
// the page makes of it from the pack (as a file of its own it would come
// uncompressed from a plain server: 53 KB, not the 17 KB it takes in the pack), and
// WebAssembly; no eval, and no inline code but the listed.
function contentSecurityPolicy(scriptHashes, styleHashes) {
  const quoted = (hashes) => hashes.map((h) => "'sha256-" + h + "'").join(' ');
  return ["default-src 'self'", "script-src 'self' blob: " + quoted(scriptHashes) + " 'wasm-unsafe-eval'",
    'style-src ' + quoted(styleHashes), "img-src 'self'", "connect-src 'self'", "worker-src 'self'",
    "manifest-src 'self'", "object-src 'none'", "base-uri 'none'", "form-action 'none'"].join('; ');
}

function base64Sha256(text) {
  return crypto.createHash('sha256').update(text, 'utf8').digest('base64');
}

// index.html with each local style sheet and script written into it, smaller, the
// policy that allows just those, and a preload of the pack, so the page is one
// request and the pack starts at once.
function inlinePage(pageDir, packUrl, tarHash, sdlPackage) {
  let html = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8').replace(/@SDL_PACKAGE@/g, sdlPackage);
  const scriptHashes = [];
  const styleHashes = [];
  const local = (href) => {
    if (/^[a-z]+:|^\/\//i.test(href)) return null;
    return fs.readFileSync(path.join(pageDir, href), 'utf8');
  };
  html = html.replace(/<link rel="stylesheet" href="([^"]+)">/g, (tag, href) => {
    const css = local(href);
    if (css === null) return tag;
    if (/<\/style/i.test(css)) throw new Error(href + ' holds "</style"');
    const small = minifyStyle(css);
    styleHashes.push(base64Sha256(small));
    return '<style>' + small + '</style>';
  });
  // The page's own scripts, in their order, become one, packed into the one script
  // written into the page (unpack_scripts.js).
  const scripts = [];
  html = html.replace(/<script src="([^"]+)"><\/script>\n?/g, (tag, src) => {
    const js = local(src);
    if (js === null) return tag;
    scripts.push(js.endsWith('\n') ? js : js + '\n');
    return scripts.length === 1 ? '@PAGE_SCRIPT@\n' : '';
  });
  if (scripts.length > 0) {
    const packed = throughFile(Buffer.from(minifyScript('page.js', scripts.join(';\n')), 'utf8'), 'page.js',
      'zopfli', ['-c']).toString('base64');
    const unpack = fs.readFileSync(path.join(__dirname, 'unpack_scripts.js'), 'utf8');
    const small = minifyScript('unpack_scripts.js', unpack).replace('@PAGE_SCRIPTS@', packed);
    if (/<\/script|<!--/i.test(small)) throw new Error('the page\'s scripts hold "</script" or "<!--"');
    scriptHashes.push(base64Sha256(small));
    html = html.replace('@PAGE_SCRIPT@', () => '<script>' + small + '</script>');
  }
  if (!html.includes('</head>')) throw new Error('index.html has no </head>');
  if (/<script>|<style>|\sstyle=|\son[a-z]+=/i.test(html.replace(/<(script|style)>[\s\S]*?<\/\1>/g, ''))) {
    throw new Error('index.html holds inline code that its policy would refuse');
  }
  const charset = '<meta charset="utf-8">';
  if (!html.includes(charset)) throw new Error('index.html has no ' + charset);
  html = html.replace(charset, charset + '\n<meta http-equiv="Content-Security-Policy" content="' +
    contentSecurityPolicy(scriptHashes, styleHashes) + '">');
  return html.replace('</head>', '<link rel="preload" href="' + packUrl + '" as="fetch" crossorigin data-sha256="' +
    tarHash + '">\n</head>');
}

const SDL_COPYRIGHT_HEAD = "SDL 1.2 in this site is built from Debian's source package ";

// Writes the whole site into out, from the page and the service worker under webDir
// (web/page, web/service_worker): engine {js, wasm} bytes, images [name, bytes] pairs,
// icons {size: png bytes}, sdl {package: its name and version, copying, copyright:
// bytes}. Returns {version, files}. Other files in out are left alone (out may be a
// folder of the host's own).
function makeSite({ webDir, out, engine, images, icons, sdl }) {
  const pageDir = path.join(webDir, 'page');
  // The page accepts no other members (its tar reader), so nothing else is packed.
  const { PACK_MEMBERS } = require(path.join(pageDir, 'pack_members.js'));
  const members = [['quarvix.js', engine.js], ['quarvix.wasm', engine.wasm],
    ...images.map(([name, bytes]) => ['images/' + name, bytes])];
  const stray = members.find(([name]) => !PACK_MEMBERS.includes(name));
  if (stray) throw new Error(stray[0] + ' is not one of the game\'s files (web/page/pack_members.js)');
  const pack = writePack(members);
  const packUrl = PACK + '?v=' + sha256(pack).slice(0, 16);
  // The page checks the tar it downloads against this, gzip undone (by the page, or
  // by the browser for a server that sent the pack with a gzip encoding).
  const tarHash = sha256(zlib.gunzipSync(pack));
  const files = new Map([
    ['index.html', Buffer.from(inlinePage(pageDir, packUrl, tarHash, sdl.package))],
    [PACK, pack],
    ['quarvix.webmanifest', fs.readFileSync(path.join(pageDir, 'quarvix.webmanifest'))],
  ]);
  for (const size of ICON_SIZES) files.set('icon-' + size + '.png', compressPng(icons[size]));
  files.set('sdl-COPYING.txt', sdl.copying);
  files.set('sdl-copyright.txt', Buffer.concat([Buffer.from(SDL_COPYRIGHT_HEAD + sdl.package + '.\n\n'), sdl.copyright]));
  // What the service worker keeps: each file's address as the page asks for it.
  const kept = {};
  for (const [name, bytes] of files) kept[name === PACK ? packUrl : name] = sha256(bytes);
  const version = sha256(JSON.stringify(kept)).slice(0, 16);
  const template = fs.readFileSync(path.join(webDir, 'service_worker', 'sw.js'), 'utf8');
  const marker = 'const SITE = null;';
  if (!template.includes(marker)) throw new Error('web/service_worker/sw.js lacks the line "' + marker + '"');
  files.set('sw.js', Buffer.from(template.replace(marker,
    'const SITE = ' + JSON.stringify({ version, files: kept }) + ';')));

  fs.mkdirSync(out, { recursive: true });
  for (const [name, bytes] of files) fs.writeFileSync(path.join(out, name), bytes);
  return { version, files: kept };
}

// What a site made by makeSite holds: its engine, pictures, icons and SDL's licence.
function readSite(site) {
  const engine = {};
  const images = [];
  for (const [name, bytes] of readPack(fs.readFileSync(path.join(site, PACK)))) {
    if (name === 'quarvix.js') engine.js = bytes;
    else if (name === 'quarvix.wasm') engine.wasm = bytes;
    else if (name.startsWith('images/')) images.push([name.slice('images/'.length), bytes]);
  }
  const icons = {};
  for (const size of ICON_SIZES) icons[size] = fs.readFileSync(path.join(site, 'icon-' + size + '.png'));
  const copyright = fs.readFileSync(path.join(site, 'sdl-copyright.txt'));
  const head = copyright.indexOf('\n\n');
  const sdl = { package: copyright.toString('utf8', SDL_COPYRIGHT_HEAD.length, head - 1),
    copying: fs.readFileSync(path.join(site, 'sdl-COPYING.txt')), copyright: copyright.subarray(head + 2) };
  return { engine, images, icons, sdl };
}

module.exports = { makeSite, readSite, readPack, writePack, writeTar, ICON_SIZES, PACK };

if (require.main === module) {
  const [out, engineDir, imagesDir, iconDir, sdlSource, sdlPackage] = process.argv.slice(2);
  if (!sdlPackage) {
    console.error('usage: node web/site_build/site.js OUT ENGINE_DIR IMAGES_DIR ICON_DIR SDL_SOURCE SDL_PACKAGE');
    process.exit(2);
  }
  const images = fs.readdirSync(imagesDir).filter((f) => f.endsWith('.bmp')).sort()
    .map((f) => [f, fs.readFileSync(path.join(imagesDir, f))]);
  const icons = {};
  for (const size of ICON_SIZES) icons[size] = fs.readFileSync(path.join(iconDir, 'icon-' + size + '.png'));
  // The engine's script shortened once here; a site made again from this one's pack
  // (the page tests' changed sites) takes it as it is.
  const { version } = makeSite({ webDir: path.join(__dirname, '..'), out,
    engine: { js: Buffer.from(minifyScript('quarvix.js', fs.readFileSync(path.join(engineDir, 'quarvix.js')))),
      wasm: fs.readFileSync(path.join(engineDir, 'quarvix.wasm')) },
    images, icons,
    sdl: { package: sdlPackage, copying: fs.readFileSync(path.join(sdlSource, 'COPYING')),
      copyright: fs.readFileSync(path.join(sdlSource, 'debian', 'copyright')) } });
  console.log('site version ' + version + ' in ' + out);
}
