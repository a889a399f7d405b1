#!/usr/bin/env bash
# scripts/install-deps.sh against a stand-in package database: with everything present it asks the database once
# and installs nothing; with a package missing it installs that package alone.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
echo "dpkg-query" >>"$FAKE_LOG"
for a in "$@"; do
  case "$a" in -*) continue ;; esac
  [ "$a" = "$FAKE_MISSING" ] && { echo "dpkg-query: no packages found matching $a" >&2; continue; }
  printf '%s\tinstall ok installed\n' "$a"
done
FAKE
cat >"$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_LOG"
FAKE
cat >"$fake/sudo" <<'FAKE'
#!/usr/bin/env bash
"$@"
FAKE
chmod +x "$fake"/*
export FAKE_LOG="$fake/log"

fail() { echo "install_deps_test: $*" >&2; exit 1; }

: >"$FAKE_LOG"
FAKE_MISSING="" PATH="$fake:$PATH" bash "$script" >/dev/null
[ "$(cat "$FAKE_LOG")" = "dpkg-query" ] || fail "all present: expected one query, got: $(cat "$FAKE_LOG")"

: >"$FAKE_LOG"
FAKE_MISSING="zipcmp" PATH="$fake:$PATH" bash "$script" >/dev/null
grep -q "^apt-get install .* zipcmp$" "$FAKE_LOG" || fail "missing zipcmp: $(cat "$FAKE_LOG")"
[ "$(grep -c '^dpkg-query$' "$FAKE_LOG")" = 1 ] || fail "missing zipcmp: more than one query"
echo "install_deps_test: ok"
