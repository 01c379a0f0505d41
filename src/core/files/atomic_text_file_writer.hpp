#pragma once
// Writes a whole text file by lines, or nothing: every line ends in CR LF, and the destination is
// replaced only on Commit, once everything is written and on the disk.

#include <string>
#include <string_view>

#include "system/system.hpp"

namespace rozuduzod {

class AtomicTextFileWriter {
  public:
    // Checks that the destination may be replaced, locks it and starts the new content;
    // EInOutError when any of that fails.
    explicit AtomicTextFileWriter(const std::string& destination);

    // Appends `line` and CR LF.
    void WriteLine(std::string_view line);
    // Appends lines that carry their own CR LF, as they are.
    void Write(std::string_view lines);
    // Writes out the rest and puts the file in the destination's place. Without it, the
    // destination stays as it was.
    void Commit();

  private:
    void Flush();

    std::string destination_;
    system::FileReplacement file_;
    std::string pending_;
};

}  // namespace rozuduzod
