#!/usr/bin/env bash
# Installs what is missing, builds, and starts VyroView.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
vyro_install "${VYRO_BUILD_PACKAGES[@]}"
vyro_build build
prog=build/bin/VyroView
if [ ! -x "$prog" ]; then
  echo "Built. There is no program to start yet: VyroView is not part of this build."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting VyroView under xvfb-run (nothing will be visible)."
  vyro_install xvfb xauth
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$prog" "$@"
fi
exec "$prog" "$@"
