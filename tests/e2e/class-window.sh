#!/usr/bin/env bash
# The class window, ulmarika-class, in a real X server (Xvfb) under openbox, read through the
# real accessibility bus as a screen reader reads it (tests/a11y/class_table.py):
#
#   class-window.sh PROGRAM keys SCREENSHOT-FOLDER
#       a class's log shown, sorted and filtered by keys only
#   class-window.sh PROGRAM share SCREENSHOT-FOLDER LAB-SHARE
#       the window on one machine of a lab's share (scripts/lab-share) shows within 2 s what
#       another machine writes there
set -euo pipefail

if [ -z "${ULMARIKA_CLASS_SESSION:-}" ]; then
    ULMARIKA_CLASS_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

program=$1
case_name=$2
shots=${3:-}
share=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
# shellcheck source=../a11y/bus.sh
. "$here/../a11y/bus.sh"

title="Результаты теста"

start_class() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$program" "$@" >"$work/program.log" 2>&1 &
    app=$!
    started+=("$app")
    wait_for "the class window is shown" is_mapped "$title"
}

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(mapped "$title")" ]; }

# The table's rows and the summary, as the reader gets them, into $work/read.
read_window() {
    PYTHONPATH="$here/../a11y" /usr/bin/python3 "$here/../a11y/class_table.py" "$title" \
        >"$work/read" 2>"$work/read.err"
}
rows() { read_window && sed '/^--$/,$d' "$work/read" | cut -d'|' -f2,3; }
# What was read last is said when the wait runs out.
shows() {
    local now
    now=$(rows)
    tr '\n' ';' <<<"$now" >"$work/within"
    [ "$now" = "$1" ]
}
expect_rows() {
    within 10 "the table shows: $(tr '\n' ';' <<<"$1")" shows "$1"
}

case_keys() {
    printf '\r\nBelov Ivan 7\r\nAntonov Ivan 9\r\nEva Anna ' >"$log"
    start_a11y_desktop
    start_class "$log"
    screenshot shown
    expect_rows $'Belov Ivan|7\nAntonov Ivan|9\nEva Anna|'
    read_window
    grep -qxF "Участников: 3" "$work/read" || fail "the summary reads: $(cat "$work/read")"
    grep -qxF "Средний результат: 8" "$work/read" || fail "the summary reads: $(cat "$work/read")"
    grep -q "^Диаграмма результатов: .*7 — 1; 8 — 0; 9 — 1" "$work/read" ||
        fail "the chart reads: $(cat "$work/read")"

    # The keys only: the keyboard starts in the name filter; Tab goes to the order.
    wait_for "the class window has the keys" active_is
    xdotool key Tab Down Down
    expect_rows $'Antonov Ivan|9\nBelov Ivan|7\nEva Anna|'
    xdotool key Down
    expect_rows $'Eva Anna|\nBelov Ivan|7\nAntonov Ivan|9'
    xdotool key Down Down
    expect_rows $'Antonov Ivan|9\nBelov Ivan|7\nEva Anna|'
    xdotool key shift+Tab
    xdotool type --delay 50 "ivan"
    expect_rows $'Antonov Ivan|9\nBelov Ivan|7'
    screenshot sorted-filtered
    xdotool key ctrl+a BackSpace
    expect_rows $'Antonov Ivan|9\nBelov Ivan|7\nEva Anna|'
}

case_share() {
    [ -n "$share" ] && grep -qF " $share/machine-b fuse.glusterfs " /proc/mounts || {
        echo "no lab share at $share (ctest starts it: scripts/lab-share)"
        exit 77
    }
    local folder="class-$$-$RANDOM"
    mkdir "$share/machine-a/$folder"
    local written="$share/machine-a/$folder/result.log" shown="$share/machine-b/$folder/result.log"
    start_a11y_desktop
    start_class "$shown"
    local step start elapsed
    for step in $'\r\nLee Bo |Lee Bo|' "7|Lee Bo|7" $'\r\nKim Ann 9|Lee Bo|7\nKim Ann|9'; do
        printf '%s' "${step%%|*}" >>"$written"
        start=$(date +%s%N)
        expect_rows "${step#*|}"
        elapsed=$((($(date +%s%N) - start) / 1000000))
        echo "shown on machine b ${elapsed} ms after machine a wrote"
        [ "$elapsed" -le 2000 ] || fail "machine a's write took ${elapsed} ms to show on machine b"
    done
    screenshot share
    rm -rf "${share:?}/machine-a/$folder"
}

"case_${case_name//-/_}"
echo "ok: $case_name"
