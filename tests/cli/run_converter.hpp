#pragma once
// Runs the built converter as a user's script would, in a directory of the test's, and collects
// what it prints and how it ends.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/text/shift_jis.hpp"
#include "tests/support/scratch_directory.hpp"

namespace rozuduzod::testing {

struct ConverterRun {
    std::vector<std::string> arguments;
    // Set in the converter's environment besides LC_ALL=C and LANG=C (fallback day names), which
    // an entry of the same name replaces ("LC_ALL=" leaves it empty, as good as unset).
    std::vector<std::string> environment;

    enum class Output {
        kFile,              // collected for the test
        kFullDevice,        // /dev/full: every write fails as on a full disk
        kClosed,            // no standard output at all
        kPipeWithoutReader  // a pipe whose reader has gone, as after `| head`
    };
    Output output = Output::kFile;
    bool sigpipe_ignored = false;
    // Runs as this user and group instead of the test's (the superuser's) own.
    std::optional<uid_t> user;
    std::optional<gid_t> group;
    // The most address space the converter may take, in bytes.
    std::optional<size_t> memory_limit;
    // The largest file the converter may write, in bytes (`ulimit -f`).
    std::optional<size_t> file_size_limit;
    // Seconds after which SIGALRM ends a converter that waits for what never comes, so that the
    // test fails instead of hanging.
    std::optional<unsigned> time_limit;

    // Stages what the converter meets (mounts, open descriptors): the converter's command line
    // follows this command (its program given by its absolute path), which runs it in the end
    // ("$@" of `/bin/sh -c SCRIPT sh`). It exits with kNotStaged when it cannot stage what it
    // should.
    std::vector<std::string> wrapper;
    // The wrapper and the converter run in a mount namespace of their own, so that what they
    // mount and unmount stays theirs.
    bool own_mount_namespace = false;
};

// The exit status of a run whose wrapper or own mount namespace could not be set up; standard
// error says why.
constexpr int kNotStaged = 125;

struct RunResult {
    int exit_code = -1;  // -1 when a signal ended it
    int signal = 0;      // the signal that ended it, or 0
    std::string out;
    std::string err;
};

RunResult RunConverter(const std::filesystem::path& directory, const ConverterRun& run);

// True when the converter runs under an emulator (another processor's build): what depends on the
// host's own processes (preloaded libraries, address space limits) cannot reach it there.
bool ConverterIsEmulated();

// True when the converter is the browser edition's, on the WebAssembly core under Node. A test of
// what Node cannot do skips itself there, saying why.
bool ConverterRunsOnNode();

// True when the converter is the Windows one, run under Wine: a Windows program, which no
// library of this machine's can be preloaded into, which no POSIX signal reaches as one, and
// which Wine runs only for the user who owns its prefix.
bool ConverterRunsOnWindows();

// A test that runs the converter in a scratch directory of its own, with the C locale (fallback
// day names).
class ConverterTest : public ::testing::Test {
  protected:
    RunResult Run(const ConverterRun& run) { return RunConverter(dir_, run); }
    RunResult Run(std::vector<std::string> arguments) {
        return Run(Arguments(std::move(arguments)));
    }

    static ConverterRun Arguments(std::vector<std::string> arguments) {
        ConverterRun run;
        run.arguments = std::move(arguments);
        return run;
    }

    ScratchDirectory scratch_;
    const std::filesystem::path dir_ = scratch_.Path();
};

// The user and group without any rights of their own, whom tests run the converter as.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// A source log of one record, its line in the converted log and the whole converted log, under
// the C locale (fallback day names) and without a gas list. Inline, so that they are made before
// the tables of cases of every file that includes this one.
inline const std::string kRecord =
    Sjis("1998\r\n5\r\n17\r\n350.5\r\n30\r\n1\r\n1\r\n3000\r\n0\r\n");
inline const std::string kRecordLine =
    Sjis("001=0,1998/05/17,Sun,  :  ,晴れ,350.5,,30.00,11.68,3000,95,レギュラー,,\r\n");
inline const std::string kConverted = "[DirazData]\r\nDataCount=1\r\n" + kRecordLine;

}  // namespace rozuduzod::testing
