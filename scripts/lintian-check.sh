#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lintian as the package checks want it: pedantic tags and notes shown, any error or warning
# a failure. Prints its findings indented; exits 1 when lintian reports an error or a warning.
# Usage: bash scripts/lintian-check.sh FILE (a .deb, .dsc or .changes)
set -euo pipefail
target="${1:?usage: lintian-check.sh FILE}"
echo "lintian $(basename "$target"):"
status=0
log="$(lintian --fail-on error,warning --pedantic --display-info "$target" 2>&1)" || status=1
grep -v 'running with root privileges' <<< "$log" | sed 's/^/  /' || true
exit "$status"
