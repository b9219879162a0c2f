#!/bin/sh
# A D-Bus session of one test's own, listening in $QUILLMERE_BUS_DIR. The
# accessibility bus is started on demand by the session's own activation,
# as on a desktop, and ends with it.
exec dbus-daemon --session --nofork --nopidfile --address="unix:path=$QUILLMERE_BUS_DIR/session"
