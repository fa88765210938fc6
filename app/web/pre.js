// The page's side of the game, run before the program starts: the options taken from the page's
// address, the loading bar, the persistent data folder and the program's output on the browser
// console.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');

  // Only these options come from the address, each as its own argument; the game's command line
  // checks the values as it checks a desktop one.
  var switches = { autoplay: '--autoplay', 'no-pause-on-focus-loss': '--no-pause-on-focus-loss' };
  var valued = { seed: '--seed', frames: '--frames', 'fixed-dt': '--fixed-dt', scene: '--scene' };
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (switches.hasOwnProperty(key)) {
      if (value !== '0' && value !== 'false') args.push(switches[key]);
    } else if (valued.hasOwnProperty(key)) {
      args.push(valued[key], value);
    }
  });
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');

  // Error lines of the game's log are errors on the console; everything else is plain output.
  Module['print'] = function (line) { console.log(line); };
  Module['printErr'] = function (line) {
    if (/^\[error\]/.test(line)) console.error(line);
    else if (/^\[warning\]/.test(line)) console.warn(line);
    else console.log(line);
  };

  function showProgress(fraction) {
    var percent = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
    fill.style.width = percent + '%';
    status.textContent = 'Loading ' + percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }
  // The content package reports "Downloading data... (loaded/total)".
  Module['setStatus'] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) showProgress(Number(m[1]) / Number(m[2]));
  };
  Module['onRuntimeInitialized'] = function () {
    showProgress(1);
    loading.classList.add('hidden');
  };
  Module['onAbort'] = function (what) {
    loading.classList.remove('hidden');
    loading.classList.add('failed');
    status.textContent = 'Gobble could not start: ' + what;
  };
  Module['gobbleEnded'] = function (code) {
    Module['gobbleExitCode'] = code;
    loading.classList.remove('hidden');
    loading.classList.add('failed');
    status.textContent = 'The game has ended. Reload the page to play again.';
  };

  // The data folder lives in the browser's storage: loaded before the program starts, and written
  // back after every durable write. A write asked for while one is running follows it.
  var syncing = false;
  var again = false;
  Module['gobbleSaves'] = 0;
  Module['gobblePersist'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('Gobble: cannot write the saved data to the browser storage: ' + error);
      else Module['gobbleSaves']++;
      if (again) {
        again = false;
        Module['gobblePersist']();
      }
    });
  };
  Module['gobbleSaving'] = function () { return syncing || again; };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('gobble-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('Gobble: cannot read the saved data from the browser storage: ' + error);
      removeRunDependency('gobble-data');
    });
  });

  // Browsers start sound only after the player touches the page: the sound library resumes its
  // audio context on the first key, click or touch (autoResumeAudioContext). Until then the
  // context's clock stands still and nothing is mixed, so the music begins at its start.
})();
