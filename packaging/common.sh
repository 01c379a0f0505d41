# shellcheck shell=bash
# Sourced by the release's scripts, from the clone's root: what every file of dist/ is made with,
# so that two releases of one commit give the same bytes wherever and whenever they are made.

# The version is the project's own.
ROZUDUZOD_VERSION=$(sed -nE 's/^project\(RozudUzod VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
export ROZUDUZOD_VERSION
# Every date written into dist/ is the last commit's.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
# Nothing made depends on the maker's language, time zone or file mode mask.
export LC_ALL=C.UTF-8 TZ=UTC
umask 022

# Each kind of file is built in a tree of its own under build-release/.
release_trees=$PWD/build-release
# The compilers name the sources from the clone's root, wherever the clone lies.
reproducible_flags="-ffile-prefix-map=$PWD=."
export release_trees reproducible_flags
