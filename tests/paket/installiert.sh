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

# The programs a user starts are on the PATH and answer --version; Frischler2, a helper of
# the update, is not on the PATH. A new program is one more name here.
programme="Kalvora kalvora-cli kalvora-erinnerung"
for p in $programme; do
    [ -x "$tree/bin/$p" ] || fail "bin/$p fehlt oder ist nicht ausführbar"
    [ -s "$tree/share/man/man1/$p.1.gz" ] || fail "share/man/man1/$p.1.gz fehlt"
done
im_pfad="$(ls "$tree/bin" | sort | xargs)"
[ "$im_pfad" = "$(xargs -n1 <<<"$programme" | sort | xargs)" ] \
    || fail "bin/ hält \"$im_pfad\", erwartet: $programme"
[ -x "$tree/libexec/kalvora/Frischler2" ] || fail "libexec/kalvora/Frischler2 fehlt"
[ ! -e "$tree/bin/Frischler2" ] || fail "Frischler2 liegt im Suchpfad"
for p in $programme libexec/kalvora/Frischler2; do
    [ "${p#*/}" != "$p" ] || p="bin/$p"
    version="$("$tree/$p" --version)" || fail "$p --version"
    grep -q "^$(basename "$p") [0-9][0-9.]*$" <<<"$version" || fail "$p --version: $version"
done
for f in share/kalvora/Namenstage.dat share/kalvora/Namenstage-LICENSE.txt share/kalvora/Kalvora.ss \
         share/kalvora/KV-Hilfe.txt share/kalvora/History.txt share/kalvora/Kurztasten.txt \
         "share/kalvora/Kalenderdateien/Oesterreichische Feiertage.kvf" \
         share/applications/at.kalvora.Kalvora.desktop \
         share/metainfo/at.kalvora.Kalvora.metainfo.xml \
         share/icons/hicolor/scalable/apps/at.kalvora.Kalvora.svg \
         share/mime/packages/at.kalvora.Kalvora.xml \
         share/man/man1/Kalvora.1.gz share/man/man1/kalvora-cli.1.gz share/man/man1/Frischler2.1.gz \
         share/doc/kalvora/copyright share/doc/kalvora/changelog.gz; do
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

# The MIME types as the desktop finds them (the database built in the tree, read through
# Qt): by extension, and a calendar without its extension by its header.
update-mime-database "$tree/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
mimedir="$(mktemp -d)"
cp "$tree/share/kalvora/Kalenderdateien/Oesterreichische Feiertage.kvf" "$mimedir/Feiertage.kvf"
for n in Kalender.kvk Import.KVI Ohne_Endung; do cp "$mimedir/Feiertage.kvf" "$mimedir/$n"; done
printf 'kein Kalender\n' >"$mimedir/Text"
mime() { XDG_DATA_DIRS="$tree/share:/usr/share" "$helfer" --mime "$mimedir/$1"; }
for fall in Kalender.kvk:application/x-kalvora-kalender Feiertage.kvf:application/x-kalvora-feiertage \
            Import.KVI:application/x-kalvora-import Ohne_Endung:application/x-kalvora-kalender \
            Text:text/plain; do
    typ="$(mime "${fall%%:*}")"
    [ "$typ" = "${fall#*:}" ] || fail "MIME-Typ von ${fall%%:*}: $typ statt ${fall#*:}"
done
# What update-mime-database wrote is not the package's: it goes again (the purge test counts files).
rm -rf "$mimedir"
find "$tree/share/mime" -mindepth 1 -maxdepth 1 -not -name packages -exec rm -rf {} +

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
# Reminders off: the kalvora-erinnerung it would start outlives the private folders.
mkdir -p "$privat/config"
printf '[General]\nErinnerungen=0\n' >"$privat/config/Kalvora.ini"
QT_QPA_PLATFORM=offscreen KALVORA_TEMP_HOME="$privat/temp" KALVORA_CONFIG_HOME="$privat/config" \
    KALVORA_DOCUMENTS_HOME="$privat/docs" XDG_CONFIG_HOME="$privat/xdg" \
    env -u KALVORA_PROGRAM_HOME "$tree/bin/Kalvora" </dev/null >"$privat/aus" 2>&1 &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { cat "$privat/aus" >&2; fail "Kalvora endete beim Start"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "ok: $tree"
