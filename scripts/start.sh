#!/usr/bin/env bash
# Builds the program and starts it (under Xvfb when no display is there),
# with the arguments given: scripts/start.sh --code-page=utf-8
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target searchdialogs
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; starting under xvfb-run."
  exec xvfb-run -a build/app/searchdialogs "$@"
fi
exec build/app/searchdialogs "$@"
