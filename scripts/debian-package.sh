#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, then the Debian source package and its binary packages built as a distribution builds
# them: the tree's files copied into a clean folder, build/debian/vantrel-<version>/, and
# `dpkg-buildpackage -us -uc` run there (debhelper: the CMake build with Debian's flags and full
# hardening, the test suite off screen, the packages vantrel and vantrel-dbgsym). Then checked:
# the package as scripts/check-package.sh checks the CPack one, the hardening of the packaged
# program, its debug symbols found by build ID, and lintian on the whole upload (source and
# binaries), which must report no error and no warning.
# Leaves in build/debian/: the .dsc and .tar.xz, the two .deb, the .buildinfo and .changes.
# Arguments go to dpkg-buildpackage (e.g. -b for the binary packages alone; DEB_BUILD_OPTIONS=nocheck
# in the environment leaves out the tests).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
version="$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
out="$top/build/debian"
src="$out/vantrel-$version"

# A clean tree: the working tree's files without version control and build folders.
rm -rf "$out"
bash "$top/scripts/export-tree.sh" "$src"

# debhelper gives the build a home folder of its own; the compiler cache stays the user's. The
# cache must not rewrite the paths the debug information records (as a base folder makes it do),
# so that the packages are those of a build without it.
if command -v ccache > /dev/null; then
    CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
    export CCACHE_DIR
    unset CCACHE_BASEDIR CCACHE_NOHASHDIR
fi
(cd "$src" && dpkg-buildpackage -us -uc -J"$(nproc)" "$@")

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
deb="$out/vantrel_${version}_$arch.deb"
dbgsym="$out/vantrel-dbgsym_${version}_$arch.deb"
for f in "$deb" "$dbgsym"; do
    [ -f "$f" ] || fail "dpkg-buildpackage made no $(basename "$f")"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ -f "$deb" ] && [ -f "$dbgsym" ]; then
    # The same checks as the CPack package's: fields, files, desktop data, lintian.
    bash "$top/scripts/check-package.sh" --deb "$deb" || fail "the package check failed"
    dpkg -x "$deb" "$work/root"
    dpkg -x "$dbgsym" "$work/dbgsym"
    bin="$work/root/usr/bin/vantrel"
    bash "$top/scripts/check-hardening.sh" "$bin" "$src/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)" ||
        fail "the packaged program lacks hardening"
    # The debugger finds the symbols by the program's build ID.
    id="$(readelf -nW "$bin" | sed -n 's/.*Build ID: *//p')"
    symbols="$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
    if [ -n "$id" ] && [ -f "$symbols" ] && readelf -SW "$symbols" | grep -q '\.debug_info'; then
        echo "debug symbols: usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
    else
        fail "vantrel-dbgsym holds no debug symbols for build ID '$id'"
    fi
fi

changes="$out/vantrel_${version}_$arch.changes"
bash "$top/scripts/lintian-check.sh" "$changes" || fail "lintian reports errors or warnings"

if [ "$failures" -gt 0 ]; then
    echo "Debian source package: $failures failure(s)"
    exit 1
fi
echo "Debian source package: passed"
ls -l "$out"/vantrel*_"$version"*
