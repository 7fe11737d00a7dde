// Start-up of the browser build: the program's data folder (save file, analytics) lives in
// the page's IndexedDB. It is read in before main runs, and written back whenever the program
// reports that a file in it changed (after every save); syncs never overlap. When the page is
// hidden or left, `flushData` writes the folder in one transaction begun before it returns,
// as the page may not live to finish a whole sync.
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

  // Every file and folder under the data folder, as IDBFS stores them.
  function localEntries(path, out) {
    FS.readdir(path).forEach(function (name) {
      if (name === "." || name === "..") return;
      var child = path + "/" + name;
      IDBFS.loadLocalEntry(child, function (err, entry) {
        if (!err) out.push([child, entry]);
      });
      if (FS.isDir(FS.stat(child).mode)) localEntries(child, out);
    });
    return out;
  }

  // Writes the folder now, in one transaction; false where that cannot start (no database
  // opened yet), and then a normal sync is begun instead.
  function flush() {
    var db = IDBFS.dbs && IDBFS.dbs[dir];
    if (!db) {
      persist();
      return false;
    }
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      localEntries(dir, []).forEach(function (pair) {
        store.put(pair[1], pair[0]);
      });
      transaction.onerror = function (e) {
        console.error("save folder: cannot write to the browser's storage: " +
                      (transaction.error || e));
      };
      // Sent at once rather than when the page's task ends, which a closing page may not see.
      if (transaction.commit) transaction.commit();
      return true;
    } catch (e) {
      console.error("save folder: cannot write to the browser's storage: " + e);
      persist();
      return false;
    }
  }

  Module["persistData"] = persist;
  Module["flushData"] = flush;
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
