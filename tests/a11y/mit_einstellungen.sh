#!/bin/sh
# Kalvora with settings of the flow's own: the arguments up to "--" are lines NAME=VALUE for
# the settings file of the flow's private folders, the ones after it are Kalvora's.
set -e
ini="$KALVORA_CONFIG_HOME/Kalvora.ini"
printf '[General]\n' >>"$ini"
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    printf '%s\n' "$1" >>"$ini"
    shift
done
[ $# -gt 0 ] && shift
exec "$(dirname "$0")/Kalvora" "$@"
