#!/usr/bin/env bash
# Installs the Debian packages Pactilo needs to build, run and test, only those missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libsqlite3-dev nettle-dev
  qt6-multimedia-dev qt6-svg-dev xvfb xauth
  libhunspell-dev hunspell-en-us hunspell-de-de
  ccache qt6-translations-l10n libical-dev tzdata xdg-utils
  qt6-pdf-dev libxlsxwriter-dev libzint-dev libgd-dev fonts-liberation2 libfontconfig-dev
  qt6-image-formats-plugins libopenjp2-7-dev libpng-dev
  python3 python3-icalendar python3-vobject python3-openpyxl python3-pil poppler-utils zbar-tools
  khal desktop-file-utils appstream openbox x11-utils
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
