#pragma once
// Files that must not outlive an interrupted save (its temporary file, and the file made where a
// link to a file not there yet points): while a guard watches them, Ctrl-C, SIGTERM and SIGHUP
// first remove them, then end the program as they would have. A watched file is known by the
// handle of its directory and its name there, so that it is found wherever the directory has
// been moved meanwhile.

#include <signal.h>
#include <sys/stat.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace rozuduzod::system::posix {

class InterruptionGuard;

// A file that a save made as `name` in the directory whose handle is `directory` (which must stay
// open while this object lives): removed through that handle when this object ends, unless it
// was kept, and watched by its guard until then.
class MadeFile {
  public:
    MadeFile(MadeFile&& other) noexcept { TakeOver(other); }
    MadeFile& operator=(MadeFile&& other) noexcept {
        if (this != &other) {
            Remove();
            TakeOver(other);
        }
        return *this;
    }
    MadeFile(const MadeFile&) = delete;
    MadeFile& operator=(const MadeFile&) = delete;
    ~MadeFile() { Remove(); }

    int Directory() const { return directory_; }
    const std::string& Name() const { return name_; }
    // The file as it was made.
    const struct stat& Status() const { return status_; }
    // The file has taken the destination's place: it stays, and its guard stops watching it.
    void Keep() noexcept;

  private:
    friend class InterruptionGuard;
    static constexpr int kNoSlot = -1;
    MadeFile(int directory, std::string name, const struct stat& status, int slot)
        : directory_(directory),
          name_(std::move(name)),
          status_(status),
          slot_(slot),
          removed_(true) {}

    // Removes the file unless it was kept or another program has put a file of its own in its
    // place, and stops watching it.
    void Remove() noexcept;
    void TakeOver(MadeFile& other) noexcept {
        directory_ = other.directory_;
        name_ = std::move(other.name_);
        status_ = other.status_;
        slot_ = std::exchange(other.slot_, kNoSlot);
        removed_ = std::exchange(other.removed_, false);
    }

    int directory_ = -1;
    std::string name_;
    struct stat status_ {};
    int slot_ = kNoSlot;    // where the signal handler finds it
    bool removed_ = false;  // whether this object removes the file when it ends
};

class InterruptionGuard {
  public:
    // Takes over those of the three signals whose action is still the default one; a signal the
    // program ignores (as under nohup) or handles itself is left alone.
    InterruptionGuard();
    ~InterruptionGuard();  // gives the signals their earlier actions back
    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;

    // Makes the file `name` in `directory` with `make`, which returns the made file's open
    // descriptor (-1 when it made none), without a moment in which a signal could end the
    // program with the file made but not yet watched.
    template <typename Make>
    std::optional<MadeFile> MakeWatched(int directory, std::string name, Make&& make) {
        const SignalsHeldBack held_back;
        const int made = make();
        if (made < 0) {
            return std::nullopt;
        }
        struct stat status {};
        fstat(made, &status);  // cannot fail on an open descriptor
        const int slot = Watch(directory, name, status);
        return MadeFile(directory, std::move(name), status, slot);
    }
    // Runs `replace`, which puts a made file in the destination's place and returns whether it
    // did; once it has, `files` are kept, without a moment in which a signal could remove what
    // has just taken the destination's place. A null entry is no file.
    template <typename Replace>
    static bool KeepOnceReplaced(Replace&& replace, std::initializer_list<MadeFile*> files) {
        const SignalsHeldBack held_back;
        if (!replace()) {
            return false;
        }
        for (MadeFile* file : files) {
            if (file != nullptr) {
                file->Keep();
            }
        }
        return true;
    }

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

    // The slot the signal handler finds the file in, or MadeFile::kNoSlot when none is free or
    // the name is too long for one (the file is then not watched).
    static int Watch(int directory, const std::string& name, const struct stat& status) noexcept;

    bool taken_over_[3] = {false, false, false};
};

}  // namespace rozuduzod::system::posix
