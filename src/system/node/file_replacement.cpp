// Replacing a file whole through Node: the new content goes to a temporary file beside the
// destination, which takes the destination's place by a rename once it is complete and on the
// disk, and only if the destination's name still refers to the file found at the start.
//
// Node has no calls relative to an open directory: the destination is resolved once to the path
// of the file itself (the links its last name leads through read one by one, the path kept as
// relative as it was given, so that it names what the user's own directory names), and the
// temporary file is named by a path in that directory. Node has no advisory locks either, so an
// existing destination is not held against other programs.

#include <optional>
#include <system_error>

#include "system/node/node_error.hpp"
#include "system/node/node_files.hpp"
#include "system/node/save_interruption.hpp"
#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

using node::File;
using node::Status;

// The temporary file's name repeats the start of the destination's name, so that a leftover
// after a crash shows what it belonged to, and stays within the length a name may have.
constexpr size_t kNameInTemporary = 64;
constexpr size_t kRandomLetters = 6;
// Names tried for the temporary file before giving up: another file of the same random name is
// improbable, ten in a row a sign that something else is wrong.
constexpr int kTemporaryNamesTried = 10;
constexpr uint32_t kOwnerOnly = 0600;
// As many links as the system follows on one path before it gives up with ELOOP.
constexpr int kMostLinksFollowed = 40;

[[noreturn]] void ThrowCondition(std::errc condition, const std::string& path) {
    throw std::system_error(std::make_error_code(condition), path);
}

// A file this save made, with what it was when made: removed only while its name still refers
// to it.
struct MadeFile {
    std::string path;
    Status status;

    void RemoveIfStillThere() const noexcept {
        Status now{};
        if (node::LinkStatusOf(path, now) == 0 && now.IsSameFileAs(status)) {
            node::Remove(path);
        }
    }
};

// The path of the file that `path` leads to, with no link left at its end: each link's content
// is taken relative to the directory that holds the link, as the system takes it.
std::string WithoutLinksAtTheEnd(std::string path) {
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        Status status{};
        node::Check(node::LinkStatusOf(path, status), path);
        if (status.kind != node::Kind::kLink) {
            return path;
        }
        std::string target;
        node::Check(node::ReadLink(path, target), path);
        const size_t slash = path.find_last_of('/');
        path = target.starts_with('/') || slash == std::string::npos
                   ? target
                   : path.substr(0, slash + 1) + target;
    }
    ThrowCondition(std::errc::too_many_symbolic_link_levels, path);
}

// Only a regular file that this user may write is replaced. A file without any write permission
// is kept as it is even for a user whom the system would let write it (the superuser).
void CheckMayReplace(const std::string& path, const Status& status) {
    if (status.kind != node::Kind::kRegular || (status.mode & 0222) == 0) {
        ThrowCondition(std::errc::permission_denied, path);
    }
    node::Check(node::MayWrite(path), path);
}

// The rename is made durable where the directory may be opened (a directory may be writable
// but not readable). The destination has been replaced either way, so nothing here is an error.
void SyncDirectoryOf(const std::string& path) noexcept {
    File directory;
    if (node::Open(node::ParentDirectory(path), node::OpenFor::kDirectory, 0, directory) == 0) {
        node::Sync(directory);
    }
}

}  // namespace

struct FileReplacement::State {
    explicit State(const std::string& given) : given(given) {}
    ~State() { Discard(); }

    const std::string given;
    // The file replaced, with no link left on its path (or the path as given, for a new file).
    std::string path;
    // An existing destination as it was found.
    std::optional<Status> existing;
    // A link to a file that does not exist yet leads to an empty file made where it points, so
    // that the save takes the link's target's place; it goes again if the save does not complete.
    std::optional<MadeFile> made_for_link;
    std::optional<MadeFile> temporary;
    File temporary_file;
    // The existing destination, or the file made for a link, held open until the save ends: a
    // file removed by another program meanwhile keeps its inode number while it is open, so that
    // no file made in its place can pass for it.
    File held;
    // Ctrl-C, SIGTERM or SIGHUP while the save runs: taken note of, and acted on at the next
    // moment when what the save has made so far is known exactly.
    node::SaveInterruption interruption;

    void Resolve();
    void ResolveExisting(const Status& found);
    void MakeForLink();
    void CreateTemporary();
    void KeepOwnerAndMode();
    void CheckNameUnchanged();
    void Discard() noexcept;
    // An interruption asked meanwhile removes what the save made and ends the program.
    void StopIfInterrupted();
    [[noreturn]] void Fail(int error) const { node::Throw(error, path); }
};

void FileReplacement::State::Resolve() {
    Status found{};
    const int error = node::StatusOf(given, found);
    if (error == 0) {
        ResolveExisting(found);
        return;
    }
    if (!node::Means(error, std::errc::no_such_file_or_directory)) {
        node::Throw(error, given);
    }
    Status link{};
    if (node::LinkStatusOf(given, link) == 0 && link.kind == node::Kind::kLink) {
        MakeForLink();
        return;
    }
    path = given;
}

// Something other than a regular file (a pipe, a device) is refused before it is opened, which
// could wait for a writer or do what opening a device does. A regular one is opened through the
// path as given, so that the system follows its links as it would for any program
// (fs.protected_symlinks), and must still be the file found.
void FileReplacement::State::ResolveExisting(const Status& found) {
    if (found.kind != node::Kind::kRegular) {
        ThrowCondition(std::errc::permission_denied, given);
    }
    node::Check(node::Open(given, node::OpenFor::kLooking, 0, held), given);
    Status status{};
    node::Check(node::StatusOf(held, status), given);
    path = WithoutLinksAtTheEnd(given);
    Status named{};
    node::Check(node::LinkStatusOf(path, named), given);
    if (!status.IsSameFileAs(found) || !named.IsSameFileAs(status)) {
        ThrowCondition(std::errc::device_or_resource_busy, given);
    }
    CheckMayReplace(path, status);
    existing = status;
}

// Only a creating open follows a link to a file that is not there, and only where the system
// allows it; the file it made is then found by its path without links at the end.
void FileReplacement::State::MakeForLink() {
    node::Check(node::Open(given, node::OpenFor::kCreatingThroughLinks, kOwnerOnly, held), given);
    Status status{};
    node::Check(node::StatusOf(held, status), given);
    made_for_link = MadeFile{WithoutLinksAtTheEnd(given), status};
    path = made_for_link->path;
    Status named{};
    node::Check(node::LinkStatusOf(path, named), given);
    if (!named.IsSameFileAs(status)) {
        ThrowCondition(std::errc::device_or_resource_busy, given);
    }
}

void FileReplacement::State::CreateTemporary() {
    const std::string name = path.substr(path.find_last_of('/') + 1, kNameInTemporary);
    const std::string prefix = node::ParentDirectory(path) + "/." + name + ".";
    for (int tried = 1;; ++tried) {
        const std::string candidate = prefix + node::RandomName(kRandomLetters);
        int error = node::Open(candidate, node::OpenFor::kCreatingNew, kOwnerOnly, temporary_file);
        Status status{};
        if (error == 0 && (error = node::StatusOf(temporary_file, status)) != 0) {
            node::Remove(candidate);
        }
        if (error == 0) {
            temporary = MadeFile{candidate, status};
            return;
        }
        if (!node::Means(error, std::errc::file_exists) || tried == kTemporaryNamesTried) {
            Fail(error);
        }
    }
}

// The replaced file keeps its owner and group where this user may give them (the superuser
// always may), then its permissions, which a change of owner would clear in part. A new file
// has the permissions the process's file mode mask gives.
void FileReplacement::State::KeepOwnerAndMode() {
    uint32_t mode = 0666 & ~node::FileModeMask();
    if (existing) {
        if (node::ChangeOwner(temporary_file, existing->uid, existing->gid) != 0) {
            node::ChangeOwner(temporary_file, node::kUnchangedOwner, existing->gid);
        }
        mode = existing->mode & 07777;
    }
    const int error = node::ChangeMode(temporary_file, mode);
    if (error != 0) {
        Fail(error);
    }
}

// The destination's name must still refer to the file found at the start, or still to nothing:
// otherwise another program has put something else there meanwhile, which is not replaced.
void FileReplacement::State::CheckNameUnchanged() {
    Status now{};
    const int error = node::LinkStatusOf(path, now);
    const std::optional<Status> expected = existing        ? existing
                                           : made_for_link ? std::optional(made_for_link->status)
                                                           : std::nullopt;
    const bool unchanged = expected ? error == 0 && now.IsSameFileAs(*expected)
                                    : node::Means(error, std::errc::no_such_file_or_directory);
    if (!unchanged) {
        ThrowCondition(std::errc::device_or_resource_busy, path);
    }
}

void FileReplacement::State::Discard() noexcept {
    temporary_file.Close();
    if (temporary) {
        temporary->RemoveIfStillThere();
        temporary.reset();
    }
    if (made_for_link) {
        made_for_link->RemoveIfStillThere();
        made_for_link.reset();
    }
    held.Close();
}

void FileReplacement::State::StopIfInterrupted() {
    if (interruption.Asked()) {
        Discard();
        interruption.EndProgram();
    }
}

FileReplacement::FileReplacement(const std::string& destination)
    : state_(std::make_unique<State>(destination)) {
    state_->Resolve();
    state_->CreateTemporary();
    state_->StopIfInterrupted();
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Append(std::string_view bytes) {
    State& state = *state_;
    state.StopIfInterrupted();
    while (!bytes.empty()) {
        size_t written = 0;
        const int error = node::Write(state.temporary_file.Get(), bytes, written);
        if (error != 0) {
            state.Fail(error);
        }
        bytes.remove_prefix(written);
    }
}

void FileReplacement::Commit() {
    State& state = *state_;
    state.KeepOwnerAndMode();
    state.StopIfInterrupted();
    int error = node::Sync(state.temporary_file);
    if (error == 0) {
        error = state.temporary_file.Close();
    }
    if (error != 0) {
        state.Fail(error);
    }
    state.StopIfInterrupted();
    state.CheckNameUnchanged();
    node::Check(node::Rename(state.temporary->path, state.path), state.path);
    // From here on the save has succeeded, and nothing turns that into an error; an interruption
    // asked meanwhile ends the program once the save is over, the destination replaced.
    state.temporary.reset();
    state.made_for_link.reset();
    state.held.Close();
    SyncDirectoryOf(state.path);
}

}  // namespace rozuduzod::system
