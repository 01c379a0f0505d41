#include "system/posix/code_page.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rozuduzod::system::posix {
namespace {

TEST(DayNameInUtf8Test, ConvertsFromTheLocaleCharset) {
    struct Case {
        std::string name;
        const char* charset;
        std::optional<std::string> expected;
    };
    std::string long_name;
    for (int i = 0; i < 100; ++i) {
        long_name += "日";
    }
    const std::vector<Case> cases = {
        {"Sun", "ANSI_X3.4-1968", "Sun"},          // the C locale's name
        {"日", "UTF-8", "日"},                     // a Japanese locale's name
        {"\xC6\xFC", "EUC-JP", "日"},              // the same name in another charset
        {long_name, "UTF-8", long_name},           // a long name
        {"", "UTF-8", std::nullopt},               // no name
        {"\xFF", "UTF-8", std::nullopt},           // bytes that are not of the charset
        {"Sun", "NO-SUCH-CHARSET", std::nullopt},  // a charset the system cannot convert
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNameInUtf8(c.name, ToUtf8(c.charset)), c.expected) << c.charset;
    }
}

}  // namespace
}  // namespace rozuduzod::system::posix
