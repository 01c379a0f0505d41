#include "system/posix/destination.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace rozuduzod::system::posix {
namespace {

// Handles that only name a place. Where the system has O_PATH, such a handle needs no permission
// on the place itself (a directory the user may enter but not list) and opens no device; POSIX's
// own search-only open serves the directories elsewhere.
#if defined(O_PATH)
constexpr int kDirectoryHandle = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr int kPlaceHandle = O_PATH | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int kDirectoryHandle = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
constexpr int kPlaceHandle = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#else
constexpr int kDirectoryHandle = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int kPlaceHandle = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#endif

// The most links the kernel follows on one path (Linux's own limit); a chain longer than that
// was changed after the kernel followed it.
constexpr int kMostLinks = 40;

// A name in a directory, reached through the directory's handle.
struct Place {
    FileDescriptor directory;
    std::string name;
};

// Where the links that the last name of a path leads through end: the name there, and the status
// of what it refers to (none when the name is free).
struct LinksEnd {
    Place place;
    std::optional<struct stat> status;
    bool through_link = false;
};

bool IsFileName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

FileDescriptor OpenDirectory(int at, const std::string& path, const std::string& destination) {
    FileDescriptor directory(openat(at, path.c_str(), kDirectoryHandle));
    if (!directory.IsOpen()) {
        ThrowInOut(errno, destination);
    }
    return directory;
}

// The place that the link at `link` leads to. The link's text is read as the kernel reads it:
// relative to the link's own directory, or from the root; the directories on the way are
// followed by the kernel's own open.
Place FollowLink(const Place& link, const std::string& destination) {
    std::string text;
    if (!ReadLinkAt(link.directory.Get(), link.name, text)) {
        ThrowInOut(errno, destination);
    }
    PathParts target = SplitPath(text);
    if (!IsFileName(target.name)) {
        ThrowInOut(EISDIR, destination);  // a link to a directory, only ever replaced by one
    }
    return {OpenDirectory(link.directory.Get(), target.directory, destination),
            std::move(target.name)};
}

// Follows the links that the path's last name leads through, one at a time, to the name of the
// file itself. The kernel has found the file already; this finds the directory that holds it and
// its name there, which the kernel does not tell without /proc.
LinksEnd FollowLinksOf(const std::string& path) {
    PathParts parts = SplitPath(path);
    LinksEnd end{{OpenDirectory(AT_FDCWD, parts.directory, path), std::move(parts.name)},
                 std::nullopt};
    for (int links = 0;; ++links) {
        struct stat status {};
        if (fstatat(end.place.directory.Get(), end.place.name.c_str(), &status,
                    AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                ThrowInOut(errno, path);
            }
            return end;
        }
        if (!S_ISLNK(status.st_mode)) {
            end.status = status;
            return end;
        }
        if (links == kMostLinks) {
            ThrowInOut(ELOOP, path);
        }
        end.place = FollowLink(end.place, path);
        end.through_link = true;
    }
}

Destination DestinationAt(Place place) {
    Destination destination;
    destination.directory = std::move(place.directory);
    destination.name = std::move(place.name);
    return destination;
}

// Only a regular file that this user may write is replaced. A file without any write permission
// is kept as it is even for a user whom the system would let write it (the superuser).
void CheckMayReplace(const Place& place, const struct stat& status, const std::string& path) {
    if (!S_ISREG(status.st_mode) || (status.st_mode & 0222) == 0) {
        ThrowInOut(EACCES, path);
    }
    if (faccessat(place.directory.Get(), place.name.c_str(), W_OK, AT_EACCESS) != 0) {
        ThrowInOut(errno, path);
    }
}

Destination ExistingFile(const std::string& path, const FileDescriptor& file) {
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) {
        ThrowInOut(errno, path);
    }
    if (!S_ISREG(status.st_mode)) {
        ThrowInOut(EACCES, path);
    }
    if (status.st_nlink == 0) {
        ThrowInOut(ENOENT, path);  // removed: reached only through a descriptor still open on it
    }
    LinksEnd end = FollowLinksOf(path);
    if (!end.status || !SameFile(*end.status, status)) {
        ThrowInOut(EBUSY, path);
    }
    CheckMayReplace(end.place, status, path);
    Destination destination = DestinationAt(std::move(end.place));
    destination.found = status;
    return destination;
}

// A link to a file that is not there: the file is made where the links lead, then the kernel's
// own open decides whether the link may be followed to it; where it may not, the file goes again.
Destination MadeForLink(const std::string& path, Place place, InterruptionGuard& guard) {
    Destination destination = DestinationAt(std::move(place));
    int error = 0;
    destination.made_for_link =
        guard.MakeWatched(destination.directory.Get(), destination.name, [&] {
            destination.held = FileDescriptor(
                openat(destination.directory.Get(), destination.name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
            error = errno;
            return destination.held.Get();
        });
    if (!destination.made_for_link) {
        ThrowInOut(error, path);
    }
    const struct stat& made_status = destination.made_for_link->Status();
    const FileDescriptor followed(open(path.c_str(), kPlaceHandle));
    struct stat followed_status {};
    if (!followed.IsOpen() || fstat(followed.Get(), &followed_status) != 0) {
        ThrowInOut(errno, path);
    }
    if (!SameFile(followed_status, made_status)) {
        ThrowInOut(EBUSY, path);
    }
    destination.found = made_status;
    return destination;
}

Destination MissingFile(const std::string& path, InterruptionGuard& guard) {
    if (!IsFileName(SplitPath(path).name)) {
        ThrowInOut(ENOENT, path);  // a directory's path ("new/"), which no file takes
    }
    LinksEnd end = FollowLinksOf(path);
    if (end.status) {
        ThrowInOut(EBUSY, path);  // made meanwhile, by another program
    }
    if (end.through_link) {
        return MadeForLink(path, std::move(end.place), guard);
    }
    return DestinationAt(std::move(end.place));
}

}  // namespace

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Destination ResolveDestination(const std::string& path, InterruptionGuard& guard) {
    const FileDescriptor file(open(path.c_str(), kPlaceHandle));
    if (file.IsOpen()) {
        return ExistingFile(path, file);
    }
    if (errno != ENOENT) {
        ThrowInOut(errno, path);
    }
    return MissingFile(path, guard);
}

}  // namespace rozuduzod::system::posix
