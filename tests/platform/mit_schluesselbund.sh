#!/bin/sh
# Runs a command with a private session bus and a private, unlocked GNOME Keyring (only its
# secret store; locked again when KALVORA_TEST_GESPERRT is set) in a throw-away home, so that a test keeps and reads passwords for real and
# never touches the user's keyring. Exit code 77 (skipped) when the programs are missing.
set -eu
for p in dbus-run-session dbus-send gnome-keyring-daemon; do
    if ! command -v "$p" >/dev/null 2>&1; then
        echo "$p is missing: no secret store for this test"
        exit 77
    fi
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- sh -c '
    printf %s kalvora-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    # The store answers once it owns its name on the bus.
    i=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
            grep -q "boolean true"; do
        i=$((i + 1))
        [ $i -lt 50 ] || { echo "the secret store did not start"; exit 1; }
        sleep 0.1
    done
    # KALVORA_TEST_GESPERRT: the keyring locked again (the Secret Service locks without a
    # prompt), as after a session whose keyring was never unlocked.
    if [ -n "${KALVORA_TEST_GESPERRT:-}" ]; then
        dbus-send --session --print-reply --dest=org.freedesktop.secrets \
            /org/freedesktop/secrets org.freedesktop.Secret.Service.Lock \
            array:objpath:/org/freedesktop/secrets/collection/login >/dev/null
    fi
    KALVORA_TEST_SCHLUESSELBUND=1 "$@"
' sh "$@"
