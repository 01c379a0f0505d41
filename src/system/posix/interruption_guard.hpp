#pragma once
// Files that must not outlive an interrupted save (its temporary file, and the file made where a
// link to a file not there yet points): while a guard watches them, Ctrl-C, SIGTERM and SIGHUP
// first remove them, then end the program as they would have.

#include <signal.h>

#include <string>

namespace rozuduzod::system::posix {

class InterruptionGuard {
  public:
    // Takes over those of the three signals whose action is still the default one; a signal the
    // program ignores (as under nohup) or handles itself is left alone.
    InterruptionGuard();
    ~InterruptionGuard();  // gives the signals their earlier actions back
    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;

    // Creates the file with `create`, which returns the file's path, without a moment in which a
    // signal could end the program with the file created but not yet watched.
    template <typename Create>
    std::string WatchCreated(Create&& create) {
        const SignalsHeldBack held_back;
        std::string path = create();
        Watch(path);
        return path;
    }
    // Runs `replace`, which puts a watched file in the destination's place and returns whether it
    // did; once it has, no file is watched any more, without a moment in which a signal could
    // remove what has just taken the destination's place.
    template <typename Replace>
    bool ForgetOnceReplaced(Replace&& replace) {
        const SignalsHeldBack held_back;
        const bool replaced = replace();
        if (replaced) {
            Forget();
        }
        return replaced;
    }
    // The files are gone or have taken the destination's place.
    void Forget() noexcept;

  private:
    // Holds the three signals back while it lives; one that arrives meanwhile comes after.
    class SignalsHeldBack {
      public:
        SignalsHeldBack();
        ~SignalsHeldBack();
        SignalsHeldBack(const SignalsHeldBack&) = delete;
        SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

      private:
        sigset_t before_;
    };

    void Watch(const std::string& path) noexcept;

    bool taken_over_[3] = {false, false, false};
    bool watching_ = false;
};

}  // namespace rozuduzod::system::posix
