// Runs before the game starts in the page. The settings store lives in /persist, a folder backed
// by the browser's IndexedDB: it is loaded before main() runs, and copied back after every write
// of the store (the program calls Module.skokanPersist).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('skokan-persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('skokan: saved settings could not be read from this browser: ' + err);
    removeRunDependency('skokan-persist');
  });
});

// One copy at a time; a write during a copy asks for one more after it. Module.skokanPersisted
// counts finished copies, and Module.skokanPersistIdle() tells that no copy is under way or asked
// for, so a page (or a test) can wait until a save is safe.
Module.skokanPersisted = 0;
(function () {
  var busy = false, again = false;
  function copy() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.warn('skokan: settings could not be saved in this browser: ' + err);
      busy = false;
      Module.skokanPersisted++;
      if (again) copy();
    });
  }
  Module.skokanPersist = function () {
    if (busy) again = true;
    else copy();
  };
  Module.skokanPersistIdle = function () {
    return !busy && !again;
  };
})();
