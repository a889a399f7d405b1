#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; builds it once more
# with gcc in Release, warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The code's areas depend one way, and the model tools connect signals only through the guarded helper.
python3 scripts/check-layers.py
python3 scripts/check-connects.py
BUILD=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUDO_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" --parallel
# A gcc Release build beside it, tests included, with warnings as errors; outside sanitizer builds each area is
# also linked alone, so the linker refuses a use of an area the area does not name.
cmake -S . -B "${BUILD}-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUDO_WERROR=ON \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "${BUILD}-release" --parallel
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
