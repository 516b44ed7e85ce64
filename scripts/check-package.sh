#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a Debian package of Vantrel: its control fields, the files it installs (unpacked into a
# scratch root with `dpkg -x`), the installed desktop entry, AppStream data, icons and MIME glob,
# and lintian, which must report no error and no warning. Given a build folder, it first makes
# the package from it with CPack, its archive's times the changelog's date (SOURCE_DATE_EPOCH,
# unless the caller set it), so that two builds of one source give byte-equal packages.
# Usage: bash scripts/check-package.sh BUILD_DIR [OUT_DIR]    make the package, then check it
#        bash scripts/check-package.sh --deb FILE             check a package made otherwise
# The package made is left in OUT_DIR when one is given, else in a temporary folder and removed.
# Exits 77 (a skip for ctest) when a tool that the check needs is missing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
usage="usage: check-package.sh BUILD_DIR [OUT_DIR] | --deb FILE"
[ $# -ge 1 ] || { echo "$usage"; exit 2; }

for tool in cpack dpkg-deb dpkg-parsechangelog dpkg-shlibdeps file lintian appstreamcli \
    desktop-file-validate; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if [ "$1" = --deb ]; then
    deb="$(realpath "${2:?$usage}")"
else
    # ---- Make the package ----
    build="$(cd "$1" && pwd)"
    out="${2:-$work/out}"
    mkdir -p "$out"
    out="$(cd "$out" && pwd)"
    SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)}"
    export SOURCE_DATE_EPOCH
    # The archive's members take their modes from the umask; Debian builds under 022.
    umask 022
    rm -f "$out"/vantrel_*.deb
    cpack --config "$build/CPackConfig.cmake" -B "$out" > "$work/cpack.log" 2>&1 || {
        cat "$work/cpack.log"
        echo "FAIL: cpack could not make the package"
        exit 1
    }
    debs=("$out"/vantrel_*.deb)
    [ -f "${debs[0]}" ] || { cat "$work/cpack.log"; echo "FAIL: cpack made no .deb"; exit 1; }
    deb="${debs[0]}"
fi
echo "package: $deb"

# ---- Control fields ----
field() { dpkg-deb --field "$deb" "$1"; }
version="$(field Version)"
[ "$(field Package)" = vantrel ] || fail "Package is '$(field Package)'"
# Found by dpkg-shlibdeps from the binary: Qt's libraries and the C and C++ runtimes.
depends="$(field Depends)"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    [[ ", $depends," == *", $lib "* ]] || fail "Depends lacks $lib: $depends"
done
# The version is stated in three places that must agree.
changelog_version="$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)"
[ "$version" = "$changelog_version" ] ||
    fail "package version $version, debian/changelog says $changelog_version"
grep -q "<release version=\"$version\"" "$top"/data/*.metainfo.xml ||
    fail "the AppStream data has no release $version"
# The fields both packages share are those of debian/control.
control_field() { # the field's lines joined by blanks, without a trailing comma
    awk -v name="$1" '
        index($0, name ":") == 1 { value = substr($0, length(name) + 2); on = 1; next }
        on && /^[ \t]/ { value = value " " $0; next }
        { on = 0 }
        END { gsub(/[ \t]+/, " ", value); sub(/^ /, "", value); sub(/[ ,]*$/, "", value); print value }
    ' "$top/debian/control"
}
for name in Section Priority Maintainer Recommends Description; do
    want="$(control_field "$name")"
    got="$(field "$name" | tr '\n\t' '  ' | sed 's/  */ /g; s/^ //; s/ $//')"
    [ "$got" = "$want" ] || fail "$name is '$got', debian/control says '$want'"
done
echo "Version: $version"
echo "Depends: $depends"
echo "Recommends: $(field Recommends)"

# ---- The files, unpacked into a scratch root ----
root="$work/root"
dpkg -x "$deb" "$root"
(cd "$root" && find . -type f -printf '%m %p\n' | sort -k2) > "$work/files"
echo "dpkg -x: files installed (mode, path):"
sed 's/^/  /' "$work/files"
sizes=(16 32 48 64 128 256)
{
    echo "755 ./usr/bin/vantrel"
    echo "644 ./usr/share/applications/vantrel.desktop"
    echo "644 ./usr/share/doc/vantrel/changelog.gz"
    echo "644 ./usr/share/doc/vantrel/copyright"
    for s in "${sizes[@]}"; do echo "644 ./usr/share/icons/hicolor/${s}x${s}/apps/vantrel.png"; done
    echo "644 ./usr/share/icons/hicolor/scalable/apps/vantrel.svg"
    echo "644 ./usr/share/man/man1/vantrel.1.gz"
    echo "644 ./usr/share/mime/packages/vantrel.xml"
    echo "644 ./usr/share/metainfo/org.example.vantrel.metainfo.xml"
} | sort -k2 > "$work/expected"
diff -u "$work/expected" "$work/files" > "$work/files.diff" ||
    fail "the installed files differ from the expected list:$(printf '\n%s' "$(cat "$work/files.diff")")"

bin="$root/usr/bin/vantrel"
if [ -f "$bin" ]; then
    file -b "$bin" | grep -q '^ELF .* executable.*, stripped' || fail "usr/bin/vantrel: $(file -b "$bin")"
    missing="$(ldd "$bin" | grep 'not found' || true)"
    [ -z "$missing" ] || fail "usr/bin/vantrel misses libraries: $missing"
    # The unpacked program runs: --version needs no display and names the package's version.
    if shown="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" --version 2>&1)"; then
        [ "$shown" = "vantrel $version" ] ||
            fail "usr/bin/vantrel --version prints '$shown', the package is $version"
        echo "usr/bin/vantrel --version: $shown"
    else
        fail "usr/bin/vantrel --version failed: $shown"
    fi
fi
for s in "${sizes[@]}"; do
    png="$root/usr/share/icons/hicolor/${s}x${s}/apps/vantrel.png"
    [ -f "$png" ] || continue
    file -b "$png" | grep -q "^PNG image data, $s x $s," || fail "${s}x${s} icon: $(file -b "$png")"
done
if [ -f "$root/usr/share/man/man1/vantrel.1.gz" ]; then
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/vantrel.1.gz" 2>&1 > /dev/null)"
    [ -z "$warnings" ] || fail "the manual page gives warnings: $warnings"
fi

# ---- The installed desktop entry, AppStream data and the icons they name ----
desktop-file-validate "$root/usr/share/applications/vantrel.desktop" ||
    fail "desktop-file-validate rejects the installed desktop entry"
appstreamcli validate-tree --no-net --strict "$root" ||
    fail "appstreamcli rejects the installed tree"
# What the entry and the AppStream data name is installed: the program, the theme icon at every
# size and as SVG, the desktop entry they launch.
entry="$root/usr/share/applications/vantrel.desktop"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec names '$exec_name', not installed in usr/bin"
icon="$(sed -n 's/^Icon=//p' "$entry")"
for s in "${sizes[@]}"; do
    [ -f "$root/usr/share/icons/hicolor/${s}x${s}/apps/$icon.png" ] ||
        fail "Icon names '$icon', which has no ${s}x${s} PNG in the hicolor theme"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "Icon names '$icon', which has no scalable SVG"
for launchable in $(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' \
    "$root"/usr/share/metainfo/*.metainfo.xml); do
    [ -f "$root/usr/share/applications/$launchable" ] ||
        fail "the AppStream data launches $launchable, which is not installed"
done

# Rotated logs are typed as logs and offered to the installed entry.
bash "$top/scripts/check-mime.sh" "$root/usr/share/mime/packages/vantrel.xml" "$entry" > \
    "$work/mime.log" || fail "the installed MIME glob:$(printf '\n%s' "$(cat "$work/mime.log")")"

# ---- lintian: errors and warnings fail the check; pedantic tags and notes are shown ----
bash "$top/scripts/lintian-check.sh" "$deb" || fail "lintian reports errors or warnings"

if [ "$failures" -gt 0 ]; then
    echo "package check: $failures failure(s)"
    exit 1
fi
echo "package check: passed"
