#!/usr/bin/env bash
# Runs every libFuzzer harness of the clang sanitizer build (fuzz/) for a
# bounded time, FUZZ_SECONDS each (default 35), from its saved corpus. Inputs
# it finds go to a scratch folder, not into the tree. An input that crashes a
# harness is kept in $BUILD_DIR/fuzz/crashes/ and fails the run: mend the
# fault with a test and save the input into fuzz/corpus/<harness>/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-asan}
seconds=${FUZZ_SECONDS:-35}
# Allocation stacks are unwound in full: GLib and libgsf keep no frame
# pointers, and fuzz/lsan.supp names a libgsf function that only a full stack
# shows.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:suppressions=$PWD/fuzz/asan.supp
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
crashes="$build_dir/fuzz/crashes"
mkdir -p "$crashes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$work/$name"
  echo "== $name: $seconds s"
  if "$build_dir/fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$crashes/$name-" "$work/$name" "$corpus" >"$work/$name.log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$work/$name.log" || true
  else
    tail -n 80 "$work/$name.log"
    status=1
  fi
done
exit $status
