#!/usr/bin/env bash
# Set-up, Release build of the program alone with Debian's build flags, then the Debian package
# made by CPack and checked (its files unpacked with dpkg -x, lintian with no error).
# The package is left as build/package/vantrel_<version>_<architecture>.deb.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
build="$top/build/package"
# The flags a Debian package is built with (fortified functions, stack protector, read-only
# relocations bound at start); the preprocessor's part goes with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j"$(nproc)" --target vantrel
bash "$top/scripts/check-package.sh" "$build" "$build"
echo "Debian package: $(ls "$build"/vantrel_*.deb)"
