#!/usr/bin/env bash
# Builds the suite and starts it. Extra arguments go to the program (for example a port text such as COM1:).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUDO_TESTS=OFF -DNUDO_REGISTER_LIBRARY=ON >/dev/null
cmake --build "$BUILD" --parallel
exec "$BUILD/bin/RM3Conf" "$@"
