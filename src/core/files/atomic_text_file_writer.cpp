#include "core/files/atomic_text_file_writer.hpp"

#include "core/errors/file_errors.hpp"

namespace rozuduzod {
namespace {

// Lines are handed to the file in chunks of about this size.
constexpr size_t kChunkSize = size_t{64} * 1024;

}  // namespace

// The system's errors of the destination are the program's errors of that file.
AtomicTextFileWriter::AtomicTextFileWriter(const std::string& destination) try
    : destination_(destination), file_(destination) {
} catch (const std::system_error& error) {
    ThrowFileError(error, destination);
}

void AtomicTextFileWriter::WriteLine(std::string_view line) {
    pending_.append(line);
    pending_.append("\r\n");
    if (pending_.size() >= kChunkSize) {
        Flush();
    }
}

void AtomicTextFileWriter::Write(std::string_view lines) {
    if (pending_.empty() && lines.size() >= kChunkSize) {
        OnFile(destination_, [&] { file_.Append(lines); });
        return;
    }
    pending_.append(lines);
    if (pending_.size() >= kChunkSize) {
        Flush();
    }
}

void AtomicTextFileWriter::Commit() {
    Flush();
    OnFile(destination_, [&] { file_.Commit(); });
}

void AtomicTextFileWriter::Flush() {
    OnFile(destination_, [&] { file_.Append(pending_); });
    pending_.clear();
}

}  // namespace rozuduzod
