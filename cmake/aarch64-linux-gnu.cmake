# Cross-compiles for arm64 with Debian's g++-aarch64-linux-gnu. The programs it builds run under
# qemu through scripts/arm64-run: CTest runs the tests that way, and the converter's tests start
# the converter that way too. Libraries come from Debian's arm64 multiarch packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/arm64-run")
