/*
 * Tests that EInOutError keeps its code and gives the message for that code, or a generic message
 * carrying the number for a code without its own. Also tests that InOutCodeOf maps generic errno
 * values to those codes. Errno values without a code of their own become 1000 + errno, so they
 * never borrow another code's message. ENOENT is the one case that depends on the path, and it is
 * tested in a scratch directory.
 */
#include "core/errors/file_errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/errors/errors.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod {
namespace {

struct InOutCase {
    int code;
    const char* message;
};

void PrintTo(const InOutCase& test_case, std::ostream* out) { *out << test_case.code; }

class InOutMessageTest : public ::testing::TestWithParam<InOutCase> {};

TEST_P(InOutMessageTest, EachCodeHasItsMessage) {
    EInOutError error(GetParam().code);
    EXPECT_EQ(error.Code(), GetParam().code);
    // Messages are compared byte for byte after Sjis conversion. Codes 32 and 1005 show the
    // generic form, with the number embedded.
    EXPECT_EQ(error.Message(), Sjis(GetParam().message));
}

const std::vector<InOutCase> kInOutCases = {
    {2, "ﾌｧｲﾙが見つかりません"},
    {3, "不正なﾌｧｲﾙ名です"},
    {4, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"},
    {5, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
    {32, "I/O ｴﾗｰ (32)"},
    {100, "ﾌｧｲﾙの末尾以降を読み込みました"},
    {101, "ﾃﾞｨｽｸがいっぱいです"},
    {106, "入力値が数値ではありません"},
    {1005, "I/O ｴﾗｰ (1005)"},
};

INSTANTIATE_TEST_SUITE_P(Codes, InOutMessageTest, ::testing::ValuesIn(kInOutCases),
                         [](const auto& info) { return std::to_string(info.param.code); });

struct ErrnoCase {
    const char* name;
    int error_number;
    int code;
};

void PrintTo(const ErrnoCase& test_case, std::ostream* out) { *out << test_case.name; }

class InOutCodeTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(InOutCodeTest, MapsErrorToCodeOfSameMeaning) {
    // "/" is passed as the path, and every case in this table is expected not to depend on it.
    EXPECT_EQ(InOutCodeOf(std::error_code(GetParam().error_number, std::generic_category()), "/"),
              GetParam().code);
}

// EDQUOT is guarded because not every platform defines it. EAGAIN and EWOULDBLOCK may be the same
// value, and both map to 32.
const std::vector<ErrnoCase> kErrnoCases = {
    {"ENOTDIR", ENOTDIR, 3},
    {"ENAMETOOLONG", ENAMETOOLONG, 3},
    {"EMFILE", EMFILE, 4},
    {"ENFILE", ENFILE, 4},
    {"EACCES", EACCES, 5},
    {"EPERM", EPERM, 5},
    {"EISDIR", EISDIR, 5},
    {"EROFS", EROFS, 5},
    {"EWOULDBLOCK", EWOULDBLOCK, 32},
    {"EAGAIN", EAGAIN, 32},
    {"ETXTBSY", ETXTBSY, 32},
    {"EBUSY", EBUSY, 32},
    {"ENOSPC", ENOSPC, 101},
#ifdef EDQUOT
    {"EDQUOT", EDQUOT, 101},
#endif
    // Errors without a code of their own never take the message of another.
    {"EIO", EIO, 1000 + EIO},
    {"EBADF", EBADF, 1000 + EBADF},
    {"ELOOP", ELOOP, 1000 + ELOOP},
};

INSTANTIATE_TEST_SUITE_P(Errors, InOutCodeTest, ::testing::ValuesIn(kErrnoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InOutCode, MissingFileCodeDependsOnItsDirectory) {
    const testing::ScratchDirectory directory;
    // missing.dat lies in an existing directory and gives kFileNotFound. missing/out.dat lies
    // under a directory that does not exist and gives kPathNotFound.
    EXPECT_EQ(InOutCodeOf(std::error_code(ENOENT, std::generic_category()),
                          directory.PathOf("missing.dat")),
              io_code::kFileNotFound);
    EXPECT_EQ(InOutCodeOf(std::error_code(ENOENT, std::generic_category()),
                          directory.PathOf("missing/out.dat")),
              io_code::kPathNotFound);
}

}  // namespace
}  // namespace rozuduzod
