#!/usr/bin/env bash
# Renders the demo's bulletin page (build/demo/CALLERS.html, made by examples/demo.sh) into
# docs/bulletin.png with headless Chromium (Debian package chromium).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
page=$(realpath "${1:-$here/../build/demo/CALLERS.html}")
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
flags=(--headless --disable-gpu --disable-background-networking --disable-component-update
    --disable-sync --no-first-run --hide-scrollbars --user-data-dir="$profile")
# Chromium's sandbox does not run as root.
if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi
chromium "${flags[@]}" --window-size=808,690 --screenshot="$here/bulletin.png" "file://$page" 2>/dev/null
