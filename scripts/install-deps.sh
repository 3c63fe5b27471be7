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
    dpkg-dev file appstream desktop-file-utils libxml2-utils lintian shared-mime-info fakeroot
    poppler-utils
    sound-theme-freedesktop gstreamer1.0-plugins-base # the system sounds (Qt Multimedia)
    radicale openssl
)
# Extra packages for a mode (run: a display server for machines without one; fuzz: clang
# with its libFuzzer and sanitizer runtimes, only for fuzz/run.sh; test: what the
# screen-reader tests need: a private display with a window manager, the accessibility bus
# and Orca; a notification service that shows its notices to Orca; the independent reference
# the iCalendar corpus test compares with; another CalDAV client for the round trip with
# Radicale; and the German locale, in which Orca speaks to the tests as to our users).
if [ "${1:-}" = "--run" ]; then
    packages+=(xvfb)
elif [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang)
elif [ "${1:-}" = "--test" ]; then
    packages+=(xvfb x11-xkb-utils x11-utils x11-xserver-utils openbox xdotool dbus at-spi2-core
               python3-pyatspi orca python3-recurring-ical-events notification-daemon python3-caldav
               locales)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# The German locale of the screen-reader tests (Orca speaks German there), generated once.
deutsch_erzeugen() {
    [ "${1:-}" = "--test" ] || return 0
    if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
        return 0
    fi
    echo "Erzeuge die Locale de_DE.UTF-8"
    if grep -q '^[# ]*de_DE\.UTF-8 UTF-8' /etc/locale.gen; then
        "${sudo_cmd[@]}" sed -i 's/^[# ]*de_DE\.UTF-8 UTF-8.*/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    else
        echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo_cmd[@]}" locale-gen
}
if [ ${#missing[@]} -eq 0 ]; then
    deutsch_erzeugen "${1:-}"
    exit 0
fi
echo "Installing: ${missing[*]}"
# Another apt or dpkg (an update, a second build) may hold the lock: wait for it, up to 10
# minutes, instead of failing at once. apt-get install waits by itself (DPkg::Lock::Timeout);
# the package lists' lock has no such option, so the update is tried again while it is held.
for versuch in $(seq 1 120); do
    if "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq 2>"${TMPDIR:-/tmp}/apt-update.$$"; then
        break
    fi
    if ! grep -qi "lock" "${TMPDIR:-/tmp}/apt-update.$$" || [ "$versuch" -eq 120 ]; then
        cat "${TMPDIR:-/tmp}/apt-update.$$" >&2
        rm -f "${TMPDIR:-/tmp}/apt-update.$$"
        exit 1
    fi
    echo "apt wird gerade anderswo benutzt; warte ..." >&2
    sleep 5
done
rm -f "${TMPDIR:-/tmp}/apt-update.$$"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
deutsch_erzeugen "${1:-}"
