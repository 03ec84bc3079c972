#!/usr/bin/env bash
# Builds the product, creates the demo database beside the host when it is
# absent, and starts the host program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/build.sh"
bin=${BUILD_DIR:-build}/bin
[ -f "$bin/data/demo.fdb" ] || "$bin/vdm-demodb"
if [ -x "$bin/VDM" ]; then
  exec "$bin/VDM" "$@"
fi
echo "The demo database is ready in $bin; the host program VDM is not built yet."
