/*
 * Runs the system's file calls inside OnFile, so a std::system_error they raise becomes
 * EInOutError naming the path; IsSameFile calls the system directly.
 */
#include "core/files/files.hpp"

#include "core/errors/file_errors.hpp"
#include "system/system.hpp"

namespace rozuduzod {

std::string ReadWholeFile(const std::string& path) {
    return OnFile(path, [&] { return system::ReadFileSnapshot(path); });
}

bool IsRegularFile(const std::string& path) {
    return OnFile(path, [&] { return system::KindOfFile(path) == system::FileKind::kRegular; });
}

bool IsSameFile(const std::string& a, const std::string& b) { return system::IsSameFile(a, b); }

}  // namespace rozuduzod
