#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package that building, testing and running Vantrel needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
    cmake g++ make ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev libvulkan-dev libxkbcommon-dev
    qt6-gtk-platformtheme qt6-translations-l10n
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
    xvfb xauth x11-utils imagemagick openbox
    # The dark-theme screenshot (scripts/screenshot.sh --dark): a theme set as a desktop does.
    xdotool qt6ct
    unrtf poppler-utils
    clang-format
    # Fuzzing (scripts/fuzz.sh): clang and its libFuzzer and sanitizer runtimes.
    clang libclang-rt-14-dev
    # Installing and packaging: the Debian package and its checks, the images' check.
    dpkg-dev file lintian desktop-file-utils appstream man-db python3
    # The Debian source package (scripts/debian-package.sh) and the check of the MIME glob.
    build-essential debhelper shared-mime-info libglib2.0-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
