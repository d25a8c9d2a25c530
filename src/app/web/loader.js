// The page's own loading of the game, before the module runs: the loading screen with a progress
// bar in bytes and percent, a clear message and a retry button when a file cannot be fetched, the
// service worker that keeps the game for offline play, and the screen shown when the game exits.
//
// The module (skokan.wasm) and the packed assets (skokan.data) are fetched here, counting the
// bytes as they arrive, and handed to the module's script once both are in (Module.wasmBinary and
// Module.getPreloadedPackage), so nothing is fetched twice. Their sizes come from the page
// (the JSON in #skokan-files, written by scripts/web.sh).
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var text = document.getElementById('loading-text');
  var problem = document.getElementById('loading-problem');
  var problemText = document.getElementById('loading-problem-text');
  var retry = document.getElementById('loading-retry');
  var sizes = {};
  try {
    sizes = JSON.parse(document.getElementById('skokan-files').textContent);
  } catch (e) {}
  var names = ['skokan.wasm', 'skokan.data'];
  var received = {};  // bytes in so far, per file
  var done = {};      // the whole file, per file, once in

  function megabytes(n) {
    return (n / 1048576).toFixed(1) + ' MB';
  }

  function showProgress() {
    var total = 0, got = 0;
    names.forEach(function (n) {
      total += sizes[n] || 0;
      got += Math.min(received[n] || 0, sizes[n] || Infinity);
    });
    var percent = total > 0 ? Math.min(100, Math.floor((100 * got) / total)) : 0;
    bar.style.width = percent + '%';
    bar.parentNode.setAttribute('aria-valuenow', String(percent));
    text.textContent = total > 0 ? megabytes(got) + ' of ' + megabytes(total) + ' \u00b7 ' + percent + ' %'
                                 : megabytes(got);
    Module.skokanLoad = { loaded: got, total: total, percent: percent };
  }

  // One file, read as a stream so that its bytes count as they arrive.
  function fetchFile(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ' could not be loaded (the server answered ' + response.status + ')');
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) {
          received[name] = b.byteLength;
          showProgress();
          return b;
        });
      }
      var reader = response.body.getReader(), parts = [], size = 0;
      function next() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(size), at = 0;
            parts.forEach(function (p) {
              all.set(p, at);
              at += p.length;
            });
            return all.buffer;
          }
          parts.push(r.value);
          size += r.value.length;
          received[name] = size;
          showProgress();
          return next();
        });
      }
      return next();
    }, function () {
      throw new Error(name + ' could not be loaded (no connection to the server)');
    });
  }

  function fail(message) {
    problemText.textContent = message;
    problem.hidden = false;
    bar.parentNode.classList.add('failed');
  }

  function startModule() {
    Module.wasmBinary = done['skokan.wasm'];
    Module.getPreloadedPackage = function () {
      var data = done['skokan.data'];
      done['skokan.data'] = null;  // the module keeps its own copy
      return data;
    };
    var template = document.getElementById('skokan-module');
    var original = template.content.querySelector('script');
    var script = document.createElement('script');
    script.src = original.getAttribute('src');
    script.onerror = function () {
      script.remove();
      fail(script.getAttribute('src') + ' could not be loaded');
    };
    document.body.appendChild(script);
  }

  function load() {
    problem.hidden = true;
    bar.parentNode.classList.remove('failed');
    showProgress();
    var waits = names.filter(function (n) { return !done[n]; }).map(function (n) {
      received[n] = 0;
      return fetchFile(n).then(function (b) { done[n] = b; });
    });
    Promise.all(waits).then(startModule, function (e) { fail(e.message); });
  }
  retry.addEventListener('click', load);

  // The game's first frame hides the loading screen (the module calls this).
  Module.skokanStarted = function () {
    showProgress();
    loading.hidden = true;
  };

  // Exit: a page cannot close itself, so it says goodbye and offers the game again.
  Module.skokanEnded = function () {
    document.getElementById('canvas').style.visibility = 'hidden';
    document.getElementById('thanks').hidden = false;
  };
  document.getElementById('thanks-again').addEventListener('click', function () {
    location.reload();
  });

  // Offline play: the service worker keeps this version's files; a new version replaces them
  // when the page is next opened. (Only where the page is served securely, or from this machine.)
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('skokan: offline play is not available: ' + e);
    });
  }

  load();
})();
