#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default: build). VDM_SANITIZE=1 gives
# an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/install-deps.sh"
build_dir=${BUILD_DIR:-build}
# ccache keeps what was compiled before, in any clone of the tree: paths are
# taken relative to the tree, so a fresh clone finds the earlier results.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
fi
cmake -S . -B "$build_dir" "${launcher[@]}" -DVDM_SANITIZE="${VDM_SANITIZE:-0}" -DVDM_WERROR="${VDM_WERROR:-0}" >/dev/null
cmake --build "$build_dir" -j2
