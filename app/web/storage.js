// Start-up of the browser build: the program's data folder (save file, analytics) lives in
// the page's IndexedDB. It is read in before main runs, and written back whenever the program
// reports that a file in it changed (after every save); syncs never overlap.
(function () {
  var dir = "/save";
  var busy = false;
  var again = false;

  function persist() {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error("save folder: cannot write to the browser's storage: " + err);
      if (Module["onPersisted"]) Module["onPersisted"](err);
      if (again) {
        again = false;
        persist();
      }
    });
  }

  Module["persistData"] = persist;
  Module["arguments"] = (Module["arguments"] || []).concat(["--data-dir", dir]);
  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency("save-folder");
    FS.syncfs(true, function (err) {
      if (err) console.error("save folder: cannot read the browser's storage: " + err);
      removeRunDependency("save-folder");
    });
  });
})();
