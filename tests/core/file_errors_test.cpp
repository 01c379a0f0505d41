#include "file_errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "errors.hpp"
#include "scratch_directory.hpp"
#include "shift_jis.hpp"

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
    EXPECT_EQ(error.Message(), Sjis(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Codes, InOutMessageTest,
                         ::testing::Values(InOutCase{2, "ﾌｧｲﾙが見つかりません"},
                                           InOutCase{3, "不正なﾌｧｲﾙ名です"},
                                           InOutCase{4, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"},
                                           InOutCase{5, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
                                           InOutCase{32, "I/O ｴﾗｰ (32)"},
                                           InOutCase{100, "ﾌｧｲﾙの末尾以降を読み込みました"},
                                           InOutCase{101, "ﾃﾞｨｽｸがいっぱいです"},
                                           InOutCase{106, "入力値が数値ではありません"},
                                           InOutCase{1005, "I/O ｴﾗｰ (1005)"}),
                         [](const auto& info) { return std::to_string(info.param.code); });

struct ErrnoCase {
    const char* name;
    int error_number;
    int code;
};

void PrintTo(const ErrnoCase& test_case, std::ostream* out) { *out << test_case.name; }

class InOutCodeTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(InOutCodeTest, MapsErrorToCodeOfSameMeaning) {
    EXPECT_EQ(InOutCodeFromErrno(GetParam().error_number, "/"), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, InOutCodeTest,
    ::testing::Values(ErrnoCase{"ENOTDIR", ENOTDIR, 3}, ErrnoCase{"ENAMETOOLONG", ENAMETOOLONG, 3},
                      ErrnoCase{"EMFILE", EMFILE, 4}, ErrnoCase{"ENFILE", ENFILE, 4},
                      ErrnoCase{"EACCES", EACCES, 5}, ErrnoCase{"EPERM", EPERM, 5},
                      ErrnoCase{"EISDIR", EISDIR, 5}, ErrnoCase{"EROFS", EROFS, 5},
                      ErrnoCase{"EWOULDBLOCK", EWOULDBLOCK, 32}, ErrnoCase{"EAGAIN", EAGAIN, 32},
                      ErrnoCase{"ETXTBSY", ETXTBSY, 32}, ErrnoCase{"ENOSPC", ENOSPC, 101},
                      ErrnoCase{"EDQUOT", EDQUOT, 101},
                      // Errors without a code of their own never take the message of another.
                      ErrnoCase{"EIO", EIO, 1000 + EIO}, ErrnoCase{"EBADF", EBADF, 1000 + EBADF},
                      ErrnoCase{"ELOOP", ELOOP, 1000 + ELOOP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InOutCode, MissingFileCodeDependsOnItsDirectory) {
    const testing::ScratchDirectory directory;
    EXPECT_EQ(InOutCodeFromErrno(ENOENT, directory.PathOf("missing.dat")), io_code::kFileNotFound);
    EXPECT_EQ(InOutCodeFromErrno(ENOENT, directory.PathOf("missing/out.dat")),
              io_code::kPathNotFound);
}

}  // namespace
}  // namespace rozuduzod
