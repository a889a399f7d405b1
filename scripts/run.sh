#!/usr/bin/env bash
# Builds the suite and starts it: the launcher, which starts the tool of the printer it finds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUDO_TESTS=OFF -DNUDO_REGISTER_LIBRARY=ON >/dev/null
cmake --build "$BUILD" --parallel
exec "$BUILD/bin/NudoConf"
