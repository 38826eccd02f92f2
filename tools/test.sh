#!/bin/sh
# Installs what is missing, then checks everything: the layering of the code, the optimised
# build (warnings are errors) and its tests, the build with AddressSanitizer and
# UndefinedBehaviorSanitizer and its tests, a short run of every fuzz target, and the format.
set -eu
cd "$(dirname "$0")/.."

./tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

echo "test: layering (includes against the target table of docs/architecture.md)"
python3 tools/check_layers.py

echo "test: optimised build, warnings as errors, and its tests"
cmake --preset dev -DPINBALL_WERROR=ON
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

echo "test: ASan + UBSan build, warnings as errors, and its tests"
cmake --preset asan -DPINBALL_WERROR=ON
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "test: fuzz targets, 30 s each"
./tools/fuzz.sh 30

echo "test: format (clang-format)"
./tools/check_format.sh
