#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the programs and the tests need
# and this machine lacks. Quick when everything is present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libx11-dev libarchive-dev libzstd-dev zlib1g-dev libbz2-dev liblzma-dev liblmdb-dev
  xvfb xauth xdotool openbox x11-utils fonts-dejavu-core
  pgn-extract ripgrep stockfish xclip gzip bzip2 xz-utils zstd
  fonts-liberation fonts-urw-base35
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
