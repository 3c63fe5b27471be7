#!/usr/bin/env bash
# Installs what is missing, builds and starts Kalvora; arguments go to the program
# (for example a calendar file).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --run
"$root/scripts/build.sh" Kalvora kalvora-cli >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Kalvora braucht eine grafische Anzeige, aber DISPLAY, WAYLAND_DISPLAY und QT_QPA_PLATFORM sind leer." >&2
    exit 1
fi
exec "$root/build/bin/Kalvora" "$@"
