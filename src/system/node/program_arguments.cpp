// The program's arguments as bytes. Node hands a program its arguments decoded as UTF-8, where a
// byte that is not UTF-8 has become U+FFFD: a file named by such an argument would be another
// file. node_system.js finds the bytes the system gave where the system shows them.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "system/system.hpp"

extern "C" char* rozuduzod_node_program_arguments(int* count);

namespace rozuduzod::system {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<char, decltype(&std::free)> block(
        rozuduzod_node_program_arguments(&count), &std::free);
    if (!block) {
        throw std::bad_alloc();
    }
    std::vector<std::string> arguments{argc > 0 ? argv[0] : "rozuduzod-cli"};
    const char* at = block.get();
    for (int number = 1; number <= count; ++number) {
        int32_t length = 0;
        std::memcpy(&length, at, sizeof length);
        at += sizeof length;
        if (length < 0) {
            throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence),
                                    "argument " + std::to_string(number) +
                                        " is known only as Node decoded it, bytes replaced");
        }
        arguments.emplace_back(at, static_cast<size_t>(length));
        at += (length + 3) & ~3;
    }
    return arguments;
}

}  // namespace rozuduzod::system
