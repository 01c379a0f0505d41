// Writes the form's facts (form_facts.hpp) into the page when it is built, run by Node:
//   page_facts shell TEMPLATE OUTPUT  the page's shell, each {{key}} of TEMPLATE replaced by its
//                                     fact, written for HTML and CSS (an unknown key fails)
//   page_facts script OUTPUT          the facts as the page's script reads them, kFormFacts
//   page_facts json OUTPUT            the same facts as JSON, which the page's tests compare with
// so that the window and the page cannot disagree on them.

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "form/form_facts.hpp"

namespace rozuduzod::form {
namespace {

// Escapes the four characters that could end HTML text or a double-quoted attribute, so "a<b"
// gives "a&lt;b". Every other byte, including each byte of a UTF-8 character, is copied as it is.
std::string HtmlText(std::string_view text) {
    std::string html;
    for (const char character : text) {
        switch (character) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            default:
                html += character;
        }
    }
    return html;
}

// A caption with its access key underlined, as the window draws it: "開く(&O)" is
// "開く(<u>O</u>)"; "&&" is an "&".
std::string HtmlCaption(std::string_view caption) {
    // `at` walks the caption byte by byte, and the branches below may step it one further to
    // consume a pair.
    std::string html;
    for (size_t at = 0; at < caption.size(); ++at) {
        // An "&" followed by any character other than "&" underlines that next byte and consumes
        // it, so "(&O)" gives "(<u>O</u>)". A trailing "&" has nothing after it and falls to the
        // else branch, where it is written as "&amp;".
        if (caption[at] == '&' && at + 1 < caption.size() && caption[at + 1] != '&') {
            html += "<u>" + HtmlText(caption.substr(at + 1, 1)) + "</u>";
            ++at;
        } else {
            html += HtmlText(caption.substr(at, 1));
            // For "&&" this writes one "&amp;" and skips the second "&", so "A&&B" gives
            // "A&amp;B".
            at += caption[at] == '&' ? 1 : 0;
        }
    }
    return html;
}

// The key the caption's "&" marks, as the page's accesskey names it; none without one.
std::string AccessKey(std::string_view caption) {
    // The bound stops one before the end, so a trailing "&" marks no key and the result stays
    // empty.
    for (size_t at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] == '&') {
            if (caption[at + 1] != '&') {
                const char key = caption[at + 1];
                // ASCII capitals are lowered by adding 32, so "開く(&O)" gives "o". Any other byte
                // is returned unchanged. Only the first marking "&" counts.
                return std::string(1, key >= 'A' && key <= 'Z' ? static_cast<char>(key + 32) : key);
            }
            // Skips the second "&" of "&&" so that it is not read as marking the character after
            // it.
            ++at;
        }
    }
    return {};
}

// Quotes each face and joins them with ", ". Faces A and B give "A", "B" with their quotes, ready
// for a CSS font-family list.
std::string CssFaces() {
    std::string faces;
    for (const std::string_view face : kFontFaces) {
        faces += (faces.empty() ? "\"" : ", \"") + std::string(face) + "\"";
    }
    return faces;
}

// The keys that `{{key}}` in the shell may name. Each panel control adds eight keys prefixed by
// its name, such as "open.caption" and "open.left" for a control named "open". A repeated control
// name overwrites the earlier control's values.
std::map<std::string, std::string> ShellFacts() {
    std::map<std::string, std::string> facts = {
        {"title", HtmlText(kTitle)},
        {"fontFaces", CssFaces()},
        {"fontPixelHeight", std::to_string(kFontPixelHeight)},
        {"panelHeight", std::to_string(kPanelHeight)},
        {"gasListName", HtmlText(kGasListName)},
    };
    for (const Control& control : kPanelControls) {
        const std::string name(control.name);
        facts[name + ".text"] = HtmlText(control.text);
        facts[name + ".caption"] = HtmlCaption(control.text);
        facts[name + ".accessKey"] = AccessKey(control.text);
        facts[name + ".hint"] = HtmlText(control.hint);
        facts[name + ".left"] = std::to_string(control.bounds.left);
        facts[name + ".top"] = std::to_string(control.bounds.top);
        facts[name + ".width"] = std::to_string(control.bounds.width);
        facts[name + ".height"] = std::to_string(control.bounds.height);
    }
    return facts;
}

// The shell with its facts written in; emscripten's own {{{ SCRIPT }}} stays for emscripten.
std::string Substituted(const std::string& shell) {
    const std::map<std::string, std::string> facts = ShellFacts();
    std::string result;
    size_t at = 0;
    // `at` is the first shell byte not yet copied. Each match copies the text before it, then
    // moves `at` past the marker.
    for (size_t start; (start = shell.find("{{", at)) != std::string::npos;) {
        // A "{{{" is copied with everything through its "}}}" untouched. An unclosed "{{{" copies
        // the rest of the shell, and the loop then ends.
        if (shell.compare(start, 3, "{{{") == 0) {
            const size_t end = shell.find("}}}", start);
            const size_t after = end == std::string::npos ? shell.size() : end + 3;
            result += shell.substr(at, after - at);
            at = after;
            continue;
        }
        const size_t end = shell.find("}}", start);
        if (end == std::string::npos) {
            throw std::runtime_error("an unclosed {{ in the shell");
        }
        // The key is the exact text between the braces, spaces included, so "{{ title }}" finds no
        // fact and fails.
        const std::string key = shell.substr(start + 2, end - start - 2);
        const auto fact = facts.find(key);
        if (fact == facts.end()) {
            throw std::runtime_error("no fact named " + key);
        }
        result += shell.substr(at, start - at) + fact->second;
        at = end + 2;
    }
    // Whatever follows the last marker is copied unchanged.
    return result + shell.substr(at);
}

// Escapes only `"` and backslash. Every other byte, UTF-8 included, passes through.
std::string JsonText(std::string_view text) {
    std::string json = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\') {
            json += '\\';
        }
        json += character;
    }
    return json + "\"";
}

// The bounds are written as an array in the order left, top, width, height.
std::string JsonControl(const Control& control) {
    const Bounds& bounds = control.bounds;
    return "{\"text\": " + JsonText(control.text) + ", \"hint\": " + JsonText(control.hint) +
           ", \"bounds\": [" + std::to_string(bounds.left) + ", " + std::to_string(bounds.top) +
           ", " + std::to_string(bounds.width) + ", " + std::to_string(bounds.height) + "]}";
}

// Each list starts with an empty separator, so no comma comes before the first element or after
// the last. Controls, column widths and error codes are written in their tables' order.
std::string Json() {
    std::ostringstream json;
    json << "{\"title\": " << JsonText(kTitle) << ",\n \"panelHeight\": " << kPanelHeight
         << ",\n \"controls\": {";
    const char* separator = "";
    for (const Control& control : kPanelControls) {
        json << separator << "\n  " << JsonText(control.name) << ": " << JsonControl(control);
        separator = ",";
    }
    json << "},\n \"columnWidths\": [";
    separator = "";
    for (const int width : kGridColumnWidths) {
        json << separator << width;
        separator = ", ";
    }
    json << "],\n \"openFileName\": " << JsonText(kOpenFileName)
         << ",\n \"saveFileName\": " << JsonText(kSaveFileName)
         << ",\n \"gasListName\": " << JsonText(kGasListName) << ",\n \"fileErrorCodes\": {";
    separator = "";
    for (const BrowserFileError& error : kBrowserFileErrors) {
        json << separator << JsonText(error.name) << ": " << error.code;
        separator = ", ";
    }
    json << "}}\n";
    return json.str();
}

std::string ReadFile(const std::string& path) {
    // Binary mode reads the template's bytes without line-end translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // A file that failed to open also fails here, because writing to a failed stream leaves it
    // failed. Both cases come out as one error.
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

void Run(const std::vector<std::string>& arguments) {
    if (arguments.size() == 3 && arguments[0] == "shell") {
        // `Substituted` runs before `WriteFile` opens the output, so an unknown key or an unclosed
        // "{{" throws before any output file is created.
        WriteFile(arguments[2], Substituted(ReadFile(arguments[1])));
    } else if (arguments.size() == 2 && arguments[0] == "script") {
        WriteFile(
            arguments[1],
            "// The form's facts (src/form/form_facts.hpp), written when the page was built.\n"
            "const kFormFacts = Object.freeze(" +
                Json() + ");\n");
    } else if (arguments.size() == 2 && arguments[0] == "json") {
        WriteFile(arguments[1], Json());
    } else {
        throw std::runtime_error(
            "usage: page_facts shell TEMPLATE OUTPUT | page_facts script OUTPUT | page_facts json "
            "OUTPUT");
    }
}

}  // namespace
}  // namespace rozuduzod::form

int main(int argc, char** argv) {
    try {
        // The arguments after the program's own name; their count and first word choose the mode.
        rozuduzod::form::Run({argv + 1, argv + argc});
        return 0;
    } catch (const std::exception& error) {
        // Any `std::exception` from `Run` ends in this one message and exit status 1, which fails
        // the step that runs it.
        std::cerr << "page_facts: " << error.what() << '\n';
        return 1;
    }
}
