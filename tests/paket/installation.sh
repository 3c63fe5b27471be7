#!/usr/bin/env bash
# `cmake --install` into a temporary prefix and checks the installed tree:
#   installation.sh BUILD_ORDNER HELFER
set -euo pipefail
build="$1"
helfer="$2"
hier="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
"$hier/installiert.sh" "" "$tmp/prefix" "$helfer"
