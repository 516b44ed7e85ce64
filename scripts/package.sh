#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, Release build of the program alone with Debian's full hardening flags, then the Debian
# package made by CPack and checked (its files unpacked with dpkg -x, lintian with no error or
# warning). The package is left as build/package/vantrel_<version>_<architecture>.deb.
# The build is reproducible: its times are the changelog's date, source paths are recorded
# relative to the tree, so the same source gives a byte-equal package in any folder
# (scripts/check-reproducible.sh builds it twice and compares).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
build="$top/build/package"
# The resource compiler stamps embedded files with this time, cpack the archive's files. A build
# folder made with another time (or none, by hand) starts afresh: the resource compiler would
# not run again, and its old stamps would reach the package.
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)"
export SOURCE_DATE_EPOCH
stamp="$build/source-date-epoch"
if [ -d "$build" ] && [ "$(cat "$stamp" 2> /dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
    echo "package: $build was built with another SOURCE_DATE_EPOCH; building it afresh"
    rm -rf "$build"
fi
# The flags a Debian package is built with, hardening in full (position-independent, fortified
# functions, strong stack protector, read-only relocations bound at start) and source paths
# mapped to the tree; the preprocessor's part goes with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# A compiler cache with a base folder rewrites the paths the debug information records, and the
# program's build ID follows them: the package would then depend on the caller's environment.
unset CCACHE_BASEDIR CCACHE_NOHASHDIR
cxxflags="$(cd "$top" && dpkg-buildflags --get CPPFLAGS) $(cd "$top" && dpkg-buildflags --get CXXFLAGS)"
ldflags="$(cd "$top" && dpkg-buildflags --get LDFLAGS)"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
echo "$SOURCE_DATE_EPOCH" > "$stamp"
cmake --build "$build" -j"$(nproc)" --target vantrel
bash "$top/scripts/check-hardening.sh" "$build/vantrel" "$build"
bash "$top/scripts/check-package.sh" "$build" "$build"
echo "Debian package: $(ls "$build"/vantrel_*.deb)"
