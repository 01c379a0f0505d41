/*
 * Gathers standard output and writes it once 64 KiB have built up; a failed write becomes
 * EInOutError for the name "-", while standard error goes straight out.
 */
#include "cli/standard_output.hpp"

#include "core/errors/errors.hpp"
#include "core/errors/file_errors.hpp"
#include "system/system.hpp"

namespace rozuduzod::cli {
namespace {

constexpr size_t kChunkSize = size_t{64} * 1024;

}  // namespace

void StandardOutput::Write(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= kChunkSize) {
        Flush();
    }
}

void StandardOutput::Flush() {
    try {
        system::WriteStandardOutput(pending_);
    } catch (const std::system_error& error) {
        throw EInOutError(InOutCodeOf(error.code(), "-"));
    }
    // Cleared only after a successful write.
    pending_.clear();
}

void WriteToStandardError(std::string_view text) { system::WriteStandardError(text); }

}  // namespace rozuduzod::cli
