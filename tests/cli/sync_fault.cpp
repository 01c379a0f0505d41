// Preloaded into the converter by its tests (LD_PRELOAD) to play what can happen at the moment a
// saved file is made durable. ROZUDUZOD_SYNC_FAULT says what:
//   "file"       syncing a regular file fails with EIO, as a failing disk does
//   "directory"  syncing a directory fails with EIO
//   "signal:N"   syncing a regular file first receives signal N, as from Ctrl-C or kill

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

int RealSync(int fd) {
    using Sync = int (*)(int);
    void* const symbol = dlsym(RTLD_NEXT, "fsync");
    Sync real = nullptr;
    std::memcpy(&real, &symbol, sizeof real);
    return real(fd);
}

bool IsDirectory(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

extern "C" int fsync(int fd) {
    const char* const setting = std::getenv("ROZUDUZOD_SYNC_FAULT");
    const std::string_view fault = setting != nullptr ? setting : "";
    const bool directory = IsDirectory(fd);
    if ((fault == "file" && !directory) || (fault == "directory" && directory)) {
        errno = EIO;
        return -1;
    }
    if (fault.starts_with("signal:") && !directory) {
        raise(std::atoi(fault.substr(7).data()));
    }
    return RealSync(fd);
}
