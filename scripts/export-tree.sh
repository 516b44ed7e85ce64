#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the working tree's files into DEST (created), leaving out version control and build
# folders: a clean tree to build a package from, uncommitted changes included.
# Usage: bash scripts/export-tree.sh DEST
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dest="${1:?usage: export-tree.sh DEST}"
mkdir -p "$dest"
tar -C "$top" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./.cache \
    --exclude='./obj-*' -cf - . | tar -C "$dest" -xf -
