#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
    qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    libical-dev libsecret-1-dev
    dbus gnome-keyring # a private secret store for the tests of the password keeping
    dpkg-dev file appstream desktop-file-utils libxml2-utils
    poppler-utils
    radicale openssl
)
# Extra packages for a mode (run: a display server for machines without one; fuzz: clang
# with its libFuzzer and sanitizer runtimes, only for fuzz/run.sh; test: what the
# screen-reader tests need: a private display with a window manager, the accessibility bus
# and Orca, and a notification service that shows its notices to Orca).
if [ "${1:-}" = "--run" ]; then
    packages+=(xvfb)
elif [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang)
elif [ "${1:-}" = "--test" ]; then
    packages+=(xvfb x11-xkb-utils x11-utils openbox xdotool dbus at-spi2-core python3-pyatspi
               orca notification-daemon)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
