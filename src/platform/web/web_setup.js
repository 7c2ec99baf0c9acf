// Before the program starts: drive C: is the directory /c, kept in the
// browser's IndexedDB (IDBFS) and read back from there; the support files
// (printer fonts, hwp.dat) come from the site into /data; the machine
// settings come from the page's query string (?adapter=mono).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var page = Module.modaon;
  var query = new URLSearchParams(location.search);
  if (query.get('adapter') === 'mono') ENV.MODAON_ADAPTER = 'mono';
  ENV.MODAON_DATA_DIR = '/data';

  FS.mkdir('/c');
  FS.mount(IDBFS, {}, '/c');
  // The program's fsync saves drive C: too (the runtime syncs the whole
  // mount of the file): it goes through saveDrive like every other save, so
  // that it waits its turn and a drive that could not be read is not saved.
  var drive = FS.lookupPath('/c').node.mount;
  drive.type = Object.create(IDBFS, {
    syncfs: {
      value: function (mount, populate, callback) {
        if (populate) return IDBFS.syncfs(mount, true, callback);
        page.saveDrive(function () { callback(null); });
      },
    },
  });
  addRunDependency('drive C:');
  // A drive that could not be read is never saved: its empty copy would be
  // written over the files kept in the storage.
  var driveWasRead = false;
  function readDrive() {
    FS.syncfs(true, function (error) {
      FS.chdir('/c');
      if (error) {
        page.driveUnreadable(error);
      } else {
        driveWasRead = true;
        page.driveRead();
      }
      removeRunDependency('drive C:');
    });
  }
  // Drive C: belongs to one tab at a time: two would each save their own
  // copy of it over the other's, and a file put there in one tab would be
  // gone when the other saved. A second tab waits until the first is
  // closed or its program has ended. (Without the Web Locks API, as on a
  // page that is not a secure context, every tab has it.)
  var LOCK = 'modaon drive C:';
  function hold(lock) {
    if (!lock) {
      page.driveBusy();
      return navigator.locks.request(LOCK, hold);
    }
    readDrive();
    return new Promise(function (release) { page.releaseDrive = release; });
  }
  if (navigator.locks) navigator.locks.request(LOCK, { ifAvailable: true }, hold);
  else readDrive();

  FS.mkdir('/data');
  ['ASCII.PFT', 'HANGUL.PFT', 'ASCII.LFT', 'HANGUL.LFT', 'hwp.dat'].forEach(function (name) {
    addRunDependency(name);
    fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function (data) {
      FS.writeFile('/data/' + name, new Uint8Array(data));
    }).catch(function (error) {
      console.warn('support file missing:', error);
    }).finally(function () {
      removeRunDependency(name);
    });
  });

  // One save at a time; a change during a save saves again after it. The
  // callbacks run once everything asked for before them is saved.
  var saving = false, again = false, waiting = [], running = [];
  page.saveDrive = function (done) {
    if (!driveWasRead) {
      if (done) done();
      return;
    }
    if (done) waiting.push(done);
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    running = waiting;
    waiting = [];
    IDBFS.syncfs(drive, false, function (error) {
      saving = false;
      if (error) page.storageFailed(error);
      running.forEach(function (callback) { callback(); });
      if (again) {
        again = false;
        page.saveDrive();
      }
    });
  };
});
