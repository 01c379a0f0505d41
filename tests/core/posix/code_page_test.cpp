#include "code_page.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shift_jis.hpp"

namespace rozuduzod::platform::posix {
namespace {

TEST(DayNameInShiftJisTest, ConvertsFromTheLocaleCharset) {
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
        {"日", "UTF-8", "\x93\xFA"},               // a Japanese locale's name
        {"\xC6\xFC", "EUC-JP", "\x93\xFA"},        // the same name in another charset
        {long_name, "UTF-8", Sjis(long_name)},     // a long name
        {"", "UTF-8", std::nullopt},               // no name
        {"한", "UTF-8", std::nullopt},             // a name without a Shift-JIS form
        {"\xFF", "UTF-8", std::nullopt},           // bytes that are not of the charset
        {"Sun", "NO-SUCH-CHARSET", std::nullopt},  // a charset the system cannot convert
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNameInShiftJis(c.name, ToShiftJis(c.charset)), c.expected) << c.charset;
    }
}

}  // namespace
}  // namespace rozuduzod::platform::posix
