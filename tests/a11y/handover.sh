#!/usr/bin/env bash
# The hand-over to the quiz window with the accessibility bridge on, as whenever a screen reader
# runs: the built program under Xvfb and openbox, started ROUNDS times by tests/a11y/handover.py.
# Usage: handover.sh PROGRAM ROUNDS
set -euo pipefail

# A D-Bus session of its own, so that the accessibility bus and its registry are this test's.
if [ -z "${ULMARIKA_HANDOVER_SESSION:-}" ]; then
    ULMARIKA_HANDOVER_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

program=$1
rounds=$2
case_name=handover
shots=
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
source "$here/bus.sh"

start_a11y_desktop
/usr/bin/python3 "$here/handover.py" "$program" "$drive" "$rounds" || fail "see above"
