/*
 * Gives Node's error numbers a std::error_category by asking the host, through
 * rozuduzod_node_error_number, which number it gives each name in kNamedErrors; the entry that
 * matches supplies this C library's errno for the same name. message and default_error_condition
 * both go through that lookup: the first prints strerror's text for the errno, and the second
 * moves the error into the generic category, so a node error compares equal to std::errc values. A
 * number that no listed name gives stays in the node category.
 */
#include "system/node/node_error.hpp"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

extern "C" int rozuduzod_node_error_number(const char* name);

namespace rozuduzod::system::node {
namespace {

// The name is the macro's stringified token, which is also the key the host import is asked with.
struct NamedError {
    const char* name;
    int condition;  // this C library's errno
};

// Every error Node names, with the number this C library gives it.
#define NAMED(error) \
    NamedError { #error, error }
// clang-format off
constexpr NamedError kNamedErrors[] = {
    NAMED(E2BIG),
    NAMED(EACCES),
    NAMED(EADDRINUSE),
    NAMED(EADDRNOTAVAIL),
    NAMED(EAFNOSUPPORT),
    NAMED(EAGAIN),
    NAMED(EALREADY),
    NAMED(EBADF),
    NAMED(EBADMSG),
    NAMED(EBUSY),
    NAMED(ECANCELED),
    NAMED(ECHILD),
    NAMED(ECONNABORTED),
    NAMED(ECONNREFUSED),
    NAMED(ECONNRESET),
    NAMED(EDEADLK),
    NAMED(EDESTADDRREQ),
    NAMED(EDOM),
    NAMED(EDQUOT),
    NAMED(EEXIST),
    NAMED(EFAULT),
    NAMED(EFBIG),
    NAMED(EHOSTUNREACH),
    NAMED(EIDRM),
    NAMED(EILSEQ),
    NAMED(EINPROGRESS),
    NAMED(EINTR),
    NAMED(EINVAL),
    NAMED(EIO),
    NAMED(EISCONN),
    NAMED(EISDIR),
    NAMED(ELOOP),
    NAMED(EMFILE),
    NAMED(EMLINK),
    NAMED(EMSGSIZE),
    NAMED(EMULTIHOP),
    NAMED(ENAMETOOLONG),
    NAMED(ENETDOWN),
    NAMED(ENETRESET),
    NAMED(ENETUNREACH),
    NAMED(ENFILE),
    NAMED(ENOBUFS),
    NAMED(ENODATA),
    NAMED(ENODEV),
    NAMED(ENOENT),
    NAMED(ENOEXEC),
    NAMED(ENOLCK),
    NAMED(ENOLINK),
    NAMED(ENOMEM),
    NAMED(ENOMSG),
    NAMED(ENOPROTOOPT),
    NAMED(ENOSPC),
    NAMED(ENOSR),
    NAMED(ENOSTR),
    NAMED(ENOSYS),
    NAMED(ENOTCONN),
    NAMED(ENOTDIR),
    NAMED(ENOTEMPTY),
    NAMED(ENOTSOCK),
    NAMED(ENOTSUP),
    NAMED(ENOTTY),
    NAMED(ENXIO),
    NAMED(EOPNOTSUPP),
    NAMED(EOVERFLOW),
    NAMED(EPERM),
    NAMED(EPIPE),
    NAMED(EPROTO),
    NAMED(EPROTONOSUPPORT),
    NAMED(EPROTOTYPE),
    NAMED(ERANGE),
    NAMED(EROFS),
    NAMED(ESPIPE),
    NAMED(ESRCH),
    NAMED(ESTALE),
    NAMED(ETIME),
    NAMED(ETIMEDOUT),
    NAMED(ETXTBSY),
    NAMED(EWOULDBLOCK),
    NAMED(EXDEV),
};
// clang-format on
#undef NAMED

// The error of Node's `number`, from the host's table; nothing for a number it does not name.
std::optional<NamedError> NamedErrorOf(int number) {
    // The search is linear, with one host call per entry until a match, and it runs again on every
    // message or condition asked. Where two names give the same host number, the earlier entry is
    // returned.
    for (const NamedError& error : kNamedErrors) {
        if (rozuduzod_node_error_number(error.name) == number) {
            return error;
        }
    }
    return std::nullopt;
}

class Category final : public std::error_category {
  public:
    const char* name() const noexcept override { return "node"; }

    std::string message(int number) const override {
        const std::optional<NamedError> error = NamedErrorOf(number);
        // A number with no name, say 999, reads "error 999".
        return error ? std::strerror(error->condition) : "error " + std::to_string(number);
    }

    std::error_condition default_error_condition(int number) const noexcept override {
        const std::optional<NamedError> error = NamedErrorOf(number);
        // A number with no name stays in this category, so it equals no std::errc, and Means
        // answers false for it.
        if (!error) {
            return {number, *this};
        }
        return {error->condition, std::generic_category()};
    }
};

}  // namespace

const std::error_category& NodeErrorCategory() {
    // There is one instance for the program: categories are compared by address, so every
    // NodeError must refer to this same object.
    static const Category category;
    return category;
}

}  // namespace rozuduzod::system::node
