#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing. Needs root (or sudo).
set -euo pipefail

packages=(
  cmake g++ make ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core fonts-urw-base35
  qt6-base-dev libgl-dev
  libpng-dev libdeflate-dev ffmpeg
  libgif-dev
  libjpeg62-turbo-dev libwebp-dev
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
