#!/usr/bin/env bash
# The built program in a real X server (Xvfb), driven with xdotool the way a participant
# drives it, with the log's bytes read afterwards.
#
#   e2e.sh PROGRAM CASE [SCREENSHOT-FOLDER [HOLD-LOG]]
set -euo pipefail

program=$1
case_name=$2
shots=${3:-}
holder=${4:-}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

case_participant() {
    start_x
    start_program
    wait_for "both windows exist" both_exist
    wait_for "the entry window is shown" is_mapped "$entry"
    wait_for "the first tick hides the quiz window" not_mapped "$quiz"

    # Enter right after start presses OK, which has the focus: empty fields are refused.
    xdotool key Return
    sleep 0.3
    [ ! -e "$log" ] || fail "an empty registration wrote the log"
    expect_state hidden mapped "after an empty registration"
    screenshot empty-fields

    register_pasted "Петров-Водкин" "Анна Мария"
    wait_for "the quiz window is shown" is_mapped "$quiz"
    expect_state mapped hidden "after registration"
    expect_log '\r\nПетров-Водкин Анна Мария ' "after registration"

    answer_q1 0 # right
    xdotool key Down # the next answer: wrong, the question is withdrawn
    tab 3
    answer_q3 1 # right
    screenshot answered
    finish
    finish
    expect_log '\r\nПетров-Водкин Анна Мария 22' "after two finishes"

    menu_exit
    expect_exit 0
    expect_log '\r\nПетров-Водкин Анна Мария 22' "after exit"
}

case_unwritable_log() {
    mkdir "$log" # a folder where the log should be
    start_x
    start_program
    wait_for "the entry window is shown" is_mapped "$entry"
    wait_for "the first tick hides the quiz window" not_mapped "$quiz"
    register "Ivanov" "Ivan"
    wait_for "the error box is shown" is_mapped "ulmarika"
    screenshot error-box
    expect_state hidden mapped "with the error box up"
    xdotool key Return
    wait_for "the error box is closed" not_mapped "ulmarika"
    expect_state hidden mapped "after the error box"

    # Ready for another try, which repeats the whole registration.
    rmdir "$log"
    xdotool key Return
    wait_for "the quiz window is shown" is_mapped "$quiz"
    expect_log '\r\nIvanov Ivan ' "after the second try"
}

# Another copy holds the log: the registration is refused with the sharing violation and goes
# through once the other copy is done.
case_locked_log() {
    [ -n "$holder" ] || fail "no lock holder given"
    printf '\r\nSidorova Olga 7' >"$log"
    start_x
    start_program
    wait_for "the entry window is shown" is_mapped "$entry"
    wait_for "the first tick hides the quiz window" not_mapped "$quiz"
    # Started last, so that no other process shares the pipe that tells it to let go.
    mkfifo "$work/release"
    ULMARIKA_DRIVE_C="$drive" "$holder" 'c:\result.log' <"$work/release" >"$work/holder.out" &
    started+=($!)
    exec 4>"$work/release"
    wait_for "the other copy holds the log" grep -q holding "$work/holder.out"
    register "Ivanov" "Ivan"
    wait_for "the error box is shown" is_mapped "ulmarika"
    screenshot sharing-violation
    expect_log '\r\nSidorova Olga 7' "while the other copy holds the log"
    xdotool key Return
    wait_for "the error box is closed" not_mapped "ulmarika"
    expect_state hidden mapped "after the error box"
    exec 4>&- # the other copy closes the log
    sleep 0.2
    xdotool key Return
    wait_for "the quiz window is shown" is_mapped "$quiz"
    expect_log '\r\nSidorova Olga 7\r\nIvanov Ivan ' "after the later try"
}

# With a window manager: frames, and closing windows from their caption bars.
case_window_manager() {
    start_desktop
    register "Petrov" "Ivan"
    wait_for "the quiz window is shown" is_mapped "$quiz"
    within 20 "the quiz window's outer rectangle is 194,156 979x520" \
        outer_at "$(mapped "$quiz")" "194,156 979x520"
    screenshot framed
    wmctrl -c "$quiz"
    expect_exit 0
}

case_close_entry() {
    start_desktop
    wmctrl -c "$entry"
    expect_exit 0
    [ ! -e "$log" ] || fail "closing the entry window wrote the log"
}

case "$case_name" in
participant) case_participant ;;
unwritable-log) case_unwritable_log ;;
locked-log) case_locked_log ;;
window-manager) case_window_manager ;;
close-entry) case_close_entry ;;
*) fail "no such case" ;;
esac
echo "ok: $case_name"
