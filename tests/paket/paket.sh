#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian (errors and
# warnings), installs it with dpkg into a temporary root of its own (a private dpkg
# database, so the machine's packages are not touched), checks the installed tree, and purges
# it again, which must leave nothing:  paket.sh BUILD_ORDNER HELFER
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
# libsecret is loaded at run time (dlopen), the sound theme and the GStreamer plugins are
# data and plugins: they are named by hand.
for d in libqt6core6 libqt6widgets6 libqt6network6 libqt6multimedia6 qt6-qpa-plugins libsecret-1-0 \
         sound-theme-freedesktop gstreamer1.0-plugins-base; do
    grep -q "^Depends:.*\b$d\b" <<<"$info" || { echo "FEHLER: Depends ohne $d" >&2; exit 1; }
done
# Nothing outside /usr, nothing from the build folder.
if dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '^\./usr/\|^\./$'; then
    echo "FEHLER: Dateien außerhalb von /usr" >&2
    exit 1
fi
# Debian's policy, as lintian checks it: no error and no warning; the binaries hardened.
if ! lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1; then
    grep -v '^running with root' "$tmp/lintian.log" >&2
    echo "FEHLER: lintian" >&2
    exit 1
fi
lintian -I --tags hardening-no-relro,hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-pie \
    "$deb" 2>&1 | grep -v '^running with root' >"$tmp/haertung.log" || true
if [ -s "$tmp/haertung.log" ]; then
    cat "$tmp/haertung.log" >&2
    echo "FEHLER: Programme ohne Härtung" >&2
    exit 1
fi
for f in ./usr/share/doc/kalvora/copyright ./usr/share/doc/kalvora/changelog.gz \
         ./usr/libexec/kalvora/Frischler2; do
    dpkg-deb --contents "$deb" | awk '{print $6}' | grep -qx "$f" || { echo "FEHLER: $f fehlt" >&2; exit 1; }
done
if dpkg-deb --contents "$deb" | awk '{print $6}' | grep -q '^\./usr/bin/Frischler2$'; then
    echo "FEHLER: Frischler2 im Suchpfad" >&2
    exit 1
fi

# Installed with dpkg into a root of its own; root's rights for dpkg come from fakeroot
# when the test does not run as root.
als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(fakeroot)
wurzel="$tmp/root"
mkdir -p "$wurzel/var/lib/dpkg/info" "$wurzel/var/lib/dpkg/updates"
touch "$wurzel/var/lib/dpkg/status"
dpkg_root() { "${als_root[@]}" dpkg --root="$wurzel" --force-depends --force-script-chrootless "$@"; }
dpkg_root -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; exit 1; }
"$hier/installiert.sh" "$wurzel" /usr "$helfer"

# Purged, nothing of the package is left: no file, no folder, no record in dpkg's database.
dpkg_root -P kalvora >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; exit 1; }
rest="$(cd "$wurzel" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
            -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')"
[ -z "$rest" ] || { echo "FEHLER: nach dem Entfernen bleibt: $rest" >&2; exit 1; }
if grep -q '^Package: kalvora$' "$wurzel/var/lib/dpkg/status" || ls "$wurzel"/var/lib/dpkg/info/kalvora.* >/dev/null 2>&1; then
    echo "FEHLER: kalvora steht nach dem Entfernen noch in der Paketdatenbank" >&2
    exit 1
fi
echo "ok: gelöscht ohne Rest"
