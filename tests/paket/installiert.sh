#!/usr/bin/env bash
# Checks an installed tree:  installiert.sh ROOT PREFIX HELFER [KALVORA_CLI_AUS_DEM_BUILD]
#   ROOT/PREFIX is where bin/ and share/ are (ROOT is empty for `cmake --install --prefix`);
#   HELFER prints the program folder as Kalvora finds it; it is copied into the tree's bin/.
set -euo pipefail
root="$1"
prefix="$2"
helfer="$3"
tree="$root$prefix"
fail() { echo "FEHLER: $*" >&2; exit 1; }

for f in bin/Kalvora bin/kalvora-cli bin/Frischler2; do
    [ -x "$tree/$f" ] || fail "$f fehlt oder ist nicht ausführbar"
done
for f in share/kalvora/Namenstage.dat share/kalvora/Namenstage-LICENSE.txt share/kalvora/Kalvora.ss \
         share/kalvora/KV-Hilfe.txt share/kalvora/History.txt share/kalvora/Kurztasten.txt \
         "share/kalvora/Kalenderdateien/Oesterreichische Feiertage.kvf" \
         share/applications/at.kalvora.Kalvora.desktop \
         share/metainfo/at.kalvora.Kalvora.metainfo.xml \
         share/icons/hicolor/scalable/apps/at.kalvora.Kalvora.svg \
         share/mime/packages/at.kalvora.Kalvora.xml \
         share/man/man1/Kalvora.1.gz share/man/man1/kalvora-cli.1.gz share/man/man1/Frischler2.1.gz; do
    [ -s "$tree/$f" ] || fail "$f fehlt"
done

# The desktop files are accepted by their checkers.
appstreamcli validate --no-net "$tree/share/metainfo/at.kalvora.Kalvora.metainfo.xml" \
    || fail "appstreamcli validate"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$tree/share/applications/at.kalvora.Kalvora.desktop" \
        || fail "desktop-file-validate"
fi
xmllint --noout "$tree/share/mime/packages/at.kalvora.Kalvora.xml" "$tree/share/icons/hicolor/scalable/apps/at.kalvora.Kalvora.svg" \
    || fail "xmllint"
grep -q '^MimeType=application/x-kalvora-kalender;application/x-kalvora-feiertage;$' \
    "$tree/share/applications/at.kalvora.Kalvora.desktop" || fail "MimeType"
grep -q 'pattern="\*.kvk"' "$tree/share/mime/packages/at.kalvora.Kalvora.xml" || fail "*.kvk"
grep -q 'pattern="\*.kvf"' "$tree/share/mime/packages/at.kalvora.Kalvora.xml" || fail "*.kvf"

# The manual page of kalvora-cli names every verb that --help names.
seite="$(gzip -dc "$tree/share/man/man1/kalvora-cli.1.gz")"
verben="$("$tree/bin/kalvora-cli" --help | sed -n 's/^  kalvora-cli \([a-z][a-z]*\).*/\1/p')"
[ -n "$verben" ] || fail "kalvora-cli --help nennt keine Befehle"
for v in $verben; do
    grep -q "^\.B kalvora\\\\-cli $v" <<<"$seite" || fail "Handbuchseite ohne $v"
done

# Every verb of the installed kalvora-cli that reads what ships with it finds it in the
# installed tree, with no KALVORA_PROGRAM_HOME to help: the holiday file, the name days.
cli() { env -u KALVORA_PROGRAM_HOME "$tree/bin/kalvora-cli" "$@"; }
feiertage="$tree/share/kalvora/Kalenderdateien/Oesterreichische Feiertage.kvf"
pruefe() { # pruefe ERWARTET VERB ARGUMENTE...
    local erwartet="$1" aus
    shift
    aus="$(cli "$@")" || fail "kalvora-cli $1 endete mit Fehler: $aus"
    grep -q -- "$erwartet" <<<"$aus" || fail "kalvora-cli $1 ohne \"$erwartet\": $aus"
}
pruefe "Christtag" days "$feiertage" --from 24.12.2030 --to 26.12.2030
pruefe "Christtag" holidays "$feiertage" --year 2030
pruefe "Christtag" shown "$feiertage" --from 24.12.2030 --to 26.12.2030
pruefe "^Denise, Henrike, Nikolaus" nameday 06.12.2026
pruefe "^14.11.: Karl, Nikolaus, Sidonia" names nikolaus
pruefe "^Namenstag haben: Denise, Henrike, Nikolaus" info --date 06.12.2026
pruefe "^Namenstag haben: " info "$feiertage" --date 25.12.2030 --entry 1
pruefe "Christtag" info "$feiertage" --date 25.12.2030 --entry 1

# Installed, the program folder is share/kalvora/; KALVORA_PROGRAM_HOME still wins.
cp "$helfer" "$tree/bin/kalvora-programmordner"
ordner="$(env -u KALVORA_PROGRAM_HOME "$tree/bin/kalvora-programmordner")"
erwartet="$(cd "$tree/share/kalvora" && pwd -P)/"
[ "$ordner" = "$erwartet" ] || fail "Programmordner $ordner statt $erwartet"
ordner="$(KALVORA_PROGRAM_HOME=/anderswo "$tree/bin/kalvora-programmordner")"
[ "$ordner" = "/anderswo/" ] || fail "KALVORA_PROGRAM_HOME: $ordner"
rm "$tree/bin/kalvora-programmordner"

# The installed Kalvora starts and keeps running (offscreen, private folders).
privat="$(mktemp -d)"
trap 'rm -rf "$privat"' EXIT
mkdir -m 700 "$privat/temp"
QT_QPA_PLATFORM=offscreen KALVORA_TEMP_HOME="$privat/temp" KALVORA_CONFIG_HOME="$privat/config" \
    KALVORA_DOCUMENTS_HOME="$privat/docs" XDG_CONFIG_HOME="$privat/xdg" \
    env -u KALVORA_PROGRAM_HOME "$tree/bin/Kalvora" </dev/null >"$privat/aus" 2>&1 &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { cat "$privat/aus" >&2; fail "Kalvora endete beim Start"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "ok: $tree"
