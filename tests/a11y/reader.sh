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
source "$here/bus.sh"

start_a11y_desktop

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
