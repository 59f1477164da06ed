#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Elmaro need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-5compat-dev qt6-shadertools-dev libgl-dev libvulkan-dev libxkbcommon-dev libxcb1-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  qml6-module-qtqml-workerscript qml6-module-qtcore qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qt-labs-platform qml6-module-qt-labs-folderlistmodel
  qcoro-qt6-dev qtkeychain-qt6-dev
  libsqlite3-dev libsimdjson-dev nlohmann-json3-dev
  libbenchmark-dev
  clang-14 libclang-rt-14-dev libfuzzer-14-dev lld
  dbus dbus-x11 gnome-keyring libsecret-tools xvfb xauth
  dunst
  fonts-noto-color-emoji
  python3-fonttools python3-brotli
  libpam0g-dev libpam-wrapper
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${#missing[@]} package(s): ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
