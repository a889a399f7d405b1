#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The code's areas depend one way; a cycle or an undeclared use fails before anything is built.
python3 scripts/check-layers.py
BUILD=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUDO_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" --parallel
# A plain build beside it: outside sanitizer builds each area is linked alone, so the linker refuses a use of an
# area the area does not name.
cmake -S . -B "${BUILD}-plain" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUDO_TESTS=OFF >/dev/null
cmake --build "${BUILD}-plain" --parallel
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
