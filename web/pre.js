// Runs inside the game's module before main(): the saves folder lives in IndexedDB.
// /persistent is filled from IndexedDB before the game reads its saves, and copied back after
// every save the game writes (Application::PersistentDataWritten calls Module.sbFlushSaves).
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('sb-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saved progress could not be read from the browser: ' + err);
    removeRunDependency('sb-saves');
  });
});

// One copy to IndexedDB at a time; a save written meanwhile is copied right after.
Module.sbSaves = { busy: false, again: false, flushed: 0, failed: 0 };
Module.sbFlushSaves = function () {
  var s = Module.sbSaves;
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  FS.syncfs(false, function (err) {
    s.busy = false;
    if (err) {
      s.failed++;
      console.warn('Progress could not be saved in the browser: ' + err);
    } else {
      s.flushed++;
    }
    if (s.again) {
      s.again = false;
      Module.sbFlushSaves();
    }
  });
};
