// The converter for Node starts here. Node runs the handlers of signals only between turns of its
// event loop, which never turn while the WebAssembly converter runs; so the converter runs in a
// worker thread, and this main thread, idle meanwhile, takes Ctrl-C, SIGTERM and SIGHUP. A signal
// that comes while no save runs ends the program at once, as it ends any program; one that comes
// while a save runs is noted in the state both threads share, and the save, at its next moment
// when it knows exactly what it has made, removes that and lets this thread end the program as
// the signal asked. At such a moment the save asks this thread whether a signal came (a message
// answered after the turn of the event loop that takes it, which takes every signal sent before).
//
// The shared state's words: 0 the save's state (0 idle, 1 saving, 2 interruption asked,
// 3 stopped), 1 the number of questions answered, 2 one nothing ever changes, to wait on.
//
// Node cannot start a worker thread in a working directory that has no path (on a file system
// detached while in use): there the converter runs on this thread, and a signal during a save
// ends it at once, leaving the temporary file behind.
(function() {
  var threads = require('worker_threads');
  var workingDirectoryHasAPath = function() {
    try {
      process.cwd();
      return true;
    } catch (error) {
      return false;
    }
  };
  if (!threads.isMainThread || !workingDirectoryHasAPath()) {
    Rozuduzod();
    return;
  }
  var idle = 0, saving = 1, asked = 2;
  var state = new Int32Array(new SharedArrayBuffer(3 * Int32Array.BYTES_PER_ELEMENT));
  var worker = new threads.Worker(__filename, {
    argv: process.argv.slice(2),
    workerData: {saveState: state},
  });
  var interruptions = ['SIGINT', 'SIGTERM', 'SIGHUP'];
  var askedBy = null;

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
    if (Atomics.compareExchange(state, 0, idle, 3) == idle) {
      endBySignal(signal);
    } else if (Atomics.compareExchange(state, 0, saving, asked) == saving) {
      askedBy = signal;
    }
  };

  interruptions.forEach(function(name) { process.on(name, interrupted); });
  worker.on('message', function(message) {
    if (message.checkpoint) {
      setImmediate(function() {
        Atomics.add(state, 1, 1);
        Atomics.notify(state, 1);
      });
    } else if (message.stopped) {
      endBySignal(askedBy);
    } else if (message.endBySignal) {
      endBySignal(message.endBySignal);
    }
  });
  worker.on('exit', function(status) {
    process.exitCode = status;
  });
})();
