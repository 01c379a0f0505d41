#pragma once
// The file that a save to a path replaces, found by the kernel's own open: a link is followed
// only where the system itself would follow it, so that a link another user planted in a shared
// directory (/tmp, under fs.protected_symlinks) is refused as the system refuses it.

#include <optional>
#include <string>

#include "system/posix/interruption_guard.hpp"
#include "system/posix/posix_files.hpp"

namespace rozuduzod::system::posix {

// A file removed when this object ends, unless it was kept.
class FileRemovedUnlessKept {
  public:
    explicit FileRemovedUnlessKept(std::string path) : path_(std::move(path)) {}
    ~FileRemovedUnlessKept();
    FileRemovedUnlessKept(FileRemovedUnlessKept&& other) noexcept
        : path_(std::exchange(other.path_, {})) {}
    FileRemovedUnlessKept& operator=(FileRemovedUnlessKept&&) = delete;
    FileRemovedUnlessKept(const FileRemovedUnlessKept&) = delete;
    FileRemovedUnlessKept& operator=(const FileRemovedUnlessKept&) = delete;

    const std::string& Path() const { return path_; }
    void Keep() { path_.clear(); }

  private:
    std::string path_;
};

struct Destination {
    // The file itself, with no link left on the way (or the path as given for a new file).
    std::string path;
    // The existing file, opened only as a place (O_PATH); none for a new file.
    FileDescriptor existing;
    // A link to a file that does not exist yet leads to an empty file made where it points, so
    // that the save takes the link's target's place; it goes again if the save does not complete,
    // and `guard` watches it until then.
    std::optional<FileRemovedUnlessKept> made_for_link;
};

// A system error when the kernel refuses the path or a link on it.
Destination ResolveDestination(const std::string& path, InterruptionGuard& guard);

}  // namespace rozuduzod::system::posix
