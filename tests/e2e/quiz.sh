#!/usr/bin/env bash
# The quiz window under a window manager, driven with the keyboard and the mouse as a
# participant drives it: what the keys and clicks do to the log's bytes.
#
#   quiz.sh PROGRAM CASE [SCREENSHOT-FOLDER]
set -euo pipefail

program=$1
case_name=$2
shots=${3:-}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

head='\r\nPetrov Ivan '

begin() {
    start_desktop
    register "Petrov" "Ivan"
    wait_for "the quiz window is shown" is_mapped "$quiz"
    wait_for "the quiz window is active" active_is "$quiz"
    expect_log "$head" "after registration"
}

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(mapped "$1")" ]; }

# Space and Enter, where the focus now is, must not finish the test.
keys_finish_nothing() {
    xdotool key space
    xdotool key Return
    sleep 0.3
    expect_log "$head" "$1"
}

# The pixel at x, y of the window's client area, as "r,g,b".
pixel() {
    import -window "$(mapped "$quiz")" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}

begin
case "$case_name" in
withdrawn-by-click)
    answer_q1 1 # wrong: the question is withdrawn with the focus in it
    keys_finish_nothing "after Space and Enter on a withdrawn question"
    xdotool key Right ctrl+Tab # page 2, then page 3
    answer_q3 1                # right
    finish
    expect_log "${head}1" "after the finish"
    ;;
withdrawn-by-arrow)
    answer_q1 0      # right
    xdotool key Down # the next answer: wrong, withdrawn
    keys_finish_nothing "after Space and Enter on a question withdrawn by an arrow key"
    xdotool key Right
    screenshot page-2
    answer_q2 0 # right
    finish
    expect_log "${head}2" "after the finish"
    ;;
tenth-tab)
    screenshot tab-row
    tab 10
    answer_q10 2 # right
    finish
    expect_log "${head}1" "after answering question 10"
    ;;
tab-click-focus)
    answer_q1 0      # right
    xdotool key Tab  # onto the finish button
    tab 2            # the tab row takes the focus
    xdotool key Right # page 3
    answer_q3 1      # right
    finish
    expect_log "${head}2" "after the finish"
    ;;
answer-row)
    click_in "$quiz" 420 204 # right of "админ", in its row: right
    click_in "$quiz" 420 220 # below it, still in its row: already checked, nothing
    tab 3
    click_in "$quiz" 500 344 # right of answer 2's text: wrong, withdrawn
    finish
    expect_log "${head}1" "after the finish"
    ;;
press-released-elsewhere)
    id=$(mapped "$quiz")
    xdotool mousemove --window "$id" 89 282 mousedown 1 # on answer 1 (wrong)
    xdotool mousemove --window "$id" 800 470 mouseup 1  # released off the answers
    sleep 0.2
    # Nothing checked: Tab goes finish button, tab row, then the question's first answer, not
    # the pressed one. Space there checks it: right.
    xdotool key Tab Tab Tab
    xdotool key space
    sleep 0.3
    expect_log "$head" "after Space where the third Tab stopped"
    finish
    expect_log "${head}1" "after the finish"
    ;;
keys-only)
    # The tab row has the focus after the hand-over. Question 1: Tab to its first answer, Space
    # checks it (right).
    xdotool key Tab space
    # Question 2: back to the tab row, the next page, Down onto the second answer and Space
    # (wrong): the focus goes back to the tab row, so Tab reaches the finish button.
    xdotool key shift+Tab Right Tab Down space
    xdotool key Tab space
    expect_log "${head}1" "after the first finish"
    # Question 3: its second answer is right.
    xdotool key shift+Tab Right Tab Down space Tab space
    expect_log "${head}12" "after the second finish"
    ;;
menu-colour)
    sky="166,202,240"
    [ "$(pixel 500 40)" = "$sky" ] || fail "the client area is $(pixel 500 40), not sky blue"
    bar=$(pixel 500 8)
    [ -n "$bar" ] && [ "$bar" != "$sky" ] || fail "the menu bar is drawn in the client's sky blue"
    ;;
*) fail "no such case" ;;
esac
echo "ok: $case_name"
