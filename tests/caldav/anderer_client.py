#!/usr/bin/python3
# Another CalDAV client: saves the iCalendar object read from stdin into the collection with
# Debian's python3-caldav.
#   anderer_client.py URL USER PASSWORD CA-FILE < event.ics
import sys

import caldav

url, user, password, ca = sys.argv[1:5]
client = caldav.DAVClient(url=url, username=user, password=password, ssl_verify_cert=ca)
calendar = caldav.Calendar(client=client, url=url)
calendar.save_event(sys.stdin.buffer.read().decode("utf-8"))
