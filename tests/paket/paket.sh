#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a temporary root (dpkg -x)
# and checks the installed tree:  paket.sh BUILD_ORDNER HELFER
set -euo pipefail
build="$1"
helfer="$2"
hier="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$tmp/paket" >"$tmp/cpack.log" 2>&1 \
    || { cat "$tmp/cpack.log" >&2; exit 1; }
deb="$(ls "$tmp"/paket/kalvora_*.deb)"
info="$(dpkg-deb --field "$deb" Package Version Architecture Depends Section)"
echo "$info"
grep -q '^Package: kalvora$' <<<"$info" || { echo "FEHLER: Paketname" >&2; exit 1; }
# libsecret is loaded at run time (dlopen), so it is named by hand.
for d in libqt6core6 libqt6widgets6 libqt6network6 qt6-qpa-plugins libsecret-1-0; do
    grep -q "^Depends:.*\b$d\b" <<<"$info" || { echo "FEHLER: Depends ohne $d" >&2; exit 1; }
done
# Nothing outside /usr, nothing from the build folder.
if dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '^\./usr/\|^\./$'; then
    echo "FEHLER: Dateien außerhalb von /usr" >&2
    exit 1
fi
dpkg -x "$deb" "$tmp/root"
"$hier/installiert.sh" "$tmp/root" /usr "$helfer"
