// The user's locale where the core runs on WebAssembly. Under Node each value is named by the
// environment as the C library looks it up for its category (LC_ALL, then LC_TIME for the day
// names or LC_NUMERIC for the decimal separator, then LANG; C and POSIX, or nothing set, give "."
// and no day names of their own), and its values come from Node's internationalisation data; a
// name that data does not know is a locale that cannot be loaded. In a browser the day names are
// those of the browser's language, and the decimal separator is always ".": the logs come from
// Japanese systems, where it is ".", and a decimal comma would refuse every real log.

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "system/system.hpp"

namespace rozuduzod::system {
namespace {

// The decimal separator and the abbreviated day names, Sunday first, one a line, in UTF-8 (an
// empty line where there is none), then the name of a locale the environment asks for that Node
// does not know (empty when there is none; the rest of the text, whatever it holds). Allocated
// with malloc.
// clang-format off
EM_JS(char*, LocaleLinesUtf8, (), {
    var dayNames = function(locales) {
        var format = new Intl.DateTimeFormat(locales, {weekday: "short", timeZone: "UTC"});
        var names = [];
        for (var day = 0; day < 7; day++) {
            names.push(format.format(Date.UTC(2023, 0, 1 + day)));  // 1 January 2023 is a Sunday
        }
        return names;
    };
    var lines = ["", "", "", "", "", "", "", ""];
    var unavailable = "";
    if (typeof process == "object" && process.versions && process.versions.node) {
        var environment = process.env;
        var nameFor = function(category) {
            return environment.LC_ALL || environment[category] || environment.LANG || "C";
        };
        // The language tag of a locale name, null for C and POSIX, undefined when Node does not
        // know it.
        var tagOf = function(name) {
            if (name == "C" || name == "POSIX" || name.startsWith("C.")) {
                return null;
            }
            var tag = name.split(/[.@]/)[0].replace(/_/g, "-");
            try {
                return Intl.DateTimeFormat.supportedLocalesOf([tag]).length > 0 ? tag : undefined;
            } catch (error) {
                return undefined;
            }
        };
        var numericName = nameFor("LC_NUMERIC");
        var timeName = nameFor("LC_TIME");
        var numeric = tagOf(numericName);
        var time = tagOf(timeName);
        if (numeric) {
            var parts = new Intl.NumberFormat(numeric).formatToParts(0.5);
            var decimal = parts.find(function(part) { return part.type == "decimal"; });
            lines[0] = decimal ? decimal.value : "";
        }
        if (time) {
            lines = [lines[0]].concat(dayNames(time));
        }
        unavailable = time === undefined ? timeName : numeric === undefined ? numericName : "";
    } else if (typeof navigator == "object") {
        // A browser may say its language is what the system's locale is named ("C" in WebKit
        // under the C locale), which is no language tag: such names are passed over as unknown
        // languages are, and without any tag the engine's own default language names the days.
        var languages = (navigator.languages && navigator.languages.length
                         ? navigator.languages : [navigator.language]).filter(function(name) {
            try {
                return Intl.getCanonicalLocales(name).length > 0;
            } catch (error) {
                return false;
            }
        });
        lines = ["."].concat(dayNames(languages));
    }
    var text = lines.concat([unavailable]).join("\n");
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// clang-format on

}  // namespace

UserLocaleTexts ReadUserLocale() {
    const std::unique_ptr<char, decltype(&std::free)> lines(LocaleLinesUtf8(), &std::free);
    std::string_view rest(lines.get());
    const auto take_line = [&rest] {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return std::string(line);
    };
    UserLocaleTexts texts;
    texts.decimal_separator = take_line();
    for (std::string& name : texts.abbreviated_day_names) {
        name = take_line();
    }
    if (!rest.empty()) {
        texts.unavailable = std::string(rest);
    }
    return texts;
}

}  // namespace rozuduzod::system
