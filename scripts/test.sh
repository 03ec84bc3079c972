#!/usr/bin/env bash
# Builds everything and runs the whole test suite (offscreen Qt, embedded Firebird).
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/build.sh"
build_dir=${BUILD_DIR:-build}
ctest --test-dir "$build_dir" --output-on-failure -j2
