// The page's canvas as web/port/page_display.cpp draws on it (an Emscripten JavaScript
// library, linked with --js-library). With WebGL 2 the 8-bit frame goes to the GPU as
// it is, one byte a pixel (four to a texel), and a shader looks each index up in the
// 256 colours of the palette; without it, the C side makes the frame RGBA and it is
// put on a 2D canvas. Either way the canvas keeps its last frame, readable as an image
// (preserveDrawingBuffer). Module.quarvixFrames counts the frames the game flipped
// and Module.quarvixDraws those drawn: a frame like the one on the canvas is not drawn
// again. When Module.quarvixPaintMs is a number, the time spent handing each frame to
// the canvas is added to it (the pass benchmark reads it).
//
// A GPU may take the WebGL context away (a phone reclaiming it, a driver reset). The
// run goes on undrawn meanwhile; when the browser gives the context back, the GL
// objects are made again and the current frame shown. If it hasn't within
// LOST_CONTEXT_MS, the page goes on with a 2D canvas: a canvas that has had a WebGL
// context never gives a 2D one, so a fresh element takes its place, with its id,
// attributes and focus (the page's handlers find the canvas by its id).
mergeInto(LibraryManager.library, {
  $quarvixDisplay: {
    LOST_CONTEXT_MS: 3000,

    // The program, buffer and textures that show frames of w x h on gl, the frame's
    // texture bound to unit 0; false when gl refuses them.
    setUpGl: function (gl, w, h) {
      const shader = function (type, text) {
        const s = gl.createShader(type);
        gl.shaderSource(s, text);
        gl.compileShader(s);
        return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
      };
      const vertex = shader(gl.VERTEX_SHADER, '#version 300 es\n' +
        'in vec2 corner;\n' +
        'void main() { gl_Position = vec4(corner, 0.0, 1.0); }\n');
      // Each pixel of the canvas is one pixel of the frame: exact, no filtering. The
      // frame comes as RGBA texels of four indices each, the upload browsers do fastest.
      const fragment = shader(gl.FRAGMENT_SHADER, '#version 300 es\n' +
        'precision highp float;\n' +
        'uniform sampler2D frame;\n' +
        'uniform sampler2D palette;\n' +
        'uniform int height;\n' +
        'out vec4 colour;\n' +
        'void main() {\n' +
        '  ivec2 at = ivec2(int(gl_FragCoord.x), height - 1 - int(gl_FragCoord.y));\n' +
        '  vec4 four = texelFetch(frame, ivec2(at.x >> 2, at.y), 0);\n' +
        '  int k = at.x & 3;\n' +
        '  float v = k == 0 ? four.r : k == 1 ? four.g : k == 2 ? four.b : four.a;\n' +
        '  colour = texelFetch(palette, ivec2(int(v * 255.0 + 0.5), 0), 0);\n' +
        '}\n');
      if (!vertex || !fragment) return false;
      const program = gl.createProgram();
      gl.attachShader(program, vertex);
      gl.attachShader(program, fragment);
      gl.bindAttribLocation(program, 0, 'corner');
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return false;
      gl.useProgram(program);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
      const texture = function (unit, internal, width, height) {
        gl.activeTexture(gl.TEXTURE0 + unit);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
        gl.texStorage2D(gl.TEXTURE_2D, 1, internal, width, height);
      };
      // Unit 1 is the palette's, unit 0 the frame's: it stays bound for the uploads.
      texture(1, gl.RGBA8, 256, 1);
      texture(0, gl.RGBA8, (w + 3) >> 2, h);
      gl.uniform1i(gl.getUniformLocation(program, 'frame'), 0);
      gl.uniform1i(gl.getUniformLocation(program, 'palette'), 1);
      gl.uniform1i(gl.getUniformLocation(program, 'height'), h);
      gl.viewport(0, 0, w, h);
      return !gl.isContextLost();
    },

    // The canvas's state, kept on the element across the page's runs: its size, its
    // gl or its 2D context, whether the gl is lost, and the run that draws on it now.
    open: function (canvas, w, h, prefer2d) {
      const state = { canvas: canvas, w: w, h: h, gl: null, context: null, lost: false, run: null,
        unfollow: null };
      const gl = !prefer2d && canvas.getContext('webgl2', { alpha: false, antialias: false, depth: false,
        stencil: false, preserveDrawingBuffer: true, powerPreference: 'low-power' });
      if (gl && quarvixDisplay.setUpGl(gl, w, h)) {
        state.gl = gl;
      } else {
        quarvixDisplay.goFlat(state);
      }
      canvas['quarvixCanvas'] = state;
      return state;
    },

    // On to a 2D context, on a fresh canvas when this one has had a WebGL context.
    goFlat: function (state) {
      const old = state.canvas;
      state.gl = null;
      state.lost = false;
      state.context = old.getContext('2d');
      if (state.context) return;
      const fresh = document.createElement('canvas');
      for (const a of Array.from(old.attributes)) fresh.setAttribute(a.name, a.value);
      const focused = document.activeElement === old;
      old.replaceWith(fresh);
      if (focused) fresh.focus();
      state.canvas = fresh;
      state.context = fresh.getContext('2d');
      fresh['quarvixCanvas'] = state;
      if (state.run) state.run['canvas'] = fresh;
    },

    // Shows the run's current frame again, for a canvas that lost it.
    showAgain: function (state) {
      const run = state.run;
      try {
        if (run && run['_quarvixShowAgain']) run['_quarvixShowAgain']();
      } catch (e) {
        // A run that has ended may refuse; the canvas then waits for the next run.
      }
    },
  },

  // Opens the canvas for frames of w x h pixels: 1 with WebGL 2, 0 with a 2D context.
  quarvixCanvasOpen__deps: ['$quarvixDisplay'],
  quarvixCanvasOpen: function (w, h) {
    Module['quarvixFrames'] = 0;
    Module['quarvixDraws'] = 0;
    // Every run of the page draws on the same canvas: what the first one set up
    // serves, lost context and all (its restore or the 2D canvas comes later).
    let state = Module['canvas']['quarvixCanvas'];
    if (!state || state.w !== w || state.h !== h) {
      state = quarvixDisplay.open(Module['canvas'], w, h, Module['quarvixCanvasPrefer'] === '2d');
    }
    // This run follows the context's loss and return from now on, and the last run
    // lets go of the canvas (its listeners would keep its whole instance alive).
    if (state.unfollow) state.unfollow();
    state.run = Module;
    Module['canvas'] = state.canvas;
    let timer = 0;
    const flatLater = function () {
      clearTimeout(timer);
      timer = setTimeout(function () {
        if (!state.lost) return;
        quarvixDisplay.goFlat(state);
        quarvixDisplay.showAgain(state);
      }, quarvixDisplay.LOST_CONTEXT_MS);
    };
    const lost = function (event) {
      // Without this the browser never gives the context back.
      event.preventDefault();
      state.lost = true;
      flatLater();
    };
    const restored = function () {
      clearTimeout(timer);
      if (!state.gl || !state.lost) return;
      state.lost = false;
      if (!quarvixDisplay.setUpGl(state.gl, state.w, state.h)) quarvixDisplay.goFlat(state);
      quarvixDisplay.showAgain(state);
    };
    const canvas = state.canvas;
    if (state.gl) {
      canvas.addEventListener('webglcontextlost', lost);
      canvas.addEventListener('webglcontextrestored', restored);
      if (state.lost) flatLater();
    }
    state.unfollow = function () {
      clearTimeout(timer);
      canvas.removeEventListener('webglcontextlost', lost);
      canvas.removeEventListener('webglcontextrestored', restored);
    };
    Module['quarvixCanvas'] = state;
    return state.gl ? 1 : 0;
  },

  // WebGL 2: shows h rows of w indices, pitch bytes apart from pixels on, at the top
  // left; the palette (256 x R, G, B, A at palette) is sent along when changed is
  // non-zero. 0 when the canvas has gone on to 2D, which then wants the frame in RGBA.
  quarvixCanvasShowIndexed: function (pixels, w, h, pitch, palette, changed) {
    const c = Module['quarvixCanvas'];
    if (!c.gl) return 0;
    Module['quarvixFrames']++;
    // Nothing is drawn on a lost context; its return shows the frame of that moment.
    if (c.lost || c.gl.isContextLost()) return 1;
    const timed = typeof Module['quarvixPaintMs'] === 'number';
    const start = timed ? performance.now() : 0;
    const gl = c.gl;
    if (changed) {
      gl.activeTexture(gl.TEXTURE1);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8, palette);
      gl.activeTexture(gl.TEXTURE0);
    }
    // The frame's rows are whole words apart: pitch / 4 texels. The row length goes
    // back to its default after, for every other upload on this context.
    const texels = (w + 3) >> 2;
    const padded = pitch >> 2 !== texels;
    if (padded) gl.pixelStorei(gl.UNPACK_ROW_LENGTH, pitch >> 2);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, texels, h, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8, pixels);
    if (padded) gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 0);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    Module['quarvixDraws']++;
    if (timed) Module['quarvixPaintMs'] += performance.now() - start;
    return 1;
  },

  // 2D: shows w x h RGBA pixels at rgba (the run's heap never moves, so one view of
  // it serves the whole run).
  quarvixCanvasShowRgba: function (rgba) {
    const timed = typeof Module['quarvixPaintMs'] === 'number';
    const start = timed ? performance.now() : 0;
    const c = Module['quarvixCanvas'];
    if (!Module['quarvixImage']) {
      Module['quarvixImage'] = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, c.w * c.h * 4), c.w, c.h);
    }
    c.context.putImageData(Module['quarvixImage'], 0, 0);
    Module['quarvixFrames']++;
    Module['quarvixDraws']++;
    if (timed) Module['quarvixPaintMs'] += performance.now() - start;
  },

  // A flip whose frame is the one on the canvas already: counted, not drawn.
  quarvixCanvasKept: function () {
    Module['quarvixFrames']++;
  },
});
