#!/usr/bin/env bash
# The built program on a desktop as a participant meets it: a window manager (openbox) that
# frames, places, minimises and lists windows, or a Wayland compositor (weston) with Xwayland.
#
#   desktop.sh PROGRAM CASE [SCREENSHOT-FOLDER [KEY-SENDER]]
set -euo pipefail

program=$1
case_name=$2
shots=${3:-}
send_keys=${4:-}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

desktop_entry="$here/../../packaging/io.github.ulmarika.Ulmarika.desktop"
icon_file="$here/../../assets/ulmarika.ico"

# Watches a window for a while: it must keep this outer rectangle the whole time.
stays_at() {
    local id=$1 want=$2 seconds=$3 why=$4 now
    local deadline=$((SECONDS + seconds))
    while [ "$SECONDS" -lt "$deadline" ]; do
        now=$(outer_of "$id" || echo unframed)
        [ "$now" = "$want" ] || fail "$why: the window went from $want to $now"
        sleep 0.1
    done
}

# Openbox animates a restore from minimised: the frame passes other places on its way back.
settles_at() {
    wait_for "$3: the window is back at $2" outer_at "$1" "$2"
}

# Drags a window by its caption bar, as a participant moves it; the new place is in $moved.
drag_by() {
    local id=$1 dx=$2 dy=$3 before x y
    before=$(outer_of "$id")
    read -r x y _ < <(client_of "$id")
    local grab_x=$((x + 40)) grab_y=$((y - 8)) step
    xdotool mousemove "$grab_x" "$grab_y" mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove $((grab_x + dx * step / 4)) $((grab_y + dy * step / 4))
        sleep 0.05
    done
    xdotool mouseup 1
    wait_for "the dragged window moves from $before" moved_from "$id" "$before"
    wait_for "the dragged window comes to rest" at_rest "$id"
    moved=$(outer_of "$id")
}
moved_from() { [ "$(outer_of "$1")" != "$2" ]; }
at_rest() {
    local first
    first=$(outer_of "$1")
    sleep 0.3
    [ "$(outer_of "$1")" = "$first" ]
}

# Minimised by the window manager, then restored from it.
minimise_and_restore() {
    local id=$1
    xdotool windowminimize "$id"
    wait_for "the window is minimised" window_hidden "$id"
    wmctrl -i -a "$id"
    wait_for "the window is restored" window_shown "$id"
}
window_shown() { xwininfo -id "$1" | grep -q "Map State: IsViewable"; }
window_hidden() { ! window_shown "$1"; }

on_screen() {
    local id=$1 width height outer left top w h
    read -r width height < <(xdpyinfo | awk '/dimensions:/ {sub("x", " ", $2); print $2}')
    outer=$(outer_of "$id") || fail "window $id has no frame"
    left=${outer%%,*}
    top=${outer#*,} && top=${top%% *}
    w=${outer##* } && h=${w#*x} && w=${w%x*}
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + w)) -le "$width" ] &&
        [ $((top + h)) -le "$height" ] ||
        fail "$(xprop -id "$id" WM_NAME | sed 's/.*= //') at $outer is not wholly on the ${width}x$height screen"
}

registered() {
    register "Petrov" "Ivan"
    wait_for "the quiz window is framed" framed "$quiz"
}

open_instructions() {
    menu_instructions
    wait_for "the instructions are framed" framed "Information"
}

# The icon a task bar shows for a window: 32 x 32, pixel for pixel the program's icon file.
shows_program_icon() {
    xprop -id "$1" -notype 32c _NET_WM_ICON | /usr/bin/python3 -c '
import subprocess, sys
shown = [int(v) for v in sys.stdin.read().partition("=")[2].replace(",", " ").split()]
rgba = subprocess.run(["convert", sys.argv[1], "-depth", "8", "rgba:-"],
                      capture_output=True, check=True).stdout
icon = [a << 24 | r << 16 | g << 8 | b for r, g, b, a in zip(*[iter(rgba)] * 4)]
sys.exit(0 if shown == [32, 32] + icon else 1)' "$icon_file"
}

# Moved right after it shows, it stays; minimised and restored, it keeps the moved place.
case_quiz_place() {
    start_desktop
    registered
    local id
    id=$(mapped "$quiz")
    wait_for "the quiz window is at its place" outer_at "$id" "194,156 979x520"
    drag_by "$id" 120 70
    stays_at "$id" "$moved" 3 "after a move right after showing"
    screenshot moved
    minimise_and_restore "$id"
    settles_at "$id" "$moved" "after a minimise and restore"
    stays_at "$id" "$moved" 3 "after a minimise and restore"
}

# Centred by its frame the first time; then it keeps where the participant puts it.
case_about_place() {
    start_desktop
    registered
    open_about
    local id outer size width height
    id=$(mapped "$about")
    outer=$(outer_of "$id")
    size=${outer#* }
    width=${size%x*} height=${size#*x}
    local centred="$(((1280 - width) / 2)),$(((1024 - height) / 2)) $size"
    wait_for "the About window is centred at $centred" outer_at "$id" "$centred"
    screenshot about-centred
    drag_by "$id" -150 -90
    stays_at "$id" "$moved" 3 "after a move right after showing"
    # The About window goes and comes back with the quiz window it belongs to.
    local quiz_id
    quiz_id=$(mapped "$quiz")
    xdotool windowminimize "$quiz_id"
    wait_for "the About window is minimised with the quiz window" window_hidden "$id"
    wmctrl -i -a "$quiz_id"
    wait_for "the About window is restored" window_shown "$id"
    settles_at "$id" "$moved" "after a minimise and restore"
    stays_at "$id" "$moved" 3 "after a minimise and restore"
    click_in "$about" 148 192 # OK
    wait_for "the About window is closed" not_mapped "$about"
    open_about
    # shown again, as a new X window at the place it was closed
    stays_at "$(mapped "$about")" "$moved" 2 "shown again"
}

# Closed and shown again, time after time, the About window comes back where it was closed,
# also when moved in between. Its frame read at the close, once the window manager had taken
# it away, let the window creep down by the frame's height.
case_about_again() {
    start_desktop
    registered
    open_about
    local round id closed
    for round in $(seq 24); do
        id=$(mapped "$about")
        [ $((round % 4)) != 0 ] || drag_by "$id" 30 20
        closed=$(outer_of "$id")
        click_in "$about" 148 192 # OK
        wait_for "round $round: the About window is closed" not_mapped "$about"
        open_about
        [ "$(framed "$about")" = "$closed" ] ||
            fail "round $round: closed at $closed, shown again at $(framed "$about")"
    done
}

# A 1024 x 768 screen: every window wholly on it, the quiz window moved left just enough.
case_small_screen() {
    start_desktop 1024x768
    on_screen "$(mapped "$entry")"
    registered
    wait_for "the quiz window fits the screen" outer_at "$(mapped "$quiz")" "45,156 979x520"
    screenshot quiz-1024x768
    open_about
    on_screen "$(mapped "$about")"
    xdotool key Return
    wait_for "the About window is closed" not_mapped "$about"
    open_instructions
    on_screen "$(mapped "Information")"
    xdotool key Return
}

# One task-bar entry in every state, message boxes and the About window not listed.
case_taskbar() {
    mkdir "$log" # a folder where the log should be: the registration shows an error box
    start_desktop
    local id class
    id=$(mapped "$entry")
    expect_listed "$entry" "in the entry state"
    xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q "_NET_WM_ACTION_CLOSE" ||
        fail "the entry window cannot be closed"
    ! xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -Eq "ACTION_(RESIZE|MAXIMIZE)" ||
        fail "the entry window can be resized: $(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)"
    class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
    xprop -id "$id" WM_CLASS | grep -q ", \"$class\"\$" ||
        fail "the desktop entry's class $class is not the window's $(xprop -id "$id" WM_CLASS)"
    shows_program_icon "$id" ||
        fail "the task bar's icon is not the program's: $(xprop -id "$id" _NET_WM_ICON | head -c 300)"

    register "Ivanov" "Ivan"
    wait_for "the error box is shown" is_mapped "ulmarika"
    expect_listed "$entry" "with the error box up"
    xdotool key Return
    wait_for "the error box is closed" not_mapped "ulmarika"
    rmdir "$log"
    xdotool key Return
    wait_for "the quiz window is framed" framed "$quiz"
    expect_listed "$quiz" "in the test state"
    open_about
    expect_listed "$quiz" "with the About window up"
    xdotool key Return
    open_instructions
    expect_listed "$quiz" "with the instructions up"
    xdotool key Return
    wait_for "the instructions are closed" not_mapped "Information"
    expect_listed "$quiz" "after the instructions"
}

# Closed from the task bar in the entry state: the program ends and writes nothing.
case_taskbar_close() {
    start_desktop
    local id
    id=$(listed)
    [ -n "$id" ] || fail "the task bar lists no window in the entry state"
    wmctrl -i -c "$id" # a _NET_CLOSE_WINDOW request, as a task bar sends it
    expect_exit 0
    [ ! -e "$log" ] || fail "closing the entry window wrote the log"
}

# weston's headless compositor with Xwayland, whose X11 window manager frames the windows;
# DISPLAY is Xwayland's. start_in_wayland starts the program in the session it makes.
start_weston() {
    runtime="$work/runtime" socket="ulmarika-$$-$RANDOM"
    mkdir -m 700 "$runtime"
    # Xwayland listens in the X servers' socket folder, which the first X server to start makes
    mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || [ -d /tmp/.X11-unix ]
    XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --xwayland \
        --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
    wm=$!
    started+=("$wm")
    wait_for "weston's Xwayland listens" grep -q "xserver listening on display" "$work/weston.log"
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
    export DISPLAY
    wait_for "weston's window manager runs" wmctrl -m
    wm_manages
    # the session as a Wayland desktop describes it; the user chose no window system
    unset QT_QPA_PLATFORM
}
start_in_wayland() {
    XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$socket" start_program
}

# A Wayland session with Xwayland: the windows are X11 windows there, placed as laid out.
case_wayland() {
    start_weston
    start_in_wayland
    wait_for "the entry window is an X11 window on Xwayland" is_mapped "$entry"
    # A headless weston has no seat: Xwayland gives no window the input focus and XTEST keys
    # go nowhere, and xdotool's own sending to a window asks for the focused window first and
    # fails on it. The keys go to the entry window itself.
    [ -n "$send_keys" ] || fail "no key sender given"
    "$send_keys" "$(mapped "$entry")" $'\tPetrov\tIvan\t\n' || fail "the keys did not reach the entry window"
    wait_for "the quiz window is shown" is_mapped "$quiz"
    expect_log '\r\nPetrov Ivan ' "after registration"
    screenshot wayland
}

# Since line FROM of the root window's events, the program has hidden the window with this
# title: Qt tells the window manager so with a synthetic UnmapNotify (ICCCM 4.1.4).
hidden_since() {
    local id
    id=$(window "$2")
    [ -n "$id" ] &&
        tail -n +"$(($1 + 1))" "$work/root-events" | grep -A1 "^UnmapNotify event, .*synthetic YES" |
        grep -q "window $(printf 0x%x "$id"),"
}

# A root window property set, seen among the recorded events once xev has asked for them.
marked() {
    xprop -root -format _ULMARIKA_MARK 8s -set _ULMARIKA_MARK recording
    grep -q _ULMARIKA_MARK "$work/root-events"
}

# held_start START WHAT: starts the program with START while the window manager is held, until
# the first tick has hidden the quiz window, so the hide comes before the window manager has
# handled the quiz window's map request.
held_start() {
    local from
    from=$(wc -l <"$work/root-events")
    kill -STOP "$wm"
    "$1"
    wait_for "$2: the first tick hides the quiz window" hidden_since "$from" "$quiz"
    kill -CONT "$wm"
}

# first_tick_starts START HAND-OVER: the first tick leaves the entry window alone on the screen,
# start after start, every other start a held one (weston's window manager maps the quiz window
# then all the same), the others as they come; then HAND-OVER brings the quiz window back.
first_tick_starts() {
    local round
    xev -root -event substructure -event property >"$work/root-events" 2>&1 &
    started+=($!)
    wait_for "xev records the root window's events" marked
    for round in $(seq 24); do
        if [ $((round % 2)) = 1 ]; then
            held_start "$1" "start $round"
        else
            "$1"
        fi
        wait_for "start $round: the entry window is shown" is_mapped "$entry"
        wait_for "start $round: the quiz window goes from the screen" not_mapped "$quiz"
        "$2" "start $round"
        stop_program
    done
}

# On a 1024 x 768 screen, where the quiz window is moved to fit as it is shown: hidden by the
# first tick before its place was reported, it came back off by its frame.
case_first_tick_openbox() {
    start_x 1024x768
    start_window_manager
    first_tick_starts start_program hand_over_in_place
}
hand_over_in_place() {
    register "Petrov" "Ivan"
    wait_for "$1: the quiz window is framed" framed "$quiz"
    wait_for "$1: the quiz window is at its place" outer_at "$(mapped "$quiz")" "45,156 979x520"
}

case_first_tick_weston() {
    start_weston
    [ -n "$send_keys" ] || fail "no key sender given"
    first_tick_starts start_in_wayland hand_over_seatless
}
hand_over_seatless() {
    "$send_keys" "$(mapped "$entry")" $'\tPetrov\tIvan\t\n' || fail "$1: the keys did not reach the entry window"
    wait_for "$1: the quiz window is shown" is_mapped "$quiz"
}

# The instructions' frame, not their client area, at 300, 200, under a window manager.
case_instructions_place() {
    start_desktop
    registered
    open_instructions
    local id
    id=$(mapped "Information")
    wait_for "the instructions' frame is at 300,200" frame_at "$id" 300 200
    screenshot instructions
    xdotool key Escape
    wait_for "the instructions are closed" not_mapped "Information"
}
# The instructions opened and closed ROUNDS times (ULMARIKA_ROUNDS, 20 unless told): each one a
# new box, framed anew, its frame at 300,200 every time. The window manager's framing races the
# box's showing, so one opening proves little.
case_instructions_again() {
    start_desktop
    registered
    local round id
    for round in $(seq "${ULMARIKA_ROUNDS:-20}"); do
        open_instructions
        id=$(mapped "Information")
        wait_for "round $round: the instructions' frame is at 300,200" frame_at "$id" 300 200
        xdotool key Escape
        wait_for "round $round: the instructions are closed" not_mapped "Information"
    done
}

# The outer rectangle of the window with this id starts at LEFT, TOP.
frame_at() {
    local outer
    outer=$(outer_of "$1") || return 1
    echo "$outer"
    [ "${outer%% *}" = "$2,$3" ]
}

case "$case_name" in
quiz-place) case_quiz_place ;;
instructions-place) case_instructions_place ;;
instructions-again) case_instructions_again ;;
about-place) case_about_place ;;
about-again) case_about_again ;;
small-screen) case_small_screen ;;
taskbar) case_taskbar ;;
taskbar-close) case_taskbar_close ;;
wayland) case_wayland ;;
first-tick-openbox) case_first_tick_openbox ;;
first-tick-weston) case_first_tick_weston ;;
*) fail "no such case" ;;
esac
echo "ok: $case_name"
