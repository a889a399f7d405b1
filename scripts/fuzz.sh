#!/usr/bin/env bash
# Runs every fuzz target for longer than the test command does, each over a working corpus that starts from the
# seeds kept in the repository (tests/fuzz/seeds/<target>). Usage:
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]      (default 300 seconds, all targets)
# With FUZZ_UPDATE_SEEDS=1 the inputs that found new paths are merged, minimised, into the repository's seeds.
# A crash leaves its input in the build folder (crash-*) and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build-test}
SECONDS_EACH=${1:-300}
shift || true
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUDO_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$BUILD" --parallel "${JOBS:-4}" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for t in "${targets[@]}"; do
  mkdir -p "tests/fuzz/seeds/$t" "$BUILD/fuzz-corpus/$t"
  seeds=$(realpath "tests/fuzz/seeds/$t")
  corpus=$(realpath "$BUILD/fuzz-corpus/$t")
  echo "== $t: ${SECONDS_EACH}s"
  if ! (cd "$BUILD" && "bin/$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 "$corpus" "$seeds"); then
    failed=1
    continue
  fi
  if [ "${FUZZ_UPDATE_SEEDS:-0}" = 1 ]; then
    "$BUILD/bin/$t" -merge=1 "$seeds" "$corpus" >/dev/null 2>&1
  fi
done
exit $failed
