// The page side of web_page.h: what the program calls in the browser. The
// page (page.js) fills Module.modaon.keys and shows what these hand it.
mergeInto(LibraryManager.library, {
  modaon_next_key: function (code, size) {
    var key = Module.modaon.keys.shift();
    if (!key) return -1;
    stringToUTF8(key.code, code, size);
    return key.state;
  },

  modaon_wait: function (timeout_ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var page = Module.modaon;
      var timer = null;
      var done = false;
      function wake() {
        if (done) return;
        done = true;
        page.wake = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      }
      if (page.keys.length > 0 && timeout_ms !== 0) {
        setTimeout(wake, 0);
        return;
      }
      page.wake = wake;
      if (timeout_ms >= 0) timer = setTimeout(wake, timeout_ms);
    });
  },

  modaon_present: function (pixels, height, x, y, width, rows) {
    Module.modaon.present(HEAPU8.buffer, pixels, height, x, y, width, rows);
  },

  modaon_beep: function (frequency, duration) {
    Module.modaon.beep(frequency, duration);
  },

  modaon_files_changed: function () {
    Module.modaon.saveDrive();
  },

  modaon_open_page: function (html, size) {
    Module.modaon.openPage(UTF8ToString(html, size));
  },

  modaon_console_write: function (text, size) {
    Module.modaon.consoleWrite(UTF8ToString(text, size));
  },

  modaon_program_ended: function () {
    Module.modaon.programEnded();
  },

  modaon_printed_page: function (bits, width, height, row_bytes) {
    Module.modaon.printedPage(bits ? HEAPU8.subarray(bits, bits + height * row_bytes) : null,
                              width, height, row_bytes);
  },
});
