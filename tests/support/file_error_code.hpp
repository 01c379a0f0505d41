#pragma once
// What a file operation gave a user to read: the code of its file error, 0 when it succeeded.

#include <functional>

#include "core/errors/errors.hpp"

namespace rozuduzod::testing {

inline int FileErrorCodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EInOutError& error) {
        return error.Code();
    }
    return 0;
}

}  // namespace rozuduzod::testing
