#!/usr/bin/env bash
# Installs what is missing, builds and starts the program; arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --run
"$root/scripts/build.sh" kalvora-cli >/dev/null
exec "$root/build/bin/kalvora-cli" "$@"
