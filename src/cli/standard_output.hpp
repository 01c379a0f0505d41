#pragma once
// Standard output with every write checked: output that could not be written is the converter's
// error, never lost in silence. A reader that stops reading early (`--list ... | head`) ends the
// converter quietly, as a closed pipe always does.

#include <string>
#include <string_view>

namespace rozuduzod::cli {

class StandardOutput {
  public:
    StandardOutput() = default;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Collects `bytes`, writing them out in chunks; EInOutError when writing fails.
    void Write(std::string_view bytes);
    // Writes out what was collected; EInOutError when that fails.
    void Flush();

  private:
    std::string pending_;
};

// Writes to standard error; there is nowhere left to report a failure of that.
void WriteToStandardError(std::string_view text);

}  // namespace rozuduzod::cli
