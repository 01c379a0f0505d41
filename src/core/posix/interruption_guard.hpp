#pragma once
// A file that must not outlive an interrupted save: while a guard watches it, Ctrl-C, SIGTERM and
// SIGHUP first remove the file, then end the program as they would have.

#include <signal.h>

#include <string>

namespace rozuduzod::platform::posix {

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
    // The file is gone or has taken the destination's place.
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

}  // namespace rozuduzod::platform::posix
