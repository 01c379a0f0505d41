#pragma once
// The file that a save to a path replaces, found once, when the save starts: by the kernel's own
// open, so that a link is followed only where the system itself would follow it (a link another
// user planted in a shared directory such as /tmp, under fs.protected_symlinks, is refused as the
// system refuses it); then the directory that holds the file is opened, and from there on the
// save reaches the file only through that directory's handle and the file's name in it.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "system/posix/interruption_guard.hpp"
#include "system/posix/posix_files.hpp"

namespace rozuduzod::system::posix {

struct Destination {
    // The directory that holds the file itself (the last link's target's, for a link), opened
    // only to reach the names in it.
    FileDescriptor directory;
    // The file's name in that directory.
    std::string name;
    // What the name referred to when the save started: the existing file, or the file made for a
    // link; nothing for a new file, whose name must still be free when the save completes.
    std::optional<struct stat> found;
    // That file, held open while the save runs, so that its number (the inode) cannot pass to
    // another file meanwhile and let that file pass for it: the file made for a link from the
    // start, an existing file once it is locked.
    FileDescriptor held;
    // A link to a file that does not exist yet leads to an empty file made where it points, so
    // that the save takes the link's target's place; it goes again if the save does not
    // complete, and the guard watches it until then.
    std::optional<MadeFile> made_for_link;
};

// A system error when the kernel refuses the path or a link on it; when an existing file is not a
// regular file with some write permission, or one this user may not write; or (EBUSY) when the
// file the kernel found has no name that the links lead to, as when another program moves it
// meanwhile.
Destination ResolveDestination(const std::string& path, InterruptionGuard& guard);

// Whether both describe one file.
bool SameFile(const struct stat& a, const struct stat& b);

}  // namespace rozuduzod::system::posix
