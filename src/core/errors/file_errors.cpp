#include "core/errors/file_errors.hpp"

#include <cerrno>
#include <new>

#include "core/text/shift_jis.hpp"
#include "system/system.hpp"

namespace rozuduzod {
namespace {

// Operating system errors without a code of their own are numbered from here: above every code
// the file error messages are written for (2 to 106), so such a failure always shows its number
// and never the message of another cause.
constexpr int kUnmappedErrorBase = 1000;

std::string FixedInOutMessage(int code) {
    switch (code) {
        case io_code::kFileNotFound:
            return Sjis("ﾌｧｲﾙが見つかりません");
        case io_code::kPathNotFound:
            return Sjis("不正なﾌｧｲﾙ名です");
        case io_code::kTooManyOpenFiles:
            return Sjis("ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます");
        case io_code::kAccessDenied:
            return Sjis("ﾌｧｲﾙへのｱｸｾｽが拒否されました");
        case io_code::kReadBeyondEnd:
            return Sjis("ﾌｧｲﾙの末尾以降を読み込みました");
        case io_code::kDiskFull:
            return Sjis("ﾃﾞｨｽｸがいっぱいです");
        case io_code::kInvalidNumericInput:
            return Sjis("入力値が数値ではありません");
        default:
            return {};
    }
}

}  // namespace

std::string InOutMessage(int code) {
    std::string message = FixedInOutMessage(code);
    if (message.empty()) {
        message = Sjis("I/O ｴﾗｰ (") + std::to_string(code) + ")";
    }
    return message;
}

int InOutCodeOf(const std::error_code& error, const std::string& path) {
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() != std::generic_category()) {
        return kUnmappedErrorBase + error.value();
    }
    switch (condition.value()) {
        case ENOENT:
            return system::DirectoryOfExists(path) ? io_code::kFileNotFound
                                                   : io_code::kPathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return io_code::kPathNotFound;
        case EMFILE:
        case ENFILE:
            return io_code::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return io_code::kAccessDenied;
        case EWOULDBLOCK:  // a lock another program holds
#if EAGAIN != EWOULDBLOCK
        case EAGAIN:  // the same number on Linux, not in every C library
#endif
        case ETXTBSY:
        case EBUSY:
            return io_code::kSharingViolation;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return io_code::kDiskFull;
        default:
            return kUnmappedErrorBase + error.value();
    }
}

void ThrowFileError(const std::system_error& error, const std::string& path) {
    if (error.code().default_error_condition() == std::errc::not_enough_memory) {
        throw std::bad_alloc();
    }
    EInOutError file_error(InOutCodeOf(error.code(), path));
    file_error.SetFileName(path);
    throw file_error;
}

}  // namespace rozuduzod
