#pragma once
// Where the converter starts, whatever system's entry point (main, or Windows' wmain) calls it.

namespace rozuduzod::cli {

// Runs the converter with the arguments of main() and returns its exit status. Every error ends
// it with its message and exit status 1, running out of memory included; none ends it as a crash.
// The arguments are taken through system::ProgramArguments, which on Windows takes them from
// Windows itself, in UTF-16.
int ConverterMain(int argc, char** argv);

}  // namespace rozuduzod::cli
