# Cross-compiles for arm64 with Debian's g++-aarch64-linux-gnu. The programs it builds run under
# qemu, named here by its own path (not through scripts/arm64-run, which does the same for a user)
# so that a test playing another user, who may not enter the checkout, can start it too: CTest
# runs the tests that way, and the converter's tests start the converter that way. Libraries come
# from Debian's arm64 multiarch packages; with Qt's (qt6-base-dev:arm64) the window builds too,
# and no Qt host path is needed: Debian's arm64 Qt names as its tools the one moc and rcc that
# this machine runs (qt6-base-dev-tools, shared by both architectures).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
find_program(ROZUDUZOD_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ROZUDUZOD_QEMU_AARCH64}")
