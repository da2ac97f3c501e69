#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, skipping what is there.
set -euo pipefail
source "$(dirname "$0")/messages.sh"
message_prefix=deps
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
          libqt6sql6-psql libsqlite3-dev libpq-dev ccache postgresql poppler-utils fonts-wqy-zenhei clang-format
          xvfb x11-utils libxcb1-dev libxcb-xtest0-dev iproute2 clang libclang-rt-dev lld qt6-translations-l10n
          python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
say "installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 ||
        fail "these packages are missing and sudo is not installed; as root run: apt-get install ${missing[*]}"
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq || fail "apt-get update failed (see above); check the network and /etc/apt/sources.list"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    fail "installing the packages failed (see above); install them by hand: apt-get install ${missing[*]}"
