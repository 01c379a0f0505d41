// The program's start-up as its main block runs it, up to the window's first shown frame.

#include <QWidget>

#include "app/main_block.hpp"
#include "bench/first_frame.hpp"

int main(int argc, char* argv[]) {
    return rozuduzod::RunMainBlock(argc, argv,
                                   [](QWidget& form) { rozuduzod::bench::ReportFirstFrame(form); });
}
