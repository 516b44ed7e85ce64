#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks, as the desktop sees them, that rotated logs are typed as logs and offered to Vantrel:
# the system's MIME definitions and Vantrel's glob file are built into a scratch database with
# update-mime-database, the desktop entry registered beside them, then GLib (`gio`, what file
# managers and xdg-open ask) types each name of a table and names the programs for the logs'
# type. Nothing outside a temporary folder is touched.
# Usage: bash scripts/check-mime.sh MIME_XML DESKTOP_FILE
# Exits 77 (a skip for ctest) when a tool that the check needs is missing.
set -euo pipefail
xml="$(realpath "${1:?usage: check-mime.sh MIME_XML DESKTOP_FILE}")"
desktop="$(realpath "${2:?usage: check-mime.sh MIME_XML DESKTOP_FILE}")"
system=/usr/share/mime/packages/freedesktop.org.xml

for tool in update-mime-database update-desktop-database gio gzip; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done
[ -f "$system" ] || { echo "SKIP: $system is missing (shared-mime-info)"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
share="$work/share"
mkdir -p "$share/mime/packages" "$share/applications" "$work/bin" "$work/files" "$work/empty"
cp "$system" "$share/mime/packages/"
cp "$xml" "$share/mime/packages/vantrel.xml"
cp "$desktop" "$share/applications/vantrel.desktop"
# The entry is shown only when the program its TryExec names is on the path.
try_exec="$(sed -n 's/^TryExec=//p' "$desktop")"
printf '#!/bin/sh\n' > "$work/bin/${try_exec:-vantrel}"
chmod +x "$work/bin/${try_exec:-vantrel}"
# A scratch database needs no flush to disk, which would take most of the time.
PKGSYSTEM_ENABLE_FSYNC=0 update-mime-database "$share/mime" 2> /dev/null
update-desktop-database "$share/applications"
export PATH="$work/bin:$PATH" XDG_DATA_DIRS="$share" XDG_DATA_HOME="$work/empty"
export XDG_CONFIG_HOME="$work/empty" XDG_CONFIG_DIRS="$work/empty"

failures=0
# Name, content (log, man or gzip), the type the desktop must give it.
while read -r name content expected; do
    file="$work/files/$name"
    case "$content" in
        log) printf '2026-12-13 00:00:00 started\n' > "$file" ;;
        man) printf '.TH APP 1\n.SH NAME\napp\n' > "$file" ;;
        gzip) printf '2026-12-13 00:00:00 started\n' | gzip -9n > "$file" ;;
    esac
    got="$(gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')"
    if [ "$got" = "$expected" ]; then
        echo "ok: $name is $got"
    else
        echo "FAIL: $name is $got, expected $expected"
        failures=$((failures + 1))
    fi
done << 'EOF'
app.log log text/x-log
app.log.1 log text/x-log
app.log.9 log text/x-log
app.log.10 log text/x-log
app.log.99 log text/x-log
app.log.2.gz gzip application/gzip
app.log.1.gz gzip application/gzip
vantrel.1 man application/x-troff-man
EOF

# A log's type recommends Vantrel's entry.
offered="$(gio mime text/x-log)"
if sed -n '/^Recommended applications:/,$p' <<< "$offered" | grep -qx $'\tvantrel.desktop'; then
    echo "ok: text/x-log recommends vantrel.desktop"
else
    echo "FAIL: text/x-log does not recommend vantrel.desktop:"
    echo "$offered"
    failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
    echo "MIME check: $failures failure(s)"
    exit 1
fi
echo "MIME check: passed"
