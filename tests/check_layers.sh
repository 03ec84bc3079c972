#!/usr/bin/env bash
# Checks that the lower layers of common/ include nothing above them: each
# folder below may include only the folders listed with it (and Qt, the
# standard library and the Firebird client). common/core (the error base and
# the progress type) is the bottom: every layer may use it.
set -u
cd "$1" || exit 2
status=0

allow() {
  local folder=$1; shift
  local allowed=("$folder" "$@")
  local file line target ok
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -n 's/.*#include "\([^"]*\)".*/\1/p' <<<"$line")
    ok=0
    for prefix in "${allowed[@]}"; do
      [[ $target == "$prefix"/* ]] && ok=1
    done
    if [ $ok -eq 0 ]; then
      echo "$file includes $target: $folder may include only ${allowed[*]}"
      status=1
    fi
  done < <(grep -rH '^#include "' "$folder")
}

allow common/core
allow common/text
allow common/files
allow common/settings common/core common/files
allow common/db common/core common/text common/files common/settings
allow common/xls common/core common/text common/files
allow common/handover common/core common/text common/files

exit $status
