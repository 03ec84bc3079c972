#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy on the C++ files that recent
# commits changed, with the compile commands of $BUILD_DIR (default build,
# built first); any finding fails the run.
#
# Which files: those changed between the base and HEAD, the base being
#   - VDM_TIDY_BASE when set (a commit, e.g. the last one CI passed), else
#   - HEAD~VDM_TIDY_DEPTH along the first parents (default 5: the last
#     merges into main, some forty files, ten minutes on two cores), or the
#     first commit when the history is shorter;
#   - a clone with a single commit has nothing to compare with: it says so
#     and checks nothing (a shallow clone's one commit would list every file).
# A changed .cpp is checked; a changed header is checked through its .cpp of
# the same name, and its own findings count wherever it is included.
# `--all` checks every C++ file of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
[ -f "$build_dir/compile_commands.json" ] || { echo "no $build_dir/compile_commands.json: build first" >&2; exit 2; }

if [ "${1:-}" = "--all" ]; then
  mapfile -t changed < <(git ls-files '*.cpp' '*.h')
else
  if [ -n "${VDM_TIDY_BASE:-}" ]; then
    base=$VDM_TIDY_BASE
  else
    depth=${VDM_TIDY_DEPTH:-5}
    available=$(($(git rev-list --first-parent --count HEAD) - 1))
    [ "$available" -lt "$depth" ] && depth=$available
    base=$([ "$depth" -gt 0 ] && git rev-parse "HEAD~$depth" || echo "")
  fi
  if [ -z "$base" ]; then
    echo "clang-tidy: no earlier commit to compare with; set VDM_TIDY_BASE or use --all"
    exit 0
  fi
  mapfile -t changed < <(git diff --name-only --diff-filter=ACMR "$base" HEAD -- '*.cpp' '*.h')
fi

sources=()
headers=()
for f in "${changed[@]}"; do
  [ -f "$f" ] || continue
  case $f in
    *.cpp) sources+=("$f") ;;
    *.h)
      headers+=("$PWD/$f")
      [ -f "${f%.h}.cpp" ] && sources+=("${f%.h}.cpp")
      ;;
  esac
done
# Only files the build compiles (not the fixtures of other programs' formats).
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u |
  while read -r f; do grep -qF "\"file\": \"$PWD/$f\"" "$build_dir/compile_commands.json" && echo "$f"; done)
if [ ${#sources[@]} -eq 0 ]; then
  echo "clang-tidy: no changed C++ file to check"
  exit 0
fi

# The changed headers' findings count; other headers are not this change's.
filter='^$'
if [ ${#headers[@]} -gt 0 ]; then
  filter="^($(printf '%s\n' "${headers[@]}" | sed 's/[][\.^$*+?(){}|]/\\&/g' | paste -sd '|'))\$"
fi

echo "clang-tidy: ${#sources[@]} files"
printf '%s\n' "${sources[@]}" |
  xargs -P2 -n4 clang-tidy -p "$build_dir" --quiet --header-filter="$filter" \
    --extra-arg=-Wno-unknown-warning-option 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
echo "clang-tidy: no findings"
