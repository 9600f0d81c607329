#!/usr/bin/env bash
# Three copies of the built program on one log, as three machines of a lab share one folder,
# in a real X server (Xvfb) under a window manager, driven with xdotool; then the log's bytes
# and the teacher's table of it.
#
#   class.sh PROGRAM CASE SCREENSHOT-FOLDER RESULTS-COMMAND
set -euo pipefail

program=$1
case_name=$2
shots=${3:-}
results=${4:-}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

copies=()

# the mapped window of one copy (by its process) with exactly this title
copy_window() { xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1; }
copy_shows() { [ -n "$(copy_window "$1" "$2")" ]; }
copy_hides() { [ -z "$(copy_window "$1" "$2")" ]; }

# Brings the copy's window to the front with the keyboard focus, so keys and clicks reach it.
to_front() {
    wait_for "copy $1 shows \"$2\"" copy_shows "$1" "$2"
    xdotool windowactivate --sync "$(copy_window "$1" "$2")" 2>/dev/null
}

start_copy() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        ULMARIKA_DRIVE_C="$drive" "$program" >>"$work/program.log" 2>&1 &
    started+=($!)
    copies+=($!)
}

register_copy() {
    to_front "$1" "$entry"
    register "$2" "$3"
    wait_for "copy $1 shows the quiz" copy_shows "$1" "$quiz"
}

click_copy() {
    to_front "$1" "$quiz"
    xdotool mousemove --window "$(copy_window "$1" "$quiz")" "$2" "$3" click 1
    sleep 0.1
}
# The same places as lib.sh's answer_q1, answer_q3, tab 3 and finish, in one copy's window.
right_q1() { click_copy "$1" 89 204; }
right_q3() {
    click_copy "$1" $((53 + 57 * 2)) 83
    click_copy "$1" 90 $((220 + 62))
}
finish_copy() { click_copy "$1" 68 462; }

case_shared_log() {
    [ -n "$results" ] || fail "no results command given"
    start_x
    start_window_manager
    start_copy
    start_copy
    start_copy
    local a=${copies[0]} b=${copies[1]} c=${copies[2]}
    for copy in "$a" "$b" "$c"; do
        wait_for "copy $copy shows the entry window" copy_shows "$copy" "$entry"
        wait_for "copy $copy's first tick hides its quiz window" copy_hides "$copy" "$quiz"
    done

    register_copy "$a" Ivanov Ivan
    register_copy "$b" Petrov Petr
    register_copy "$c" Sidorov Sidor
    expect_log '\r\nIvanov Ivan \r\nPetrov Petr \r\nSidorov Sidor ' "after three registrations"

    # C's record is still the log's last: its count follows it. A's and B's come on their
    # heads written again, and so does A's second.
    finish_copy "$c"
    expect_log '\r\nIvanov Ivan \r\nPetrov Petr \r\nSidorov Sidor 0' "after C's finish"
    right_q1 "$a"
    finish_copy "$a"
    right_q1 "$b"
    right_q3 "$b"
    finish_copy "$b"
    right_q3 "$a"
    screenshot three-copies
    finish_copy "$a"
    expect_log '\r\nIvanov Ivan \r\nPetrov Petr \r\nSidorov Sidor 0\r\nIvanov Ivan 1\r\nPetrov Petr 2\r\nIvanov Ivan 2' \
        "after the finishes of C, A, B and A again"

    # The teacher sees each pupil once, where they registered, with all their finishes; Ivanov's
    # second, on his head written again, has the bytes of a retake, and his note says so.
    COLUMNS=80 "$results" "$log" >"$work/table" || fail "the results command failed: $(cat "$work/table")"
    local want
    want=$(printf '%s\n' \
        "№  Участник       Результаты завершений  Результат  Примечание" \
        "1  Ivanov Ivan    1 2                            2  возможно, с завершения 2 —…" \
        "2  Petrov Petr    2                              2" \
        "3  Sidorov Sidor  0                              0" \
        "Участников: 3, закончили тест: 3" \
        "Результат   0  1  2  3  4  5  6  7  8  9  10" \
        "Участников  1  0  2  0  0  0  0  0  0  0   0")
    grep -v '^Файл:' "$work/table" >"$work/rows"
    [ "$(cat "$work/rows")" = "$want" ] || fail "the table reads:
$(cat "$work/table")"
}

case "$case_name" in
shared-log) case_shared_log ;;
*) fail "no such case" ;;
esac
echo "ok: $case_name"
