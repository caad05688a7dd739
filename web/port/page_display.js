// The page's canvas as web/port/page_display.cpp draws on it (an Emscripten JavaScript
// library, linked with --js-library). With WebGL 2 the 8-bit frame goes to the GPU as
// it is, one byte a pixel (four to a texel), and a shader looks each index up in the 256 colours of the
// palette; without it, the C side makes the frame RGBA and it is put on a 2D canvas.
// Either way the canvas keeps its last frame, readable as an image
// (preserveDrawingBuffer), and Module.quarvixFrames counts the frames shown. When
// Module.quarvixPaintMs is a number, the time spent handing each frame to the
// canvas is added to it (the pass benchmark reads it).
mergeInto(LibraryManager.library, {
  // Opens the canvas for frames of w x h pixels: 1 with WebGL 2, 0 with a 2D context.
  quarvixCanvasOpen: function (w, h) {
    const canvas = Module['canvas'];
    Module['quarvixFrames'] = 0;
    // Every run of the page draws on the same canvas: what the first one set up serves.
    const kept = canvas['quarvixCanvas'];
    if (kept && kept.w === w && kept.h === h && !(kept.gl && kept.gl.isContextLost())) {
      Module['quarvixCanvas'] = kept;
      return kept.gl ? 1 : 0;
    }
    // Module.quarvixCanvasPrefer '2d' asks for the 2D canvas (the pass benchmark's
    // comparison).
    const gl = Module['quarvixCanvasPrefer'] !== '2d' && canvas.getContext('webgl2', { alpha: false, antialias: false, depth: false,
      stencil: false, preserveDrawingBuffer: true, powerPreference: 'low-power' });
    const made = gl && (function () {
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
      if (!vertex || !fragment) return null;
      const program = gl.createProgram();
      gl.attachShader(program, vertex);
      gl.attachShader(program, fragment);
      gl.bindAttribLocation(program, 0, 'corner');
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
      gl.useProgram(program);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
      const texture = function (unit, internal, width, height, format) {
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
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      gl.viewport(0, 0, w, h);
      return { gl: gl, w: w, h: h };
    })();
    const state = made && !gl.isContextLost() ? made : { context: canvas.getContext('2d'), w: w, h: h };
    canvas['quarvixCanvas'] = state;
    Module['quarvixCanvas'] = state;
    return state.gl ? 1 : 0;
  },

  // WebGL 2: shows h rows of w indices, pitch bytes apart from pixels on, at the top
  // left; the palette (256 x R, G, B, A at palette) is sent along when changed is
  // non-zero.
  quarvixCanvasShowIndexed: function (pixels, w, h, pitch, palette, changed) {
    const timed = typeof Module['quarvixPaintMs'] === 'number';
    const start = timed ? performance.now() : 0;
    const c = Module['quarvixCanvas'];
    const gl = c.gl;
    if (changed) {
      gl.activeTexture(gl.TEXTURE1);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8, palette);
      gl.activeTexture(gl.TEXTURE0);
    }
    // SDL's rows are whole words apart: pitch / 4 texels.
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, pitch >> 2);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, (w + 3) >> 2, h, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8, pixels);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    Module['quarvixFrames']++;
    if (timed) Module['quarvixPaintMs'] += performance.now() - start;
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
    if (timed) Module['quarvixPaintMs'] += performance.now() - start;
  },
});
