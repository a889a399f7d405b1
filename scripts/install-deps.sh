#!/usr/bin/env bash
# Installs the Debian 12 packages the suite builds and tests with. Idempotent; silent when all is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config python3 clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libfreetype-dev libfontconfig-dev libzip-dev zipcmp zipmerge ziptool libcups2-dev
  cups-daemon cups-client  # the tests start a print server of their own
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra xdg-utils
  libchm-dev fp-utils
)

# One query for all packages: a query per package made every start of the suite wait for the package database.
declare -A present=()
while IFS=$'\t' read -r name status; do
  [ "$status" = "install ok installed" ] && present[$name]=1
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${present[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
