#!/usr/bin/env bash
# A program of the project on its command line: "--help" prints the usage on stdout and ends
# with 0; an unknown option is refused with 2, a German line on stderr, and nothing is
# written (a file named like the option, for example).
#   tests/aufruf.sh PROGRAM
set -u
prog="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
out="$("$prog" --help)"
rc=$?
[ "$rc" -eq 0 ] || { echo "--help ended with $rc"; exit 1; }
case "$out" in
"Aufruf: "*) ;;
*) echo "--help printed: $out"; exit 1 ;;
esac
for opt in --gibt-es-nicht -x --helpx; do
    "$prog" "$opt" >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 2 ] || { echo "$opt ended with $rc"; cat err.txt; exit 1; }
    grep -q "^Unbekannte Option \"$opt\"\.$" err.txt || { echo "$opt:"; cat err.txt; exit 1; }
done
made="$(ls -A)"
[ "$made" = "$(printf 'err.txt\nout.txt')" ] || { echo "files written: $made"; exit 1; }
