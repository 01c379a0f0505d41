#include "system/posix/code_page.hpp"

#include <iconv.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <system_error>

#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

// glibc's name for code page 932, whose 0x5C and 0x7E stay the ASCII backslash and tilde.
constexpr const char* kCodePage932 = "CP932";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));

// Converts as much of `input` as it can, appending to `output`; returns the errno that stopped it
// (0 when all of the input was converted). The conversion starts and ends in its initial state.
int Convert(iconv_t handle, std::string_view& input, std::string& output) {
    char* in = const_cast<char*>(input.data());
    size_t in_left = input.size();
    int stopped_by = 0;
    while (in_left > 0 && stopped_by == 0) {
        char buffer[1024];
        char* out = buffer;
        size_t out_left = sizeof buffer;
        if (iconv(handle, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) &&
            errno != E2BIG) {
            stopped_by = errno;
        }
        output.append(buffer, static_cast<size_t>(out - buffer));
    }
    input.remove_prefix(input.size() - in_left);
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    return stopped_by;
}

// Far more address space than loading a conversion module and its tables takes.
constexpr size_t kConversionLoadingSpace = size_t{1} << 20;

// True when the process can still map kConversionLoadingSpace bytes.
bool HasSpaceToLoadAConversion() {
    void* const probe = mmap(nullptr, kConversionLoadingSpace, PROT_NONE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) {
        return false;
    }
    munmap(probe, kConversionLoadingSpace);
    return true;
}

// Opens a conversion, loading its module and tables on first use. Short of memory for its tables
// the library says so (ENOMEM); short of address space to map its module, it says that it has no
// such conversion (EINVAL), which then is not so when that much space is not to be had. Either
// shortage is reported as one; a conversion the system lacks is its own error.
iconv_t OpenConversion(const char* to, const char* from) {
    const iconv_t handle = iconv_open(to, from);
    if (handle == kNoConversion) {
        const int error = errno;
        if (error == ENOMEM || (error == EINVAL && !HasSpaceToLoadAConversion())) {
            throw std::bad_alloc();
        }
        throw std::system_error(error, std::generic_category(), "iconv_open");
    }
    return handle;
}

// One direction of conversion, opened on first use and kept for the thread's life: opening costs
// far more than converting a cell's text. One that could not be opened is tried again on the
// next use.
class KeptConversion {
  public:
    KeptConversion(const char* to, const char* from) : handle_(OpenConversion(to, from)) {}
    ~KeptConversion() { iconv_close(handle_); }
    KeptConversion(const KeptConversion&) = delete;
    KeptConversion& operator=(const KeptConversion&) = delete;

    iconv_t Handle() const { return handle_; }

  private:
    iconv_t handle_;
};

iconv_t Decoder() {
    thread_local const KeptConversion decoder("UTF-8", kCodePage932);
    return decoder.Handle();
}

iconv_t Encoder() {
    thread_local const KeptConversion encoder(kCodePage932, "UTF-8");
    return encoder.Handle();
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view shift_jis) {
    std::string utf8;
    utf8.reserve(shift_jis.size() * 3 / 2);
    while (Convert(Decoder(), shift_jis, utf8) != 0) {
        // An invalid or cut-off character: its first byte stands for itself as U+FFFD, and
        // decoding resumes at the next byte.
        utf8 += kReplacementCharacter;
        shift_jis.remove_prefix(1);
    }
    return utf8;
}

std::optional<std::string> Utf8ToShiftJis(std::string_view utf8) {
    std::string shift_jis;
    if (Convert(Encoder(), utf8, shift_jis) != 0) {
        return std::nullopt;
    }
    return shift_jis;
}

namespace posix {

ToUtf8::ToUtf8(const char* charset) : handle_(iconv_open("UTF-8", charset)) {}

ToUtf8::~ToUtf8() {
    if (handle_ != kNoConversion) {
        iconv_close(static_cast<iconv_t>(handle_));
    }
}

std::optional<std::string> ToUtf8::Convert(std::string_view text) const {
    if (handle_ == kNoConversion) {
        return std::nullopt;
    }
    std::string utf8;
    if (system::Convert(static_cast<iconv_t>(handle_), text, utf8) != 0) {
        return std::nullopt;
    }
    return utf8;
}

std::optional<std::string> DayNameInUtf8(std::string_view name, const ToUtf8& conversion) {
    if (name.empty()) {
        return std::nullopt;
    }
    return conversion.Convert(name);
}

}  // namespace posix
}  // namespace rozuduzod::system
