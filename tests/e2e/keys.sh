#!/usr/bin/env bash
# The participant's keys in the built program under Xvfb, with a window manager (openbox) or
# with none, as a lab's kiosk runs it: no key finishes the test unasked, Enter presses the
# focused button, and the quiz window takes the keys back when a dialog of its own closes.
#
#   keys.sh PROGRAM CASE [SCREENSHOT-FOLDER]     (CASE ends in -openbox or -plain)
set -euo pipefail

program=$1
case_name=$2
shots=${3:-}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

head='\r\nPetrov Ivan '
about="О программе"

begin() {
    start_x
    case "$case_name" in
    *-openbox) start_window_manager ;;
    *-plain) ;;
    *) fail "no such case" ;;
    esac
    registered
}

# The program started anew, up to the quiz window after a registration.
registered() {
    start_program
    wait_for "the entry window is shown" is_mapped "$entry"
    wait_for "the first tick hides the quiz window" not_mapped "$quiz"
    wait_for "the entry window has the keys" has_keys "$entry"
    register "Petrov" "Ivan"
    wait_for "the quiz window is shown" is_mapped "$quiz"
    wait_for "the quiz window has the keys" has_keys "$quiz"
    expect_log "$head" "after registration"
}

# The window with this title has the X input focus.
has_keys() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(mapped "$1")" ]; }

# Space, Enter and the keypad's Enter where the focus is finish nothing. A finish is written
# while its key is handled, which a loaded machine may come to late; the case's last check of
# the whole log catches one that comes later than the short look here.
expect_unfinished() {
    xdotool key space Return KP_Enter
    sleep 0.2
    expect_log "$1" "$2"
}

# Question K withdrawn by keys alone from the tab row: Tab to its first answer, Space checks
# it; right, Down checks the next answer. Either way the question is withdrawn, the tab row
# has the focus, and the count has grown by one when the first answer was right.
right_first=(- 1 1 0 0 1 0 0 1 1 0) # question K's first answer is right
withdraw() {
    tab "$1"
    xdotool key Tab space Down
    count=$((count + right_first[$1]))
}

# Page K's first answer takes the focus: its tab clicked, then Tab.
focus_first_answer() {
    tab "$1"
    xdotool key Tab
}

# Each page K withdrawn in turn and reached from the page beside it, as WAY reaches it, with
# the focus on that page's first answer (the arrows: on the tab row); Space, Enter and the
# keypad's Enter there finish nothing. Then Tab reaches the finish button from the tab row (past
# the withdrawn question), and Space finishes: the keys were on the tab row.
#
# The page before or after must still be open: the pages are withdrawn from the last down
# (Ctrl+Shift+Tab: from the first up). Ctrl+Tab goes round from the last page to the first, and
# Ctrl+Shift+Tab from the first to the last, which then needs a run of its own with the page
# beside it still open; a click on the first tab comes from the finish button, the others all
# withdrawn.
withdrawn_pages() {
    local way=$1 order=$2 k from
    count=0
    for k in $order; do
        withdraw "$k"
        case "$way" in
        ctrl-shift-tab) from=$((k % 10 + 1)) ;;
        arrows) from=$((k == 1 ? 2 : k - 1)) ;; # the arrows stop at either end
        *) from=$(((k + 8) % 10 + 1)) ;;
        esac
        case "$way" in
        ctrl-tab)
            focus_first_answer "$from"
            xdotool key ctrl+Tab
            ;;
        ctrl-shift-tab)
            focus_first_answer "$from"
            xdotool key ctrl+shift+Tab
            ;;
        tab-click)
            if [ "$k" = 1 ]; then
                xdotool key Tab # past the withdrawn page's question, onto the finish button
            else
                focus_first_answer "$from"
            fi
            tab "$k"
            ;;
        arrows)
            tab "$from"
            if [ "$k" = 1 ]; then xdotool key Left; else xdotool key Right; fi
            ;;
        esac
        expect_unfinished "$head" "on withdrawn page $k, reached by $way"
    done
    screenshot "$way"
    xdotool key Tab space
    expect_log "$head$count" "after Tab and Space from the tab row"
}

# A new start of the program on an empty drive C.
again() {
    stop_program
    rm -f "$log"
    registered
}

all_pages_withdrawn() {
    local way=$1
    case "$way" in
    ctrl-tab)
        withdrawn_pages "$way" "10 9 8 7 6 5 4 3 2"
        again
        withdrawn_pages "$way" "1"
        ;;
    ctrl-shift-tab)
        withdrawn_pages "$way" "1 2 3 4 5 6 7 8 9"
        again
        withdrawn_pages "$way" "10"
        ;;
    *) withdrawn_pages "$way" "10 9 8 7 6 5 4 3 2 1" ;;
    esac
}

# Enter and the keypad's Enter press the focused finish button; on the tab row and on an
# answer they press nothing.
enter_finishes() {
    xdotool key Return KP_Enter # on the tab row
    xdotool key Tab Return      # on question 1's first answer
    xdotool key Tab Return      # on the finish button
    expect_log "${head}0" "after Enter on the finish button"
    xdotool key KP_Enter
    expect_log "${head}00" "after the keypad's Enter on the finish button"
    xdotool key shift+Tab shift+Tab Return # back on the tab row
    expect_unfinished "${head}00" "after Enter on the tab row"
}

open_about() {
    menu_about
    wait_for "the About window has the keys" has_keys "$about"
}
open_instructions() {
    menu_instructions
    wait_for "the instructions have the keys" has_keys "Information"
}

# About and the instructions closed every way the desktop has; each time the quiz window
# takes the keys back, with the focus on the finish button where it was, so Space finishes.
keys_back() {
    local finishes=0 way
    xdotool key Tab Tab # question 1's first answer, then the finish button
    local ways="about:Return about:space about:click instructions:Return instructions:Escape instructions:space instructions:click"
    case "$case_name" in *-openbox) ways="$ways about:close instructions:close" ;; esac
    for way in $ways; do
        local dialog=${way%%:*} how=${way#*:} title
        if [ "$dialog" = about ]; then
            open_about
            title=$about
        else
            open_instructions
            title=Information
        fi
        case "$how" in
        click) if [ "$dialog" = about ]; then click_in "$about" 148 192; else
            local id x y w h
            id=$(mapped "$title")
            read -r x y w h < <(client_of "$id")
            # the box's one button, at its bottom right
            xdotool mousemove --window "$id" $((w - 51)) $((h - 24)) click 1
        fi ;;
        close) wmctrl -i -c "$(mapped "$title")" ;;
        *) xdotool key "$how" ;;
        esac
        wait_for "$way: the $dialog window is closed" not_mapped "$title"
        wait_for "$way: the quiz window has the keys back" has_keys "$quiz"
        xdotool key space
        finishes=$((finishes + 1))
        expect_log "$head$(printf '0%.0s' $(seq $finishes))" "Space after $way"
    done
}

# About stays open while the participant clicks the quiz window's tabs, which takes the keys;
# About's OK then gives them back to the quiz window, whose state the window system and Qt
# may see differently for a moment at that click. ROUNDS times (ULMARIKA_ROUNDS, 10 unless
# told), a different tab each time.
about_after_click() {
    local round
    for round in $(seq "${ULMARIKA_ROUNDS:-10}"); do
        open_about
        tab $((round % 9 + 2))
        wait_for "round $round: the quiz window has the keys after the tab's click" has_keys "$quiz"
        is_mapped "$about" || fail "round $round: the click on the quiz window closed About"
        click_in "$about" 148 192 # OK
        wait_for "round $round: the About window is closed" not_mapped "$about"
        wait_for "round $round: the quiz window has the keys back" has_keys "$quiz"
    done
}

begin
case "$case_name" in
withdrawn-*-openbox | withdrawn-*-plain)
    way=${case_name#withdrawn-}
    all_pages_withdrawn "${way%-*}"
    ;;
enter-finishes-*) enter_finishes ;;
keys-back-*) keys_back ;;
about-after-click-*) about_after_click ;;
*) fail "no such case" ;;
esac
echo "ok: $case_name"
