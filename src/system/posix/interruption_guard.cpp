#include "system/posix/interruption_guard.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace rozuduzod::system::posix {
namespace {

constexpr std::array<int, 3> kInterruptions = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler may look at: only these, each slot filled with the signals held back
// before it is marked as in use. A save watches at most two files (its temporary file, and the
// file made for a link); a name is one path component, at most 255 bytes.
constexpr int kSlots = 4;
constexpr size_t kLongestName = 255;
volatile sig_atomic_t g_in_use[kSlots] = {};
int g_directories[kSlots] = {};
char g_names[kSlots][kLongestName + 1] = {};
struct stat g_statuses[kSlots] = {};

// Removes `name` from `directory` if it is still the file `made`: another program may have put a
// file of its own there meanwhile, which stays. The file is reached through its directory's
// handle, wherever the directory is now. fstatat and unlinkat may be called in a signal handler.
void RemoveIfStillMade(int directory, const char* name, const struct stat& made) noexcept {
    struct stat now {};
    if (fstatat(directory, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == made.st_dev &&
        now.st_ino == made.st_ino) {
        unlinkat(directory, name, 0);
    }
}

extern "C" void RemoveWatchedFilesAndEnd(int signal_number) {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (g_in_use[slot] != 0) {
            RemoveIfStillMade(g_directories[slot], g_names[slot], g_statuses[slot]);
        }
    }
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);  // held back until this handler returns, then it ends the program
}

sigset_t InterruptionSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kInterruptions) {
        sigaddset(&set, signal_number);
    }
    return set;
}

void Unwatch(int slot) noexcept {
    if (slot >= 0) {
        g_in_use[slot] = 0;
    }
}

}  // namespace

void MadeFile::Remove() noexcept {
    if (std::exchange(removed_, false)) {
        RemoveIfStillMade(directory_, name_.c_str(), status_);
    }
    Unwatch(std::exchange(slot_, kNoSlot));
}

void MadeFile::Keep() noexcept {
    removed_ = false;
    Unwatch(std::exchange(slot_, kNoSlot));
}

InterruptionGuard::InterruptionGuard() {
    for (size_t i = 0; i < kInterruptions.size(); ++i) {
        struct sigaction current {};
        if (sigaction(kInterruptions[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction removal {};
        removal.sa_handler = RemoveWatchedFilesAndEnd;
        removal.sa_mask = InterruptionSet();
        taken_over_[i] = sigaction(kInterruptions[i], &removal, nullptr) == 0;
    }
}

InterruptionGuard::~InterruptionGuard() {
    for (size_t i = 0; i < kInterruptions.size(); ++i) {
        if (taken_over_[i]) {
            struct sigaction default_action {};
            default_action.sa_handler = SIG_DFL;
            sigaction(kInterruptions[i], &default_action, nullptr);
        }
    }
}

int InterruptionGuard::Watch(int directory, const std::string& name,
                             const struct stat& status) noexcept {
    if (name.empty() || name.size() > kLongestName) {
        return MadeFile::kNoSlot;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (g_in_use[slot] == 0) {
            g_directories[slot] = directory;
            g_statuses[slot] = status;
            std::memcpy(g_names[slot], name.c_str(), name.size() + 1);
            g_in_use[slot] = 1;
            return slot;
        }
    }
    return MadeFile::kNoSlot;
}

InterruptionGuard::SignalsHeldBack::SignalsHeldBack() {
    const sigset_t set = InterruptionSet();
    sigprocmask(SIG_BLOCK, &set, &before_);
}

InterruptionGuard::SignalsHeldBack::~SignalsHeldBack() {
    sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace rozuduzod::system::posix
