// The calls the Node implementation makes of Node itself, as imports of the WebAssembly module:
// Node's own synchronous file API, on paths handed over as bytes (a Buffer), so that a name that
// is not UTF-8 reaches the file system as the same bytes. Each call answers 0, or the number the
// host system gives the error that Node met (os.constants.errno), which the C++ side reports.

var NodeSystemLibrary = {
  // The host system's number of the error `error`, thrown by Node or by JavaScript itself.
  $nodeErrorNumber: function(error) {
    var numbers = require('os').constants.errno;
    if (error && typeof error.code == 'string' && error.code in numbers) {
      return numbers[error.code];
    }
    // A buffer that cannot be had ("Array buffer allocation failed") is memory running out.
    if (error instanceof RangeError && !error.code) {
      return numbers.ENOMEM;
    }
    return numbers.EIO;
  },

  // 0 when `action` succeeds, else the number of its error.
  $nodeCall__deps: ['$nodeErrorNumber'],
  $nodeCall: function(action) {
    try {
      action();
      return 0;
    } catch (error) {
      return nodeErrorNumber(error);
    }
  },

  $nodeBytes: function(pointer, length) {
    return Buffer.from(HEAPU8.subarray(pointer, pointer + length));
  },

  // Writes the status to the 12 unsigned 32-bit words at `pointer` (see node_files.hpp).
  $nodeStoreStatus: function(status, pointer) {
    var low = function(value) { return Number(BigInt.asUintN(32, value)); };
    var high = function(value) { return Number(BigInt.asUintN(32, value >> BigInt(32))); };
    var kind = status.isFile() ? 1 : status.isDirectory() ? 2 : status.isSymbolicLink() ? 3 :
               status.isFIFO() ? 4 : 5;
    var words = [kind, low(status.mode), low(status.uid), low(status.gid),
                 low(status.size), high(status.size), low(status.dev), high(status.dev),
                 low(status.ino), high(status.ino),
                 Number(status.mtimeNs / BigInt(1000000000)),
                 Number(status.mtimeNs % BigInt(1000000000))];
    HEAPU32.set(words, pointer >> 2);
  },

  // The host number of the error named `name` (ENOENT, ...), or -1 where the host has none.
  rozuduzod_node_error_number: function(name) {
    var numbers = require('os').constants.errno;
    var text = UTF8ToString(name);
    return text in numbers ? numbers[text] : -1;
  },

  // How a file is opened, by the C++ side's numbers (node_files.hpp).
  $nodeOpenFlags: function(how) {
    var c = require('fs').constants;
    switch (how) {
      case 0: return c.O_RDONLY | c.O_NOCTTY;
      case 1: return c.O_RDONLY | c.O_NOCTTY | c.O_NONBLOCK;
      case 2: return c.O_WRONLY | c.O_CREAT | c.O_EXCL | c.O_NOCTTY;
      case 3: return c.O_WRONLY | c.O_CREAT | c.O_NOCTTY;
      default: return c.O_RDONLY | (c.O_DIRECTORY || 0);
    }
  },

  rozuduzod_node_open__deps: ['$nodeCall', '$nodeBytes', '$nodeOpenFlags'],
  rozuduzod_node_open: function(path, length, how, mode, fd) {
    return nodeCall(function() {
      HEAP32[fd >> 2] = require('fs').openSync(nodeBytes(path, length), nodeOpenFlags(how), mode);
    });
  },

  rozuduzod_node_close__deps: ['$nodeCall'],
  rozuduzod_node_close: function(fd) {
    return nodeCall(function() { require('fs').closeSync(fd); });
  },

  rozuduzod_node_fstat__deps: ['$nodeCall', '$nodeStoreStatus'],
  rozuduzod_node_fstat: function(fd, status) {
    return nodeCall(function() {
      nodeStoreStatus(require('fs').fstatSync(fd, {bigint: true}), status);
    });
  },

  // Links followed (stat) or not (lstat).
  rozuduzod_node_stat__deps: ['$nodeCall', '$nodeBytes', '$nodeStoreStatus'],
  rozuduzod_node_stat: function(path, length, follow, status) {
    return nodeCall(function() {
      var fs = require('fs');
      var bytes = nodeBytes(path, length);
      nodeStoreStatus(follow ? fs.statSync(bytes, {bigint: true})
                             : fs.lstatSync(bytes, {bigint: true}), status);
    });
  },

  // Reads at `position`, or where the file stands when it is negative (a pipe).
  rozuduzod_node_read__deps: ['$nodeCall'],
  rozuduzod_node_read: function(fd, buffer, size, position, count) {
    return nodeCall(function() {
      HEAPU32[count >> 2] =
          require('fs').readSync(fd, HEAPU8, buffer, size, position < 0 ? null : position);
    });
  },

  rozuduzod_node_write__deps: ['$nodeCall'],
  rozuduzod_node_write: function(fd, buffer, size, count) {
    return nodeCall(function() {
      HEAPU32[count >> 2] = require('fs').writeSync(fd, HEAPU8, buffer, size);
    });
  },

  rozuduzod_node_fsync__deps: ['$nodeCall'],
  rozuduzod_node_fsync: function(fd) {
    return nodeCall(function() { require('fs').fsyncSync(fd); });
  },

  rozuduzod_node_fchown__deps: ['$nodeCall'],
  rozuduzod_node_fchown: function(fd, uid, gid) {
    // -1 keeps the owner.
    var owner = uid >>> 0 == 0xFFFFFFFF ? -1 : uid >>> 0;
    return nodeCall(function() { require('fs').fchownSync(fd, owner, gid >>> 0); });
  },

  rozuduzod_node_fchmod__deps: ['$nodeCall'],
  rozuduzod_node_fchmod: function(fd, mode) {
    return nodeCall(function() { require('fs').fchmodSync(fd, mode); });
  },

  rozuduzod_node_rename__deps: ['$nodeCall', '$nodeBytes'],
  rozuduzod_node_rename: function(from, from_length, to, to_length) {
    return nodeCall(function() {
      require('fs').renameSync(nodeBytes(from, from_length), nodeBytes(to, to_length));
    });
  },

  rozuduzod_node_unlink__deps: ['$nodeCall', '$nodeBytes'],
  rozuduzod_node_unlink: function(path, length) {
    return nodeCall(function() { require('fs').unlinkSync(nodeBytes(path, length)); });
  },

  // Whether this process's user may write the file, as the system answers.
  rozuduzod_node_may_write__deps: ['$nodeCall', '$nodeBytes'],
  rozuduzod_node_may_write: function(path, length) {
    return nodeCall(function() {
      var fs = require('fs');
      fs.accessSync(nodeBytes(path, length), fs.constants.W_OK);
    });
  },

  // What the link at `path` holds, as malloc'ed bytes and their length.
  rozuduzod_node_read_link__deps: ['$nodeCall', '$nodeBytes', 'malloc'],
  rozuduzod_node_read_link: function(path, length, resolved, resolved_length) {
    return nodeCall(function() {
      var real = require('fs').readlinkSync(nodeBytes(path, length), {encoding: 'buffer'});
      var copy = _malloc(real.length + 1);
      if (!copy) {
        throw new RangeError('out of memory');
      }
      HEAPU8.set(real, copy);
      HEAPU32[resolved >> 2] = copy;
      HEAPU32[resolved_length >> 2] = real.length;
    });
  },

  // The program's arguments (after the script's name) as the bytes the system gave them: Node
  // decodes its own as UTF-8, a byte that is not turned into U+FFFD. Where the system shows the
  // command line (Linux), the bytes are read from there; elsewhere Node's decoding is taken where
  // it lost nothing, and an argument it cannot give exactly is null. The arguments are stored in
  // one malloc'ed block, each as its length (-1 for one not known) and its bytes, padded to 4.
  rozuduzod_node_program_arguments__deps: ['malloc'],
  rozuduzod_node_program_arguments: function(count) {
    var given = process.argv.slice(2);
    var raw = null;
    try {
      var fields = require('fs').readFileSync('/proc/self/cmdline');
      var parts = [];
      for (var start = 0; start < fields.length;) {
        var end = fields.indexOf(0, start);
        end = end < 0 ? fields.length : end;
        parts.push(fields.subarray(start, end));
        start = end + 1;
      }
      var ours = parts.slice(parts.length - given.length);
      // The command line is the program's own when its tail decodes to Node's arguments.
      if (parts.length >= given.length + 2 &&
          ours.every(function(part, i) { return part.toString() === given[i]; })) {
        raw = ours;
      }
    } catch (error) {
    }
    var argumentsBytes = given.map(function(text, i) {
      if (raw) {
        return raw[i];
      }
      return text.indexOf('\uFFFD') < 0 ? Buffer.from(text) : null;
    });
    // Each length stands on a multiple of 4 bytes.
    var room = function(bytes) { return bytes ? (bytes.length + 3) & ~3 : 0; };
    var size = 0;
    argumentsBytes.forEach(function(bytes) { size += 4 + room(bytes); });
    var block = _malloc(Math.max(size, 1));
    if (!block) {
      return 0;
    }
    var at = block;
    argumentsBytes.forEach(function(bytes) {
      HEAP32[at >> 2] = bytes ? bytes.length : -1;
      at += 4;
      if (bytes) {
        HEAPU8.set(bytes, at);
      }
      at += room(bytes);
    });
    HEAP32[count >> 2] = argumentsBytes.length;
    return block;
  },

  rozuduzod_node_file_mode_mask: function() {
    return process.umask();
  },

  // `size` random bytes, from the system's source of randomness.
  rozuduzod_node_random_bytes: function(buffer, size) {
    require('crypto').randomFillSync(HEAPU8, buffer, size);
  },

  // Ends the process as the signal named would end a program that does not handle it. Only the
  // main thread can change how the process takes a signal: the converter's worker thread asks it
  // to (launcher.js) and waits for the end.
  rozuduzod_node_end_by_signal__deps: ['$nodeLauncher', '$nodeWaitForTheEnd'],
  rozuduzod_node_end_by_signal: function(name) {
    var signal = UTF8ToString(name);
    var launcher = nodeLauncher();
    if (launcher) {
      require('worker_threads').parentPort.postMessage({endBySignal: signal});
      nodeWaitForTheEnd(launcher);
    }
    // Node's own handling of the signal is stopped first: a handler added and removed leaves
    // the default action, also for SIGPIPE, which Node ignores otherwise.
    var nothing = function() {};
    process.on(signal, nothing);
    process.removeListener(signal, nothing);
    process.kill(process.pid, signal);
  },

  // --- A save and the interruptions that the main thread takes note of (launcher.js) ---

  // The state shared with the launcher, or null where the converter does not run under it.
  $nodeLauncher: function() {
    if (typeof require != 'function') {
      return null;
    }
    var threads = require('worker_threads');
    return !threads.isMainThread && threads.workerData && threads.workerData.saveState || null;
  },

  // Blocks this thread until the main thread has ended the program.
  $nodeWaitForTheEnd: function(state) {
    for (;;) {
      Atomics.wait(state, 2, 0);
    }
  },

  // Waits until the main thread has taken every signal sent before now: it answers only after
  // the turn of its event loop in which it takes this message, and a signal sent before the
  // message is taken in that turn at the latest. True when an interruption has been asked.
  $nodeSaveCheckpoint: function(state) {
    var answered = Atomics.load(state, 1);
    require('worker_threads').parentPort.postMessage({checkpoint: true});
    while (Atomics.load(state, 1) == answered) {
      Atomics.wait(state, 1, answered);
    }
    return Atomics.load(state, 0) == 2 /* asked */;
  },

  // 1 when a launcher watches the save; a program that is already ending goes no further.
  rozuduzod_node_save_begins__deps: ['$nodeLauncher', '$nodeWaitForTheEnd'],
  rozuduzod_node_save_begins: function() {
    var state = nodeLauncher();
    if (!state) {
      return 0;
    }
    if (Atomics.compareExchange(state, 0, 0 /* idle */, 1 /* saving */) != 0) {
      nodeWaitForTheEnd(state);
    }
    return 1;
  },

  rozuduzod_node_save_interrupted__deps: ['$nodeLauncher', '$nodeSaveCheckpoint'],
  rozuduzod_node_save_interrupted: function() {
    return nodeSaveCheckpoint(nodeLauncher()) ? 1 : 0;
  },

  // 0 when the save ended without an interruption asked.
  rozuduzod_node_save_ends__deps: ['$nodeLauncher', '$nodeSaveCheckpoint'],
  rozuduzod_node_save_ends: function() {
    var state = nodeLauncher();
    nodeSaveCheckpoint(state);
    return Atomics.compareExchange(state, 0, 1 /* saving */, 0 /* idle */) == 1 ? 0 : 1;
  },

  // The save has removed what it made: the main thread ends the program.
  rozuduzod_node_save_stopped__deps: ['$nodeLauncher', '$nodeWaitForTheEnd'],
  rozuduzod_node_save_stopped: function() {
    var state = nodeLauncher();
    Atomics.store(state, 0, 3 /* stopped */);
    require('worker_threads').parentPort.postMessage({stopped: true});
    nodeWaitForTheEnd(state);
  },
};

mergeInto(LibraryManager.library, NodeSystemLibrary);
