// rozuduzod-cli: the conversion without the window, for scripts.

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/entry.hpp"
#include "cli/listing.hpp"
#include "cli/options.hpp"
#include "cli/standard_output.hpp"
#include "cli/terminal_text.hpp"
#include "core/errors/errors.hpp"
#include "core/files/files.hpp"
#include "core/locale_values.hpp"
#include "core/log/cell_sink.hpp"
#include "core/log/fuel_log.hpp"
#include "core/log/log_check.hpp"
#include "core/log/log_reader.hpp"
#include "core/log/log_writer.hpp"
#include "core/text/shift_jis.hpp"
#include "system/system.hpp"

namespace rozuduzod::cli {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void ReadGasList(const Options& options, FuelLogState& state) {
    if (options.gas_file) {
        ReadGasNames(*options.gas_file, state.GasNames);
    } else {
        ReadDefaultGasNames(state.GasNames);
    }
}

// Converting a log into itself would replace the fill-ups with their conversion, whatever names
// or links lead from one to the other.
void RefuseSourceAsDestination(const Options& options) {
    if (IsSameFile(options.source, options.destination)) {
        Exception refusal(Sjis("保存先のﾌｧｲﾙが変換元と同じです"));
        refusal.SetFileName(options.destination);
        throw refusal;
    }
}

void Convert(const Options& options, const LocaleValues& locale, FuelLogState& state) {
    RefuseSourceAsDestination(options);
    NoCellSink nothing_shown;
    ReadSourceLog(options.source, state, nothing_shown, locale);
    WriteConvertedLog(options.destination, state, WeatherText(options.weather_utf8), locale);
}

// The rows read before an error are printed before the error is reported; a source log that
// cannot be read at all prints nothing, not even the header row.
void List(const Options& options, const LocaleValues& locale, FuelLogState& state,
          StandardOutput& out) {
    const std::string bytes = ReadWholeFile(options.source);
    ListingGrid grid(out);
    std::exception_ptr reading_error;
    try {
        ReadSourceLogBytes(bytes, state, grid, locale);
    } catch (...) {
        reading_error = std::current_exception();
    }
    grid.Finish();
    out.Flush();
    if (reading_error) {
        std::rethrow_exception(reading_error);
    }
}

// In the GNU form, "SOURCE:LINE: " before what belongs to a line of the source log, "SOURCE: "
// before what belongs to it as a whole; SOURCE as it was given, shown as the terminal may show a
// name.
std::string Where(const std::string& source, const std::optional<int>& line) {
    const std::string name = NameText(source);
    return line ? name + ":" + std::to_string(*line) + ": " : name + ": ";
}

// Reports every finding, then how many there were; exit status 1 when any is a fault.
int Check(const Options& options, const LocaleValues& locale, const FuelLogState& state,
          StandardOutput& out) {
    const std::string bytes = ReadWholeFile(options.source);
    const CheckCounts counts = CheckSourceLog(
        bytes, state.GasNames, options.weather_utf8, locale, [&](const Finding& finding) {
            out.Write(Where(options.source, finding.source_line) + TerminalText(finding.message) +
                      "\n");
        });
    out.Write(Where(options.source, std::nullopt) + TerminalText(CheckSummaryText(counts)) + "\n");
    return counts.faults > 0 ? kExitFailure : 0;
}

// The values of the user's locale; one that cannot be loaded is told as a warning, and the
// converter goes on with the fallbacks.
LocaleValues UserLocale() {
    LocaleValues locale = LocaleValues::FromUserLocale();
    if (locale.unavailable_locale) {
        WriteToStandardError("rozuduzod-cli: warning: " + NameText(*locale.unavailable_locale) +
                             ": " + TerminalText(UnavailableLocaleMessage()) + "\n");
    }
    return locale;
}

int Run(const Options& options, StandardOutput& out) {
    const LocaleValues locale = UserLocale();
    auto state = std::make_unique<FuelLogState>();
    ReadGasList(options, *state);
    switch (options.action) {
        case Options::Action::kList:
            List(options, locale, *state, out);
            return 0;
        case Options::Action::kCheck:
            return Check(options, locale, *state, out);
        default:
            Convert(options, locale, *state);
            return 0;
    }
}

int Perform(const Options& options, StandardOutput& out) {
    switch (options.action) {
        case Options::Action::kHelp:
            out.Write(UsageText(true));
            return 0;
        case Options::Action::kVersion:
            out.Write("rozuduzod-cli " ROZUDUZOD_VERSION "\n");
            return 0;
        default:
            return Run(options, out);
    }
}

// Where an error belongs, as GNU tools name it: the place in the source log for an error of one
// of its lines, else the file (source, destination or gas list) an error of a file was met on.
std::string PlaceOf(const std::exception_ptr& error, const std::string& source) {
    const std::optional<int> line = SourceLineOf(error);
    if (line) {
        return Where(source, line);
    }
    const std::optional<std::string> file = FileNameOf(error);
    return file ? Where(*file, std::nullopt) : std::string();
}

// The error line: the message the window's box shows, after the place it belongs to.
void ReportError(const std::exception_ptr& error, const std::string& source) {
    WriteToStandardError("rozuduzod-cli: " + PlaceOf(error, source) +
                         TerminalText(UserMessage(error)) + "\n");
}

// The lines ReportError writes for running out of memory and for an unknown error, ready in the
// terminal's UTF-8: when memory is short, no message can be made or converted.
constexpr std::string_view kOutOfMemoryLine = "rozuduzod-cli: メモリが不足しています.\n";
constexpr std::string_view kUnexpectedErrorLine = "rozuduzod-cli: 予期しないｴﾗｰが発生しました.\n";

// Reports the error that ends the converter. Making the message takes memory; when none is left,
// the shortage is what the user is told.
void ReportFinalError(const std::exception_ptr& error, const std::string& source) noexcept {
    try {
        ReportError(error, source);
    } catch (const std::bad_alloc&) {
        WriteToStandardError(kOutOfMemoryLine);
    } catch (...) {
        WriteToStandardError(kUnexpectedErrorLine);
    }
}

// Errors travel as exceptions, which take memory of their own; the C++ runtime keeps a reserve
// for them, made before the converter starts, unless memory was already too short for it. Then
// no error can be raised at all, and memory at least that large is not to be had now either.
bool HasMemoryForErrors() {
    constexpr size_t kExceptionReserve = size_t{128} << 10;
    void* const probe = std::malloc(kExceptionReserve);
    std::free(probe);
    return probe != nullptr;
}

int Main(const std::vector<std::string>& arguments) {
    std::string complaint;
    const std::optional<Options> options = ParseOptions(arguments, complaint);
    if (!options) {
        WriteToStandardError("rozuduzod-cli: " + NameText(complaint) + "\n" + UsageText(false));
        return kExitUsage;
    }
    try {
        StandardOutput out;
        const int status = Perform(*options, out);
        out.Flush();
        return status;
    } catch (...) {
        ReportFinalError(std::current_exception(), options->source);
        return kExitFailure;
    }
}

}  // namespace

// Every error ends the converter with its message and exit status 1, running out of memory
// included; none ends it as a crash.
int ConverterMain(int argc, char** argv) {
    if (!HasMemoryForErrors()) {
        WriteToStandardError(kOutOfMemoryLine);
        return kExitFailure;
    }
    try {
        return Main(system::ProgramArguments(argc, argv));
    } catch (...) {
        ReportFinalError(std::current_exception(), std::string());
        return kExitFailure;
    }
}

}  // namespace rozuduzod::cli

#ifndef _WIN32
int main(int argc, char** argv) { return rozuduzod::cli::ConverterMain(argc, argv); }
#endif
