#!/bin/sh
# Installs the Debian packages the project builds and runs with.
# Run as root on a fresh Debian 12 machine; does nothing when everything is there.
set -eu

# clang-16 and its libFuzzer runtime build the fuzz targets (tools/fuzz.sh): Debian 12's
# default clang (14) has no std::source_location. clang-format is Debian's default (14), the
# version tools/check_format.sh holds the code to.
PACKAGES="
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev nettle-dev libglm-dev libcurl4-openssl-dev
  libsdl2-dev libbullet-dev libstb-dev fonts-dejavu-core
  libgles-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libegl1 libgles2
  xvfb xauth
  python3 clang-format clang-16 libclang-rt-16-dev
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
