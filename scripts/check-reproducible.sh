#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the CPack package twice from the same source and checks that the two are byte-equal:
# scripts/package.sh in two clean copies of the tree in different folders, one after the other,
# the second under another time zone, locale and umask. On a difference it shows where the
# packages differ. The copies are made in a temporary folder and removed, unless
# VANTREL_REPRODUCIBLE_DIR names a folder to keep them in.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="${VANTREL_REPRODUCIBLE_DIR:-$(mktemp -d /tmp/vantrel-reproducible.XXXXXX)}"
[ -n "${VANTREL_REPRODUCIBLE_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
first_copy="$work/one/vantrel"
second_copy="$work/elsewhere/another-name"
rm -rf "$first_copy" "$second_copy"
bash "$top/scripts/export-tree.sh" "$first_copy"
bash "$top/scripts/export-tree.sh" "$second_copy"
# The second copy's files are dated now, as a later checkout's would be.
find "$second_copy" -exec touch -h {} +
# Both compile every file: objects from the compiler cache could hide a difference.
export CCACHE_DISABLE=1
bash "$first_copy/scripts/package.sh"
(umask 0002 && TZ=Asia/Tokyo LC_ALL=C bash "$second_copy/scripts/package.sh")
first="$(ls "$first_copy"/build/package/vantrel_*.deb)"
second="$(ls "$second_copy"/build/package/vantrel_*.deb)"

if cmp -s "$first" "$second"; then
    echo "reproducible: two builds give the same package, sha256 $(sha256sum < "$first" | cut -d' ' -f1)"
    exit 0
fi
echo "FAIL: two builds of the same source give different packages"
diff <(ar tv "$first") <(ar tv "$second") || true
diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") || true
for part in control.tar.gz data.tar.gz; do
    cmp <(ar p "$first" "$part") <(ar p "$second" "$part") > /dev/null || echo "differs: $part"
done
mkdir -p "$work/a" "$work/b"
dpkg -x "$first" "$work/a"
dpkg -x "$second" "$work/b"
diff -rq "$work/a" "$work/b" || true
exit 1
