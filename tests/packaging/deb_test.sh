#!/usr/bin/env bash
# Checks the Debian package of one architecture in $ROZUDUZOD_DIST as a user gets it:
#   tests/packaging/deb_test.sh ARCH CHECK
# CHECK is one of
#   lintian     Debian's package checker reports no error and no warning
#   control     the package's name, version and architecture, and its dependencies: the C and
#               C++ libraries, and where the window is in Qt's libraries, its translations and
#               the fonts
#   converter   the unpacked converter (arm64: under qemu) converts the examples into exactly
#               examples/Diraz00.expected.dat
#   desktop     the desktop entry and the AppStream metainfo pass their validators
#   window      the unpacked window (arm64: under qemu) starts on Qt's offscreen platform and
#               stays up
# Exit status 77 (a skip) for a check of the window when the package holds none.
set -euo pipefail

if [ "$#" -ne 2 ]; then
  echo "usage: tests/packaging/deb_test.sh ARCH lintian|control|converter|desktop|window" >&2
  exit 2
fi
arch=$1
check=$2
deb=$ROZUDUZOD_DIST/rozuduzod_${ROZUDUZOD_VERSION}_$arch.deb
skip=77

fail() {
  echo "deb_test: $arch: $*" >&2
  exit 1
}

[ -f "$deb" ] || fail "no package $deb"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"

holds_window=false
if [ -e "$root/usr/bin/rozuduzod" ]; then
  holds_window=true
fi

# What runs a program of the package's architecture: qemu for arm64 (it finds the loader and
# the libraries in Debian's arm64 multiarch packages, as scripts/arm64-run does).
runner=()
if [ "$arch" = arm64 ]; then
  runner=(qemu-aarch64-static)
fi
run() {
  "${runner[@]}" "$@"
}

check_lintian() {
  # lintian's default level shows errors and warnings; any of them fails.
  lintian --fail-on error,warning "$deb" >"$scratch/lintian.txt" 2>/dev/null ||
    { cat "$scratch/lintian.txt" >&2; fail "lintian found problems"; }
  if [ -s "$scratch/lintian.txt" ]; then
    cat "$scratch/lintian.txt" >&2
    fail "lintian reported tags"
  fi
  echo "deb_test: $arch: lintian reports nothing"
}

check_control() {
  local field expected
  for field in Package:rozuduzod "Version:$ROZUDUZOD_VERSION" "Architecture:$arch"; do
    expected=${field#*:}
    [ "$(dpkg-deb -f "$deb" "${field%%:*}")" = "$expected" ] ||
      fail "${field%%:*} is '$(dpkg-deb -f "$deb" "${field%%:*}")', not '$expected'"
  done
  # The dependencies, one alternative list a line, without their versions.
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/ *\([^)]*\)//g; s/^ +//; s/ +$//' \
    >"$scratch/depends.txt"
  local wanted=(libc6 libstdc++6)
  if $holds_window; then
    wanted+=(libqt6core6 libqt6gui6 libqt6widgets6 qt6-translations-l10n
      "fonts-mona | fonts-ipafont-gothic")
  fi
  local dependency
  for dependency in "${wanted[@]}"; do
    grep -qxF "$dependency" "$scratch/depends.txt" ||
      fail "Depends lacks '$dependency': $(dpkg-deb -f "$deb" Depends)"
  done
  if ! $holds_window && grep -qE '^(libqt6|qt6-|fonts-)' "$scratch/depends.txt"; then
    fail "Depends names the window's needs without the window: $(dpkg-deb -f "$deb" Depends)"
  fi
  echo "deb_test: $arch: control fields and Depends as expected: $(dpkg-deb -f "$deb" Depends)"
}

check_converter() {
  mkdir "$scratch/out"
  run "$root/usr/bin/rozuduzod-cli" -g examples/gas.dat examples/Ruviz.dat \
    "$scratch/out/Diraz00.dat"
  cmp "$scratch/out/Diraz00.dat" examples/Diraz00.expected.dat ||
    fail "the unpacked converter wrote other bytes than examples/Diraz00.expected.dat"
  [ "$(run "$root/usr/bin/rozuduzod-cli" --version)" = "rozuduzod-cli $ROZUDUZOD_VERSION" ] ||
    fail "the unpacked converter is not version $ROZUDUZOD_VERSION"
  echo "deb_test: $arch: the unpacked converter writes examples/Diraz00.expected.dat"
}

check_desktop() {
  if ! $holds_window; then
    echo "deb_test: $arch: the package holds no window, so no desktop entry"
    exit "$skip"
  fi
  local desktop=$root/usr/share/applications/rozuduzod.desktop
  local output
  output=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $output"
  [ -z "$output" ] || fail "desktop-file-validate: $output"
  # Each metainfo file alone, then the tree, which also checks that its launchable is there.
  local metainfo
  metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
  [ -f "${metainfo[0]}" ] || fail "no AppStream metainfo in usr/share/metainfo"
  appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate"
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
  echo "deb_test: $arch: the desktop entry and the metainfo are valid"
}

check_window() {
  if ! $holds_window; then
    echo "deb_test: $arch: the package holds no window"
    exit "$skip"
  fi
  # Started where it finds the sample gas list, it stays up until timeout ends it (124).
  local status=0
  (cd examples && QT_QPA_PLATFORM=offscreen timeout 5 "${runner[@]}" "$root/usr/bin/rozuduzod") ||
    status=$?
  [ "$status" -eq 124 ] || fail "the unpacked window ended by itself, status $status"
  echo "deb_test: $arch: the unpacked window starts and stays up"
}

case $check in
  lintian | control | converter | desktop | window) "check_$check" ;;
  *) fail "unknown check '$check'" ;;
esac
