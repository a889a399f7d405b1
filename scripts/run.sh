#!/usr/bin/env bash
# Builds the suite and starts it. Extra arguments go to the program (for example a port text such as COM1:).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUDO_TESTS=OFF -DNUDO_REGISTER_LIBRARY=ON >/dev/null
cmake --build "$BUILD" --parallel
if [ -x "$BUILD/bin/RM3Conf" ]; then
  exec "$BUILD/bin/RM3Conf" "$@"
fi
echo "The suite is built in $BUILD/bin; no program can be started yet (the RM3 tool is still to come)."
