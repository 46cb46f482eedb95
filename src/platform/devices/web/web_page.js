// The browser's side of the web host: the canvas it draws into, the page's storage, downloads
// and full screen. Linked into pluvaro.js with --js-library; the page (index.html) provides the
// canvas #screen and reads Module.pluvaro for the frame counter and the program's end.
mergeInto(LibraryManager.library, {
  $pluvaroCanvas: {
    source: null,     // the picture at its own size
    prescaled: null,  // enlarged by whole factors, nearest neighbour
    screen: function () { return document.getElementById('screen'); },
    sized: function (canvas, width, height) {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      return canvas;
    },
    // The RGBA pixels at `pixels` as a canvas of their own size.
    picture: function (canvas, pixels, width, height) {
      this.sized(canvas, width, height);
      const bytes = HEAPU8.subarray(pixels, pixels + width * height * 4);
      canvas.getContext('2d').putImageData(
          new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
      return canvas;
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
    // The canvas's size on the display, in device pixels.
    const box = pluvaroCanvas.screen().getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    HEAP32[widthOut >> 2] = Math.max(1, Math.round(box.width * ratio));
    HEAP32[heightOut >> 2] = Math.max(1, Math.round(box.height * ratio));
  },

  pluvaro_canvas_present__deps: ['$pluvaroCanvas'],
  pluvaro_canvas_present: function (pixels, width, height, drawableWidth, drawableHeight,
                                    prescaleX, prescaleY, x, y, pictureWidth, pictureHeight,
                                    emulatedMillis) {
    const c = pluvaroCanvas;
    c.source = c.picture(c.source || document.createElement('canvas'), pixels, width, height);
    c.prescaled = c.sized(c.prescaled || document.createElement('canvas'), width * prescaleX,
                          height * prescaleY);
    const enlarged = c.prescaled.getContext('2d');
    enlarged.imageSmoothingEnabled = false;
    enlarged.drawImage(c.source, 0, 0, c.prescaled.width, c.prescaled.height);
    const screen = c.sized(c.screen(), drawableWidth, drawableHeight);
    const context = screen.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, drawableWidth, drawableHeight);
    // Only the last, smaller step to the final size is filtered.
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'medium';
    context.drawImage(c.prescaled, x, y, pictureWidth, pictureHeight);
    Module.pluvaro.shownAtMillis = emulatedMillis;
    Module.pluvaro.frames++;
  },

  pluvaro_download_picture__deps: ['$pluvaroCanvas'],
  pluvaro_download_picture: function (pixels, width, height, name) {
    const canvas = pluvaroCanvas.picture(document.createElement('canvas'), pixels, width, height);
    const file = UTF8ToString(name);
    canvas.toBlob((png) => Module.pluvaro.download(png, file), 'image/png');
  },

  pluvaro_download_text: function (text, name) {
    Module.pluvaro.download(new Blob([UTF8ToString(text)], { type: 'text/x-sh' }),
                            UTF8ToString(name));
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

  // The stored bytes of the settings file, copied to `buffer` (at most `capacity`); -1 when the
  // storage holds none.
  pluvaro_storage_read: function (buffer, capacity) {
    const bytes = Module.pluvaro.storedSettings();
    if (bytes === null) return -1;
    const count = Math.min(bytes.length, capacity);
    HEAPU8.set(bytes.subarray(0, count), buffer);
    return count;
  },

  pluvaro_storage_write: function (buffer, size) {
    Module.pluvaro.storeSettings(HEAPU8.slice(buffer, buffer + size));
  },

  pluvaro_program_ended: function (status, report) {
    Module.pluvaro.ended(status, UTF8ToString(report));
  },
});
