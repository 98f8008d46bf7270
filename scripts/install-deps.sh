#!/usr/bin/env bash
# Installs everything the build and the tests need, from Debian packages and the npm registry.
# Idempotent: packages already present are not touched, npm trees are refreshed only when
# their lock file changed.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  nlohmann-json3-dev libsqlite3-dev libspdlog-dev libfmt-dev libasio-dev libcpp-httplib-dev
  libcurl4-openssl-dev libsodium-dev libbrotli-dev brotli libtbb-dev libzip-dev libgumbo-dev
  libpugixml-dev libhowardhinnant-date-dev libuchardet-dev libicu-dev libboost-math-dev
  libeigen3-dev uuid-dev libsecret-1-dev libdbus-1-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-numpy python3-scipy openssl ca-certificates chromium fonts-noto-cjk fonts-noto-color-emoji zip unzip tzdata
)
# The desktop window, and what its tests drive it with: a virtual display, a window manager (the
# title bar's controls act through it), X tools and WebKit's WebDriver.
APT_PACKAGES+=(libwebkit2gtk-4.1-dev xdg-utils xvfb openbox xdotool x11-utils imagemagick
  webkit2gtk-driver)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ! command -v node >/dev/null 2>&1; then missing+=(nodejs npm); fi

if ((${#missing[@]})); then
  echo "[install-deps] installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm trees: one per folder with a lock file.
for dir in ui tests/e2e; do
  [[ -f "$dir/package-lock.json" ]] || continue
  stamp="$dir/node_modules/.kovra-lock-stamp"
  if [[ ! -f "$stamp" ]] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "[install-deps] npm ci in $dir"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$stamp"
  fi
done
