#pragma once
// The lines of a text file's bytes, as the fuel logs and the gas list are kept: a line ends at CR
// or CR LF, a lone LF is an ordinary byte of its line, and a byte 0x1A ends the data.

#include <string_view>

namespace rozuduzod {

class TextLines {
  public:
    // The data are the bytes up to the first 0x1A, if any.
    explicit TextLines(std::string_view bytes);

    // True when no byte of the data remains: a last line without a line end is read like any
    // other, and a final line end adds no empty line.
    bool AtEnd() const { return rest_.empty(); }

    // The bytes up to the line end, which is skipped; an empty text at the end.
    std::string_view ReadLine();

  private:
    std::string_view rest_;
};

}  // namespace rozuduzod
