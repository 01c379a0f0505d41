// The numbers of errors as the system gives them: the WebAssembly C library numbers its errors
// its own way, and a message that shows a number ("I/O ｴﾗｰ (n)") shows the system's, as the
// desktop does. Under Node they come from Node's table of the system's numbers; in a browser no
// system call is made.

#include <emscripten.h>

#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

// clang-format off
EM_JS(int, SystemNumberOfError, (int error_number), {
    if (typeof process == "object" && process.versions && process.versions.node &&
        typeof ERRNO_CODES == "object") {
        var system = require("os").constants.errno;
        for (var name in ERRNO_CODES) {
            if (ERRNO_CODES[name] === error_number && name in system) {
                return system[name];
            }
        }
    }
    return error_number;
});
// clang-format on

}  // namespace

int SystemErrorNumber(int error_number) { return SystemNumberOfError(error_number); }

}  // namespace rozuduzod::system
