#pragma once
// Ctrl-C, SIGTERM and SIGHUP during a save. Node runs a program's signal handlers only between
// turns of its event loop, never while the WebAssembly converter runs, so the converter runs in
// a worker thread of its own (launcher.js) and the main thread takes the signals: while a save
// runs, it takes note of one and waits for the save to act on it, at moments when what the save
// has made so far is known exactly; at any other time it ends the program at once, as the signal
// does. Where the converter does not run under that launcher (the page), nothing is watched.

namespace rozuduzod::system::node {

// Watches one save while it lives.
class SaveInterruption {
  public:
    SaveInterruption();
    // An interruption asked while the save ran, and not acted on, ends the program now.
    ~SaveInterruption();
    SaveInterruption(const SaveInterruption&) = delete;
    SaveInterruption& operator=(const SaveInterruption&) = delete;

    // True once an interruption has been asked.
    bool Asked() const;
    // Ends the program as the signal asked, once the save has removed what it made.
    [[noreturn]] void EndProgram() const;

  private:
    bool watched_;
};

}  // namespace rozuduzod::system::node
