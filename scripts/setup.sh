#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the system (run as root).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git clang lld libclang-rt-14-dev clang-format clang-tidy
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-charts-dev libqt6svg6 qt6-multimedia-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  liblog4cxx-dev libsqlite3-dev sqlite3 libssl-dev libicu-dev zlib1g-dev libxlsxwriter-dev libminizip-dev libfreexl-dev
  fonts-noto-cjk fonts-wqy-zenhei
  softhsm2 p11-kit-modules libp11-kit-dev
  faketime
  python3-openpyxl python3-dbfread
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
