#!/bin/sh
# Installs what building, running and testing Velmora needs on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -eu
PACKAGES="
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev
  libqt6sql6-ibase libqt6sql6
  libfbclient2 firebird3.0-server-core firebird-dev
  xvfb xauth fonts-dejavu-core
  qt6-translations-l10n fonts-wine
  xdotool x11-apps netpbm
  desktop-file-utils appstream
  poppler-utils
"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages:$missing (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  # shellcheck disable=SC2086
  apt-get install -y --no-install-recommends $missing
fi
