// A POSIX program receives its arguments as the bytes they are.

#include "system/system.hpp"

namespace rozuduzod::system {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace rozuduzod::system
