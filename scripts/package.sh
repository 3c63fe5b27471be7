#!/usr/bin/env bash
# Builds the Debian package (CPack) into build/paket/ and prints its path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cpack --config "$root/build/CPackConfig.cmake" -B "$root/build/paket" >/dev/null
ls "$root"/build/paket/kalvora_*.deb
