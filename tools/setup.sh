#!/bin/sh
# Installs the Debian packages the project builds and runs with.
# Run as root on a fresh Debian 12 machine; does nothing when everything is there.
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev nettle-dev libglm-dev libcurl4-openssl-dev
  libsdl2-dev libbullet-dev libstb-dev fonts-dejavu-core
  libgles-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libegl1 libgles2
  xvfb xauth
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages:$missing" >&2
  echo "setup: run this script as root (or install them with apt-get)" >&2
  exit 1
fi

echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
