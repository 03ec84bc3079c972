#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default: build). VDM_SANITIZE=1 gives
# an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/install-deps.sh"
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DVDM_SANITIZE="${VDM_SANITIZE:-0}" -DVDM_WERROR="${VDM_WERROR:-0}" >/dev/null
cmake --build "$build_dir" -j2
