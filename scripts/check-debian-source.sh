#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The quick check of the Debian source package, without building it (scripts/debian-package.sh
# builds it): the build dependencies in debian/control are installed (so scripts/setup.sh keeps
# up with them), the changelog names the version CMake builds, and the source package made from
# a clean copy of the tree passes lintian with no error and no warning.
# Usage: bash scripts/check-debian-source.sh VERSION
# Exits 77 (a skip for ctest) when a tool that the check needs is missing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
version="${1:?usage: check-debian-source.sh VERSION}"
for tool in dpkg-source dpkg-checkbuilddeps dpkg-parsechangelog lintian; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
(cd "$top" && dpkg-checkbuilddeps) || fail "build dependencies of debian/control are missing"
changelog_version="$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)"
[ "$changelog_version" = "$version" ] ||
    fail "debian/changelog is at $changelog_version, the program at $version"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$top/scripts/export-tree.sh" "$work/vantrel-$changelog_version"
if (cd "$work" && dpkg-source -b "vantrel-$changelog_version" > source.log 2>&1); then
    bash "$top/scripts/lintian-check.sh" "$work/vantrel_$changelog_version.dsc" ||
        fail "lintian reports errors or warnings on the source package"
else
    cat "$work/source.log"
    fail "dpkg-source could not make the source package"
fi

if [ "$failures" -gt 0 ]; then
    echo "Debian source check: $failures failure(s)"
    exit 1
fi
echo "Debian source check: passed"
