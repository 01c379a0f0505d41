#include "platform.hpp"

namespace rozuduzod::platform {

// The C library's numbers are the system's own.
int SystemErrorNumber(int error_number) { return error_number; }

}  // namespace rozuduzod::platform
