#!/bin/sh
# Kalvora with the desktop's notification service in the flows' private session: Debian's
# notification-daemon, which shows its notices to the screen reader. Reminders come a day
# ahead (the flows' calendar has its choir practice in the evening of the flows' day), so
# that kalvora-erinnerung, which Kalvora starts, shows one at once.
set -e
printf '[General]\nErinnerungMinuten=1440\n' >>"$KALVORA_CONFIG_HOME/Kalvora.ini"
/usr/lib/notification-daemon/notification-daemon &
i=0
while [ $i -lt 50 ]; do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
        grep -q 'boolean true'; then
        break
    fi
    sleep 0.1
    i=$((i + 1))
done
exec "$(dirname "$0")/Kalvora" "$@"
