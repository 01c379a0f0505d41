#include "cli/options.hpp"

#include <getopt.h>

#include <algorithm>

#include "core/log/log_writer.hpp"

namespace rozuduzod::cli {
namespace {

// The codes getopt_long returns for the long options without a short form.
enum LongOnlyOption : int { kListOption = 0x100, kCheckOption, kVersionOption };

// '+': the C library stops at the first operand instead of reordering the arguments (glibc and
// mingw-w64 would reorder them, unless POSIXLY_CORRECT is set; musl always would); ParseOptions
// takes the operand itself and goes on, so that options and operands mix in any order, alike in
// every converter and whatever the environment says.
constexpr char kShortOptions[] = "+w:g:h";
constexpr option kLongOptions[] = {
    {"weather", required_argument, nullptr, 'w'},
    {"gas", required_argument, nullptr, 'g'},
    {"list", no_argument, nullptr, kListOption},
    {"check", no_argument, nullptr, kCheckOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

struct Parser {
    std::vector<std::string> positional;
    bool weather_given = false;
    bool list = false;
    bool check = false;
    // --help or --version, whichever came first: it wins over everything else on the line.
    std::optional<Options::Action> standing_alone;
    // The first fault of the command line; later ones are not told.
    std::string complaint;
    Options options;
};

// What is wrong with the option `word` (as given) that getopt_long refused; `refused` is the
// option getopt_long names (optopt): one that wants a value, one of the long options, or
// anything else, which is no option at all (also an abbreviation that fits several).
std::string ComplaintAbout(const std::string& word, int refused) {
    if (refused == 'w' || refused == 'g') {
        return "option " + word + " needs a value";
    }
    if (word.starts_with("--") && refused != 0) {
        return "option " + word.substr(0, word.find('=')) + " takes no value";
    }
    return "unknown option " + word;
}

// Takes the option getopt_long returned as `code` from the argument `word`.
void TakeOption(int code, const std::string& word, Parser& parser) {
    switch (code) {
        case 'w':
            parser.weather_given = true;
            parser.options.weather_utf8 = optarg;
            return;
        case 'g':
            parser.options.gas_file = optarg;
            return;
        case kListOption:
            parser.list = true;
            return;
        case kCheckOption:
            parser.check = true;
            return;
        case 'h':
            parser.standing_alone = parser.standing_alone.value_or(Options::Action::kHelp);
            return;
        case kVersionOption:
            parser.standing_alone = parser.standing_alone.value_or(Options::Action::kVersion);
            return;
        default:
            if (parser.complaint.empty()) {
                parser.complaint = ComplaintAbout(word, optopt);
            }
    }
}

// Reads `arguments` with getopt_long, from a copy of its own: getopt_long takes the words as
// changeable, and leaves its state pointing into them.
void ReadArguments(const std::vector<std::string>& arguments, Parser& parser) {
    std::vector<std::string> words = arguments;
    std::vector<char*> argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), argv.begin(),
                   [](std::string& word) { return word.data(); });
    const int argc = static_cast<int>(words.size());
    // 0 starts getopt_long afresh in every C library, whatever a parse before left behind.
    optind = 0;
    opterr = 0;  // the converter words its own complaints
    for (;;) {
        const int at = std::max(optind, 1);
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
        if (code != -1) {
            TakeOption(code, words[at], parser);
        } else if (optind == at + 1) {
            // getopt_long stepped over "--": every word after it is an operand.
            parser.positional.insert(parser.positional.end(), words.begin() + optind, words.end());
            return;
        } else if (optind < argc) {
            parser.positional.push_back(words[optind++]);
        } else {
            return;
        }
    }
}

std::optional<Options> Finish(Parser& parser, std::string& complaint) {
    Options& options = parser.options;
    if (parser.standing_alone) {
        options.action = *parser.standing_alone;
        return options;
    }
    if (!parser.complaint.empty()) {
        complaint = parser.complaint;
        return std::nullopt;
    }
    if (parser.positional.empty()) {
        complaint = "no source log given";
        return std::nullopt;
    }
    if (parser.list && parser.check) {
        complaint = "--list and --check go one at a time";
        return std::nullopt;
    }
    if (parser.list && (parser.weather_given || parser.positional.size() > 1)) {
        complaint = "--list takes only a source log and a gas list";
        return std::nullopt;
    }
    if (parser.check && parser.positional.size() > 1) {
        complaint = "--check takes a source log, no destination";
        return std::nullopt;
    }
    if (parser.positional.size() > 2) {
        complaint = "too many files given";
        return std::nullopt;
    }
    options.action = parser.list    ? Options::Action::kList
                     : parser.check ? Options::Action::kCheck
                                    : Options::Action::kConvert;
    options.source = parser.positional[0];
    options.destination =
        parser.positional.size() > 1 ? parser.positional[1] : kConvertedLogFileName;
    return options;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::string& complaint) {
    Parser parser;
    ReadArguments(arguments, parser);
    return Finish(parser, complaint);
}

std::string UsageText(bool full) {
    std::string text =
        "usage: rozuduzod-cli [-w TEXT|--weather TEXT] [-g FILE|--gas FILE] SOURCE [DEST]\n"
        "       rozuduzod-cli --list [-g FILE|--gas FILE] SOURCE\n"
        "       rozuduzod-cli --check [-w TEXT|--weather TEXT] [-g FILE|--gas FILE] SOURCE\n"
        "       rozuduzod-cli --help | --version\n";
    if (!full) return text;
    text +=
        "\n"
        "Converts a fuel log (SOURCE, usually Ruviz.dat) into the converted log DEST\n"
        "(default Diraz00.dat). DEST is replaced only when the whole log is written.\n"
        "\n"
        "  -w, --weather TEXT  weather written into every record (default 晴れ)\n"
        "  -g, --gas FILE      gas name list (default: gas.dat in the current directory,\n"
        "                      when there is one)\n"
        "      --list          print the records as the window's grid shows them, in\n"
        "                      UTF-8, cells separated by TAB; nothing is written\n"
        "      --check         report every line that would stop the conversion\n"
        "                      (SOURCE:LINE: message) and notes on lines that convert\n"
        "                      unexpectedly; nothing is written\n"
        "      --help          show this text\n"
        "      --version       show the version\n"
        "\n"
        "A value follows its option as -wTEXT, -w TEXT, --weather=TEXT or --weather TEXT; a\n"
        "long option may be shortened (--wea); options and files mix in any order; --\n"
        "ends the options. --help and --version win over the rest of the line.\n"
        "\n"
        "Files are Shift-JIS text with CR LF line ends.\n"
        "  SOURCE  nine lines per fill-up: year, month, day, distance, volume, gas name\n"
        "          number (1-10), fuel kind (1 レギュラー, 2 ハイオク, 3 軽油), amount, unused.\n"
        "  gas     the first ten lines are gas names 1 to 10.\n"
        "  DEST    [DirazData], DataCount=N, then N lines\n"
        "          NNN=0,date,weekday,  :  ,weather,distance,,volume,economy,amount,\n"
        "          unit price without tax,fuel kind,gas name,\n"
        "\n"
        "Exit status: 0 done, 1 the conversion failed (the message says why) or --check\n"
        "found faults, 2 wrong usage.\n";
    return text;
}

}  // namespace rozuduzod::cli
