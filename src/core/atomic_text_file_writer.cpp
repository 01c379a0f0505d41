/*
 * Collects lines with CR LF ends and hands them to file_ in chunks of at least 64 KiB; Commit
 * writes what is left before committing file_, so every line reaches it first.
 */
#include "atomic_text_file_writer.hpp"

namespace rozuduzod {
namespace {

// Lines are handed to the file in chunks of about this size.
constexpr size_t kChunkSize = size_t{64} * 1024;

}  // namespace

AtomicTextFileWriter::AtomicTextFileWriter(const std::string& destination) : file_(destination) {}

void AtomicTextFileWriter::WriteLine(std::string_view line) {
    pending_.append(line);
    pending_.append("\r\n");
    if (pending_.size() >= kChunkSize) {
        Flush();
    }
}

void AtomicTextFileWriter::Write(std::string_view lines) {
    // A large block with nothing pending goes straight to the file, without being copied into
    // pending_.
    if (pending_.empty() && lines.size() >= kChunkSize) {
        file_.Append(lines);
        return;
    }
    pending_.append(lines);
    if (pending_.size() >= kChunkSize) {
        Flush();
    }
}

void AtomicTextFileWriter::Commit() {
    Flush();
    file_.Commit();
}

void AtomicTextFileWriter::Flush() {
    file_.Append(pending_);
    pending_.clear();
}

}  // namespace rozuduzod
