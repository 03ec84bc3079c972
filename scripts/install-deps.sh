#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the product need.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  cmake g++ make pkg-config ccache
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  qt6-base-dev
  liborcus-dev libixion-dev libfreexl-dev libgsf-1-dev libchm-dev fp-utils libxlsxwriter-dev
  libgtest-dev xvfb xauth clang-format clang-tidy
  poppler-utils clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
