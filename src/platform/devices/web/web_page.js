// The browser's side of the web host: the canvas it draws into, the page's storage, downloads
// and full screen. Linked into pluvaro.js with --js-library; the page (index.html) provides the
// canvas #screen and reads Module.pluvaro for the frame counter and the program's end.
mergeInto(LibraryManager.library, {
  $pluvaroCanvas: {
    image: null,      // an ImageData viewing the program's pixels, made again when they move
    size: null,       // the stage's size on the display in device pixels, measured on a resize
    screen: function () { return document.getElementById('screen'); },
    stage: function () { return document.getElementById('stage'); },
    sized: function (canvas, width, height) {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      return canvas;
    },
    // The layout is read once and then only when the stage's box or the display's pixel ratio
    // changes, never per frame.
    measure: function () {
      const box = this.stage().getBoundingClientRect();
      const ratio = window.devicePixelRatio || 1;
      this.size = [Math.max(1, Math.round(box.width * ratio)),
                   Math.max(1, Math.round(box.height * ratio))];
    },
    watchSize: function () {
      if (this.size !== null) return;
      this.measure();
      new ResizeObserver(() => this.measure()).observe(this.stage());
      const watchRatio = () => {
        matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
            .addEventListener('change', () => { this.measure(); watchRatio(); }, { once: true });
      };
      watchRatio();
    },
    // The canvas's box on the stage, in device pixels: the browser enlarges the picture, sharp.
    place: function (screen, left, top, width, height) {
      const ratio = window.devicePixelRatio || 1;
      const style = screen.style;
      style.left = left / ratio + 'px';
      style.top = top / ratio + 'px';
      style.width = width / ratio + 'px';
      style.height = height / ratio + 'px';
    },
    // The RGBA pixels at `pixels` as ImageData: a view on the program's memory, no copy.
    view: function (pixels, width, height) {
      const image = this.image;
      if (image === null || image.width !== width || image.height !== height ||
          image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels) {
        this.image = new ImageData(
            new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
      }
      return this.image;
    },
  },

  // Suspends the program (Asyncify) for `millis`; below a millisecond only until the browser has
  // handled what waits, through a message, which unlike a zero timeout is not held back to 4 ms.
  // A hidden page waits on a timeout, which the browser slows down, so that it costs no CPU.
  pluvaro_sleep__deps: ['$Asyncify'],
  pluvaro_sleep: function (millis) {
    Asyncify.handleSleep((wakeUp) => {
      if (millis >= 1 || document.hidden) {
        setTimeout(wakeUp, millis);
        return;
      }
      const channel = new MessageChannel();
      channel.port1.onmessage = () => wakeUp();
      channel.port2.postMessage(0);
    });
  },

  pluvaro_canvas_size__deps: ['$pluvaroCanvas'],
  pluvaro_canvas_size: function (widthOut, heightOut) {
    pluvaroCanvas.watchSize();
    HEAP32[widthOut >> 2] = pluvaroCanvas.size[0];
    HEAP32[heightOut >> 2] = pluvaroCanvas.size[1];
  },

  pluvaro_canvas_present__deps: ['$pluvaroCanvas'],
  pluvaro_canvas_present: function (pixels, width, height, firstRow, rowCount, firstColumn,
                                    columnCount, drawableWidth, drawableHeight, left, top, scaleX,
                                    scaleY, whole, emulatedMillis) {
    const c = pluvaroCanvas;
    // The canvas holds the picture at its own size, and only the rectangle that changed is put
    // into it; its box on the black stage, set when the layout changes, enlarges it by whole
    // factors.
    const screen = c.sized(c.screen(), width, height);
    let x = firstColumn, columns = columnCount, y = firstRow, rows = rowCount;
    if (whole) {
      c.place(screen, left, top, width * scaleX, height * scaleY);
      [x, columns, y, rows] = [0, width, 0, height];
      Module.pluvaro.layoutSize = [drawableWidth, drawableHeight];
    }
    if (columns > 0 && rows > 0) {
      screen.getContext('2d').putImageData(c.view(pixels, width, height), 0, 0, x, y, columns,
                                           rows);
    }
    Module.pluvaro.shownAtMillis = emulatedMillis;
    Module.pluvaro.frames++;
  },

  pluvaro_download_picture__deps: ['$pluvaroCanvas'],
  pluvaro_download_picture: function (pixels, width, height, name) {
    const canvas = pluvaroCanvas.sized(document.createElement('canvas'), width, height);
    canvas.getContext('2d').putImageData(
        new ImageData(new Uint8ClampedArray(HEAPU8.subarray(pixels, pixels + width * height * 4)),
                      width, height), 0, 0);
    const file = UTF8ToString(name);
    canvas.toBlob((png) => Module.pluvaro.download(png, file), 'image/png');
  },

  pluvaro_download_text: function (text, name) {
    Module.pluvaro.download(new Blob([UTF8ToString(text)], { type: 'text/x-sh' }),
                            UTF8ToString(name));
  },

  pluvaro_address_fragment: function (buffer, capacity) {
    const fragment = location.hash.replace(/^#/, '');
    const size = lengthBytesUTF8(fragment);
    if (size < capacity) stringToUTF8(fragment, buffer, capacity);
    return size;
  },

  pluvaro_offer_replay: function (fragment, name) {
    Module.pluvaro.offerReplay(UTF8ToString(fragment), UTF8ToString(name));
  },

  // The canvas's stage goes full screen with the notes over the canvas.
  pluvaro_toggle_fullscreen: function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      const stage = document.getElementById('stage');
      if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    }
  },

  pluvaro_page_visible: function () {
    return document.hidden ? 0 : 1;
  },

  pluvaro_show_status: function (line, message) {
    Module.pluvaro.showStatus(UTF8ToString(line), UTF8ToString(message));
  },

  // The settings file's bytes in the page's storage as the page was loaded, copied to `buffer`
  // (at most `capacity`); -1 when the storage held none.
  pluvaro_storage_read: function (buffer, capacity) {
    const bytes = Module.pluvaro.settingsAtLoad;
    if (bytes === null) return -1;
    const count = Math.min(bytes.length, capacity);
    HEAPU8.set(bytes.subarray(0, count), buffer);
    return count;
  },

  pluvaro_storage_write: function (buffer, size) {
    Module.pluvaro.storeSettings(HEAPU8.slice(buffer, buffer + size));
  },

  pluvaro_replay_reached: function () {
    Module.pluvaro.replayReached = true;
  },

  pluvaro_program_ended: function (status, report) {
    Module.pluvaro.ended(status, UTF8ToString(report));
  },
});
