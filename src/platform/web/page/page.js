// The page around the program: the screen on the canvas, the keyboard, the
// beep, the file bar for drive C:, the printed pages and the farewell. The
// program reaches these through Module.modaon (web_library.js).
(function () {
  'use strict';
  var canvas = document.getElementById('screen');
  // Desynchronized: the canvas need not wait for the page's next frame
  // to show what was put on it, so a key's frame costs less.
  var context = canvas.getContext('2d', { desynchronized: true });
  var machine = document.getElementById('machine');
  var status = document.getElementById('status');
  var query = new URLSearchParams(location.search);
  var DRIVE = '/c/';

  var page = {
    keys: [],          // {code, state} the program has not taken yet
    wake: null,        // wakes the program waiting for a key
    timings: { firstScreenMs: null, keys: [] },
    console: '',
    filesPut: 0,       // uploads saved to the browser's storage
  };

  // --- The screen: whole-pixel scale that fits, or ?scale=N.
  function fit() {
    var fixed = parseInt(query.get('scale'), 10);
    var scale = fixed >= 1 && fixed <= 8 ? fixed :
      Math.min(machine.clientWidth / 640, machine.clientHeight / canvas.height);
    if (!(fixed >= 1) && scale >= 1) scale = Math.floor(scale);
    canvas.style.width = Math.round(640 * scale) + 'px';
    canvas.style.height = Math.round(canvas.height * scale) + 'px';
  }
  window.addEventListener('resize', fit);

  var keyStart = null;
  var frame = null;  // the program's picture of the screen, as the canvas takes it
  page.present = function (memory, pixels, height, x, y, width, rows) {
    if (canvas.height !== height) {
      canvas.height = height;
      fit();
    }
    // The picture stays in the program's memory; a new view of it when that
    // memory grew (its buffer changed) or the height did.
    if (!frame || frame.data.buffer !== memory || frame.data.byteOffset !== pixels ||
        frame.height !== height)
      frame = new ImageData(new Uint8ClampedArray(memory, pixels, 640 * height * 4), 640, height);
    context.putImageData(frame, 0, 0, x, y, width, rows);
    var now = performance.now();
    if (page.timings.firstScreenMs === null) page.timings.firstScreenMs = now;
    if (keyStart !== null) {
      page.timings.keys.push(now - keyStart);
      keyStart = null;
    }
  };

  // --- The keyboard, by physical key. The page's own controls keep theirs.
  var shiftDown = { ShiftLeft: false, ShiftRight: false };
  var browserKeys = { F11: true, F12: true };
  function onControl(event) {
    var target = event.target;
    return target && target !== canvas && target !== document.body &&
      /^(INPUT|SELECT|BUTTON|LABEL)$/.test(target.tagName);
  }
  document.addEventListener('keydown', function (event) {
    if (event.code in shiftDown) shiftDown[event.code] = true;
    if (onControl(event) || browserKeys[event.code]) return;
    event.preventDefault();
    var code = event.key === 'HangulMode' || event.code === 'Lang1' ? 'Lang1' : event.code;
    var state = 0;
    if (shiftDown.ShiftLeft) state |= 0x01;
    if (shiftDown.ShiftRight) state |= 0x02;
    if (event.shiftKey && !(state & 0x03)) state |= 0x01;
    if (event.ctrlKey) state |= 0x04;
    if (event.altKey) state |= 0x08;
    if (event.getModifierState && event.getModifierState('CapsLock')) state |= 0x10;
    if (event.getModifierState && event.getModifierState('NumLock')) state |= 0x20;
    page.keys.push({ code: code, state: state });
    if (keyStart === null) keyStart = performance.now();
    if (page.wake) page.wake();
  });
  document.addEventListener('keyup', function (event) {
    if (event.code in shiftDown) shiftDown[event.code] = false;
    if (!onControl(event)) event.preventDefault();
  });
  window.addEventListener('blur', function () {
    shiftDown.ShiftLeft = shiftDown.ShiftRight = false;
  });

  // --- The beep: a square wave of the frequency and length asked.
  var audio = null;
  page.beep = function (frequency, duration) {
    try {
      if (!audio) audio = new AudioContext();
      var oscillator = audio.createOscillator(), gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      gain.gain.value = 0.1;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      oscillator.stop(audio.currentTime + duration / 1000);
    } catch (error) {
      // No sound on this page (no audio device): the program goes on.
    }
  };

  // --- Drive C: and the file bar.
  function say(text) {
    status.textContent = text;
  }
  page.storageFailed = function (error) {
    say('브라우저 저장소를 쓸 수 없습니다 (' + error + ')');
  };
  // Until drive C: is read, nothing may be put on it or taken off: the
  // read would undo it, and a save would write an empty drive over it.
  var BUSY = '모다온이 다른 탭에서 돌고 있습니다. 그 탭을 닫으면 여기서 시작합니다';
  var driveReady = false, notReady = BUSY;
  page.driveBusy = function () {
    say(BUSY);
  };
  page.driveUnreadable = function (error) {
    notReady = '브라우저 저장소를 읽을 수 없습니다 (' + error + '): 이 탭에서 한 일은 저장되지 않습니다';
    say(notReady);
  };
  page.driveRead = function () {
    driveReady = true;
    if (status.textContent === BUSY) say('');
  };
  function driveFiles() {
    return FS.readdir(DRIVE).filter(function (name) {
      return name !== '.' && name !== '..' && FS.isFile(FS.stat(DRIVE + name).mode);
    }).sort();
  }
  var list = document.getElementById('files');
  function refreshList() {
    var chosen = list.value;
    list.textContent = '';
    driveFiles().forEach(function (name) {
      var option = document.createElement('option');
      option.value = option.textContent = name;
      list.appendChild(option);
    });
    if (chosen) list.value = chosen;
  }
  list.addEventListener('focus', refreshList);
  list.addEventListener('mousedown', refreshList);

  function putFiles(files) {
    if (!driveReady) return say(notReady);
    var pending = Array.prototype.slice.call(files);
    function next() {
      var file = pending.shift();
      if (!file) {
        page.saveDrive(function () {
          say('넣었습니다');
          refreshList();
          page.filesPut += 1;
        });
        canvas.focus();
        return;
      }
      var exists = driveFiles().some(function (name) {
        return name.toUpperCase() === file.name.toUpperCase();
      });
      if (exists && !confirm(file.name + ' 화일이 이미 있습니다. 바꿀까요?')) {
        next();
        return;
      }
      file.arrayBuffer().then(function (data) {
        // A new copy under a scratch name, then the rename: the old file
        // stays whole until the new one is.
        var scratch = DRIVE + '.upload-' + Date.now();
        FS.writeFile(scratch, new Uint8Array(data));
        driveFiles().forEach(function (name) {
          if (name !== file.name && name.toUpperCase() === file.name.toUpperCase())
            FS.unlink(DRIVE + name);
        });
        FS.rename(scratch, DRIVE + file.name);
        next();
      }, function () {
        say(file.name + ': 읽을 수 없습니다');
        next();
      });
    }
    next();
  }
  document.getElementById('upload').addEventListener('change', function (event) {
    putFiles(event.target.files);
    event.target.value = '';
  });
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    machine.classList.add('dropping');
  });
  document.addEventListener('dragleave', function () {
    machine.classList.remove('dropping');
  });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    machine.classList.remove('dropping');
    if (event.dataTransfer && event.dataTransfer.files.length) putFiles(event.dataTransfer.files);
  });

  function offer(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }
  // The list is read when it is opened: the program may have removed or
  // renamed the chosen file since. Says so; true while the file is there.
  function stillThere(name) {
    if (driveFiles().indexOf(name) >= 0) return true;
    refreshList();
    say(name + ' 화일이 없습니다');
    return false;
  }
  document.getElementById('download').addEventListener('click', function () {
    var chosen = list.value;
    refreshList();
    var name = chosen || list.value;
    if (!name) return say('드라이브 C:에 화일이 없습니다');
    if (!stillThere(name)) return;
    offer(new Blob([FS.readFile(DRIVE + name)], { type: 'application/octet-stream' }), name);
    canvas.focus();
  });
  document.getElementById('remove').addEventListener('click', function () {
    var name = list.value;
    if (!driveReady) return say(notReady);
    if (!name || !stillThere(name) || !confirm(name + ' 화일을 지울까요?')) return;
    FS.unlink(DRIVE + name);
    page.saveDrive(function () { say(name + ' 화일을 지웠습니다'); });
    refreshList();
    canvas.focus();
  });

  // --- The printer's pages, read by the print preview's own code.
  var pages = document.getElementById('pages');
  page.printedPage = function (bits, width, height, rowBytes) {
    var sheet = document.createElement('canvas');
    sheet.width = width;
    sheet.height = height;
    var picture = sheet.getContext('2d');
    var image = picture.createImageData(width, height);
    var data = image.data;
    data.fill(255);
    if (bits) {
      for (var y = 0; y < height; ++y) {
        for (var x = 0; x < width; ++x) {
          if (bits[y * rowBytes + (x >> 3)] & (0x80 >> (x & 7))) {
            var i = (y * width + x) * 4;
            data[i] = data[i + 1] = data[i + 2] = 0;
          }
        }
      }
    }
    picture.putImageData(image, 0, 0);
    var number = pages.querySelectorAll('img').length + 1;
    var img = document.createElement('img');
    img.src = sheet.toDataURL('image/png');
    img.alt = number + ' 쪽';
    var link = document.createElement('a');
    link.href = img.src;
    link.download = 'LPT1-' + number + '.png';
    link.textContent = number + ' 쪽 PNG';
    pages.appendChild(link);
    pages.appendChild(img);
  };
  document.getElementById('printed').addEventListener('click', function () {
    pages.textContent = '';
    var exists = driveFiles().indexOf('LPT1.PRN') >= 0;
    if (!exists) return say('인쇄한 것이 없습니다 (LPT1.PRN)');
    var link = document.createElement('a');
    link.textContent = 'LPT1.PRN';
    link.href = '#';
    link.addEventListener('click', function (event) {
      event.preventDefault();
      offer(new Blob([FS.readFile(DRIVE + 'LPT1.PRN')]), 'LPT1.PRN');
    });
    pages.appendChild(link);
    // The call's value is lost while the program waits for a key (its
    // Asyncify sleep): the pages are counted as they come.
    Module.ccall('modaon_print_pages', 'number', ['string'], [DRIVE + 'LPT1.PRN']);
    say(pages.querySelectorAll('img').length + ' 쪽');
    pages.hidden = false;
    canvas.focus();
  });

  // --- The document viewer's page in a new tab.
  page.openPage = function (html) {
    var url = URL.createObjectURL(new Blob([html], { type: 'text/html;charset=utf-8' }));
    page.lastPage = url;
    if (!window.open(url, '_blank')) say('새 창을 열 수 없습니다: 팝업을 허용해 주셔요');
  };

  // --- The end: the farewell lines and a button to start again.
  page.consoleWrite = function (text) {
    page.console += text;
  };
  page.programEnded = function () {
    page.saveDrive(function () {
      page.ended = true;
      // Another tab waiting for drive C: may have it now; this one keeps
      // its hands off it.
      driveReady = false;
      if (page.releaseDrive) page.releaseDrive();
    });
    document.getElementById('console').textContent = page.console;
    machine.hidden = true;
    document.getElementById('farewell').hidden = false;
    document.getElementById('restart').focus();
  };
  document.getElementById('restart').addEventListener('click', function () {
    location.reload();
  });

  fit();
  canvas.focus();
  window.Module = { modaon: page, canvas: canvas };
})();
