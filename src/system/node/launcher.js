// The converter for Node starts here. Node runs the handlers of signals only between turns of its
// event loop, which never turn while the WebAssembly converter runs; so the converter runs in a
// worker thread, and this main thread, idle meanwhile, takes Ctrl-C, SIGTERM and SIGHUP. A signal
// that comes while no save runs ends the program at once, as it ends any program; one that comes
// while a save runs is noted in the state both threads share, and the save, at its next moment
// when it knows exactly what it has made, removes that and lets this thread end the program as
// the signal asked.
//
// The shared state's words: 0 the save's state (0 idle, 1 saving, 2 interruption asked,
// 3 stopped), 2 one nothing ever changes, to wait on until the end.
(function() {
  var threads = require('worker_threads');
  if (!threads.isMainThread) {
    Rozuduzod();
    return;
  }
  var idle = 0, saving = 1, asked = 2, stopped = 3;
  var state = new Int32Array(new SharedArrayBuffer(3 * Int32Array.BYTES_PER_ELEMENT));
  var worker = new threads.Worker(__filename, {
    argv: process.argv.slice(2),
    workerData: {saveState: state},
  });
  var interruptions = ['SIGINT', 'SIGTERM', 'SIGHUP'];

  // Node's handling of the signal is stopped (then the system's default action is back, also
  // for SIGPIPE, which Node ignores), and the signal sent again.
  var endBySignal = function(signal) {
    interruptions.forEach(function(name) { process.removeAllListeners(name); });
    var nothing = function() {};
    process.on(signal, nothing);
    process.removeListener(signal, nothing);
    process.kill(process.pid, signal);
  };

  var interrupted = function(signal) {
    for (;;) {
      if (Atomics.compareExchange(state, 0, idle, stopped) == idle) {
        break;
      }
      if (Atomics.compareExchange(state, 0, saving, asked) == saving) {
        while (Atomics.load(state, 0) == asked) {
          Atomics.wait(state, 0, asked);
        }
        break;
      }
      if (Atomics.load(state, 0) == stopped) {
        break;
      }
    }
    endBySignal(signal);
  };

  interruptions.forEach(function(name) { process.on(name, interrupted); });
  worker.on('message', function(message) {
    if (message && message.endBySignal) {
      endBySignal(message.endBySignal);
    }
  });
  worker.on('exit', function(status) {
    interruptions.forEach(function(name) { process.removeListener(name, interrupted); });
    process.exitCode = status;
  });
})();
