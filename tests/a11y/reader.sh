#!/usr/bin/env bash
# A participant with a screen reader: the built program under Xvfb and openbox, with the real
# accessibility bus, read and listened to by tests/a11y/reader.py while xdotool drives a run.
# Usage: reader.sh PROGRAM CASE SCREENSHOT-FOLDER
set -euo pipefail

# A D-Bus session of its own, so that the accessibility bus and its registry are this test's.
if [ -z "${ULMARIKA_READER_SESSION:-}" ]; then
    ULMARIKA_READER_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

program=$1
case_name=$2
shots=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"

start_x
start_window_manager
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y-bus.log" 2>&1 &
started+=($!)
# The launcher owns its name once the bus is up; a loaded machine may take a while.
tries=200
owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
until owned; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "the accessibility bus did not come up: $(cat "$work/a11y-bus.log")"
    sleep 0.1
done

# The reader listens before the program starts, so that it hears the first window come up.
/usr/bin/python3 "$here/reader.py" "$log" "$work/listening" >"$work/reader.log" 2>&1 &
reader=$!
started+=("$reader")
tries=200
until [ -e "$work/listening" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] && kill -0 "$reader" 2>/dev/null || {
        cat "$work/reader.log" >&2
        fail "the reader did not start listening"
    }
    sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program
wait "$reader" || {
    cat "$work/reader.log" >&2
    fail "a screen reader was told less than it needs"
}
cat "$work/reader.log"
screenshot end
