# What every end-to-end script shares: a scratch drive C, a real X server, a window manager,
# the program started with its output kept, bounded waits, and the participant's actions.
# Sourced after the script has set program, case_name and shots.
#
# Every wait is bounded; on failure the screen is saved and every process started here is
# killed by its own id.

work=$(mktemp -d)
drive="$work/c"
log="$drive/result.log"
mkdir -p "$drive"
started=()
app=
wm= # the window manager or compositor, once started

# Only a process that is still this script's own is killed: one that has ended gave up its id,
# which the system soon hands to a new process, perhaps another test's (ids wrap at 32768 here,
# and a test run makes thousands of processes).
ours() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; }

cleanup() {
    local pid
    for pid in "${started[@]}"; do
        # a window manager held by a case is let go on, or it would never take the signal
        kill -CONT "$pid" 2>/dev/null || true
        ! ours "$pid" || kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

screenshot() {
    [ -n "$shots" ] && [ -n "${DISPLAY:-}" ] || return 0
    mkdir -p "$shots"
    import -window root "$shots/e2e-$case_name-$1.png" 2>/dev/null || true
}

fail() {
    echo "FAIL ($case_name): $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "--- the program's output:" >&2
        tail -n 60 "$work/program.log" >&2
    fi
    if [ -s "$work/xvfb.log" ]; then
        echo "--- the X server's output:" >&2
        tail -n 20 "$work/xvfb.log" >&2
    fi
    screenshot failure
    exit 1
}

# succeeds_within SECONDS COMMAND...: true as soon as the command succeeds, false once SECONDS
# have passed; what the command printed on its last try is kept for a failure's message.
succeeds_within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >"$work/within" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# within SECONDS WHAT COMMAND...: waits, bounded in seconds, until the command succeeds. A
# loaded machine frames and maps windows slowly. On a timeout, what the command printed on its
# last try goes into the message.
within() {
    local seconds=$1 what=$2 seen="$work/within"
    shift 2
    succeeds_within "$seconds" "$@" ||
        fail "timed out after ${seconds}s waiting until $what$([ -s "$seen" ] && echo " (last seen: $(cat "$seen"))")"
}

# waits for a command to succeed: it returns as soon as it does, so the bound is generous, for
# a loaded machine
wait_for() { within 30 "$@"; }

# start_x [WIDTHxHEIGHT]: 1280x1024 unless told
start_x() {
    local fifo="$work/display"
    mkfifo "$fifo"
    # -noreset: the server keeps its state when its last client goes, as a desktop's does,
    # and a client that connects then is never caught in a reset.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$fifo" \
        2>"$work/xvfb.log" &
    started+=($!)
    local number
    read -r -t 30 number <"$fifo" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$number"
    wait_for "the X server on $DISPLAY takes clients" xdpyinfo
}

start_window_manager() {
    openbox >"$work/openbox.log" 2>&1 &
    wm=$!
    started+=("$wm")
    wait_for "the window manager runs" wmctrl -m
    wm_manages
}

# Returns once the window manager frames a window mapped now. openbox says that it runs
# (wmctrl -m) a moment before it takes on new windows: a window mapped in between is never
# managed and stays unmapped for good (the first probe, 4 of 34 starts under load). So a probe
# window is mapped, and mapped anew while none is framed; weston is asked the same way.
wm_manages() {
    local deadline=$((SECONDS + 60)) probe framed
    while :; do
        xev -name ulmarika-wm-probe >/dev/null 2>&1 &
        probe=$!
        started+=("$probe")
        framed=no
        succeeds_within 3 in_frame ulmarika-wm-probe && framed=yes
        kill "$probe"
        wait "$probe" 2>/dev/null || true
        [ "$framed" = no ] || return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the window manager framed no new window in 60s"
    done
}
# The mapped window with this title is a frame's child, not the root window's.
in_frame() {
    local id
    id=$(mapped "$1")
    [ -n "$id" ] && xwininfo -children -id "$id" | grep "Parent window id:" | grep -vq "(the root window)"
}

# start_program [ARGUMENT...]: the program, given these arguments
start_program() {
    # A sanitized build: LeakSanitizer's stop-the-world at exit can crash on a GUI process
    # whose helper threads are still winding down; the window tests check for leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        ULMARIKA_DRIVE_C="$drive" "$program" "$@" >"$work/program.log" 2>&1 &
    app=$!
    started+=("$app")
}

# Ends the program and forgets its id, so that the clean-up kills no later process given it.
stop_program() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    local pid kept=()
    for pid in "${started[@]}"; do
        [ "$pid" = "$app" ] || kept+=("$pid")
    done
    started=("${kept[@]}")
}

# the id of a window with exactly this title: any, or only a mapped one
window() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }
mapped() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
both_exist() { [ -n "$(window "$quiz")" ] && [ -n "$(window "$entry")" ]; }
is_mapped() { [ -n "$(mapped "$1")" ]; }
not_mapped() { [ -z "$(mapped "$1")" ]; }

quiz="Ульмарика"
entry="Введите данные"
about="О программе"

expect_state() {
    local quiz_state=$1 entry_state=$2 why=$3
    if [ "$quiz_state" = mapped ]; then is_mapped "$quiz" || fail "$why: the quiz window is not shown"; fi
    if [ "$quiz_state" = hidden ]; then not_mapped "$quiz" || fail "$why: the quiz window is shown"; fi
    if [ "$entry_state" = mapped ]; then is_mapped "$entry" || fail "$why: the entry window is not shown"; fi
    if [ "$entry_state" = hidden ]; then not_mapped "$entry" || fail "$why: the entry window is shown"; fi
}

# The log holds the bytes of this file; if not, what it holds is printed.
log_holds() {
    cmp -s "$1" "$log" && return 0
    if [ -f "$log" ]; then xxd "$log"; else echo "no log"; fi
    return 1
}

# the log must hold exactly these bytes, given as UTF-8 text with \r\n escapes. The program
# writes while it handles the click or key before, which a loaded machine may take a moment
# to get to.
expect_log() {
    local expected="$work/expected"
    printf "$1" | iconv -f UTF-8 -t CP1251 >"$expected"
    wait_for "$2: the log holds $(xxd "$expected")" log_holds "$expected"
}

ended() { ! kill -0 "$app" 2>/dev/null; }

expect_exit() {
    local want=$1 code=0
    wait_for "the program ends" ended
    wait "$app" || code=$?
    [ "$code" = "$want" ] || fail "exit code $code, expected $want"
}

# The quiz window's client area starts below the menu bar; a page's below the tab row.
# Positions of what the participant clicks, relative to the window itself, so that a window
# manager's frame around it moves none of them:
click_in() {
    local id
    id=$(mapped "$1")
    xdotool mousemove --window "$id" "$2" "$3" click 1
    sleep 0.1
}
# Answer N's radio mark; each group's rows share its height.
answer_q1() { click_in "$quiz" 89 $((204 + 78 * $1)); }
answer_q2() { click_in "$quiz" 97 $((232 + 54 * $1)); }
answer_q3() { click_in "$quiz" 90 $((220 + 62 * $1)); }
answer_q10() { click_in "$quiz" 57 $((190 + 64 * $1)); }
# The middle of the tab of question N: tabs of 57 px from the row's left end.
tab() { click_in "$quiz" $((53 + 57 * ($1 - 1))) 83; }
finish() { click_in "$quiz" 68 462; }
menu_exit() {
    click_in "$quiz" 24 8
    click_in "$quiz" 54 28
}
# The Help menu's two commands: "О программе" and "Инструкция".
menu_about() {
    click_in "$quiz" 70 8
    click_in "$quiz" 90 28
}
menu_instructions() {
    click_in "$quiz" 70 8
    click_in "$quiz" 90 48
}

# Typed: Latin letters, which the keyboard map has.
register() {
    xdotool key Tab
    xdotool type --delay 20 "$1"
    xdotool key Tab
    xdotool type --delay 20 "$2"
    xdotool key Tab Return
}

# Pasted: xdotool types a character missing from the keyboard map by remapping a key for it,
# and the program may read the key before the new map, so Cyrillic goes in by the clipboard.
paste_text() {
    printf %s "$1" | xclip -quiet -selection clipboard -t UTF8_STRING -i 2>/dev/null &
    local owner=$!
    started+=("$owner")
    sleep 0.15
    xdotool key ctrl+v
    sleep 0.1
    ! ours "$owner" || kill "$owner" 2>/dev/null || true
}

register_pasted() {
    xdotool key Tab
    paste_text "$1"
    xdotool key Tab
    paste_text "$2"
    xdotool key Tab Return
}

# The client area of a window by id, on the screen, as "X Y WIDTH HEIGHT".
client_of() {
    xwininfo -id "$1" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
             /Width/ {w=$NF} /Height/ {h=$NF} END {print x, y, w, h}'
}

# The outer rectangle of a window by id, frame included, as "left,top WIDTHxHEIGHT".
outer_of() {
    local extents left right top bottom x y width height
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    [ -n "$extents" ] || return 1
    IFS=, read -r left right top bottom <<<"$extents"
    read -r x y width height < <(client_of "$1")
    echo "$((x - left)),$((y - top)) $((width + left + right))x$((height + top + bottom))"
}
framed() { outer_of "$(mapped "$1")"; }

# The window with this id has this outer rectangle; the one it has is printed, for a wait's
# failure.
outer_at() {
    local outer
    outer=$(outer_of "$1") || return 1
    echo "$outer"
    [ "$outer" = "$2" ]
}

# The program under a window manager, up to the entry window alone on the screen.
start_desktop() {
    start_x "$@"
    start_window_manager
    start_program
    wait_for "the entry window is framed" framed "$entry"
    wait_for "the first tick hides the quiz window" not_mapped "$quiz"
}

open_about() {
    menu_about
    wait_for "the About window is framed" framed "$about"
}

# The program's windows a task bar lists: managed, of the normal type, not transient for
# another window and not skipping the task bar.
listed() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ,); do
        xprop -id "$id" _NET_WM_PID | grep -q "= $app\$" || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_NORMAL" || continue
        xprop -id "$id" WM_TRANSIENT_FOR | grep -q "not found" || continue
        xprop -id "$id" _NET_WM_STATE | grep -q SKIP_TASKBAR && continue
        echo "$id"
    done
}

expect_listed() {
    local title=$1 why=$2 ids
    ids=$(listed)
    [ "$(echo "$ids" | grep -c .)" = 1 ] ||
        fail "$why: the task bar lists $(echo "$ids" | grep -c .) windows: $ids"
    xprop -id "$ids" WM_NAME | grep -q "= \"$title\"" ||
        fail "$why: the task bar lists $(xprop -id "$ids" WM_NAME)"
}
