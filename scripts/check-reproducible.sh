#!/usr/bin/env bash
# Builds the CPack package twice from the same source and checks that the two are byte-equal:
# once as scripts/package.sh does (build/package), once from a copy of the tree in another
# folder, later, under another time zone, locale and umask. On a difference it shows where the
# packages differ.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/package.sh"
first="$(ls "$top"/build/package/vantrel_*.deb)"

work="$(mktemp -d /tmp/vantrel-reproducible.XXXXXX)"
trap 'rm -rf "$work"' EXIT
copy="$work/elsewhere/vantrel-copy"
bash "$top/scripts/export-tree.sh" "$copy"
(umask 0002 && TZ=Asia/Tokyo LC_ALL=C bash "$copy/scripts/package.sh")
second="$(ls "$copy"/build/package/vantrel_*.deb)"

if cmp -s "$first" "$second"; then
    echo "reproducible: two builds give the same package, sha256 $(sha256sum < "$first" | cut -d' ' -f1)"
    exit 0
fi
echo "FAIL: two builds of the same source give different packages"
diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") || true
for part in control.tar.gz data.tar.gz; do
    cmp <(ar p "$first" "$part") <(ar p "$second" "$part") > /dev/null || echo "differs: $part"
done
mkdir -p "$work/a" "$work/b"
dpkg -x "$first" "$work/a"
dpkg -x "$second" "$work/b"
diff -rq "$work/a" "$work/b" || true
exit 1
