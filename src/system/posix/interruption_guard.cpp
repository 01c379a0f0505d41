#include "system/posix/interruption_guard.hpp"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace rozuduzod::system::posix {
namespace {

constexpr std::array<int, 3> kInterruptions = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler may look at: only these, set with the signals held back. A save
// watches at most two files: its temporary file, and the file made for a link.
constexpr sig_atomic_t kMostWatched = 2;
volatile sig_atomic_t g_watched_count = 0;
char g_watched_paths[kMostWatched][PATH_MAX];

extern "C" void RemoveWatchedFilesAndEnd(int signal_number) {
    for (sig_atomic_t i = 0; i < g_watched_count; ++i) {
        unlink(g_watched_paths[i]);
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

}  // namespace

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
    Forget();
    for (size_t i = 0; i < kInterruptions.size(); ++i) {
        if (taken_over_[i]) {
            struct sigaction default_action {};
            default_action.sa_handler = SIG_DFL;
            sigaction(kInterruptions[i], &default_action, nullptr);
        }
    }
}

void InterruptionGuard::Forget() noexcept {
    if (watching_) {
        g_watched_count = 0;
        watching_ = false;
    }
}

void InterruptionGuard::Watch(const std::string& path) noexcept {
    // One save at a time watches its files; a path too long for a slot is not watched.
    const bool another_saves = !watching_ && g_watched_count != 0;
    if (another_saves || g_watched_count == kMostWatched || path.empty() ||
        path.size() >= PATH_MAX) {
        return;
    }
    std::memcpy(g_watched_paths[g_watched_count], path.c_str(), path.size() + 1);
    g_watched_count = g_watched_count + 1;
    watching_ = true;
}

InterruptionGuard::SignalsHeldBack::SignalsHeldBack() {
    const sigset_t set = InterruptionSet();
    sigprocmask(SIG_BLOCK, &set, &before_);
}

InterruptionGuard::SignalsHeldBack::~SignalsHeldBack() {
    sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace rozuduzod::system::posix
