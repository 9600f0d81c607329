#!/usr/bin/env bash
# The teacher's menu entry, ulmarika-workbook, in a real X server (Xvfb): where it cannot open
# the class's workbook, its window is seen, says why, and Enter closes it.
#
#   teacher.sh PROGRAM CASE [SCREENSHOT-FOLDER]
set -euo pipefail

program=$1
case_name=$2
shots=${3:-}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

title="Результаты теста"

# Started as a menu starts it, with what it says on the error output kept. PATH holds only an
# empty folder, so that no xdg-open of this machine is found.
start_teacher() {
    mkdir -p "$work/bin" "$work/tmp"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        ULMARIKA_DRIVE_C="$drive" TMPDIR="$work/tmp" PATH="$work/bin" \
        "$program" >"$work/program.log" 2>&1 &
    app=$!
    started+=("$app")
}

expect_said() {
    grep -qF "$1" "$work/program.log" || fail "it did not say: $1"
}

case_no_log() {
    start_x
    start_teacher
    wait_for "its window is shown" is_mapped "$title"
    screenshot window
    expect_said "Журнал результатов ещё не записан: $log"
    # (Qt keeps its own runtime folder there when XDG_RUNTIME_DIR is unset.)
    ! compgen -G "$work/tmp/ulmarika-results-*" >/dev/null ||
        fail "it made a workbook folder without a log: $(ls -A "$work/tmp")"
    xdotool key Return
    expect_exit 1
}

case_no_opener() {
    printf '\r\nA B 78' >"$log"
    start_x
    start_teacher
    wait_for "its window is shown" is_mapped "$title"
    screenshot no-opener
    expect_said "Таблица готова, но открыть её нечем: нет программы xdg-open (пакет xdg-utils)."
    local workbook
    workbook=$(sed -n 's/^Таблица сохранена здесь: //p' "$work/program.log")
    [ -s "$workbook" ] || fail "no workbook at \"$workbook\""
    xdotool key Return
    expect_exit 1
}

# Without a display it says its own reason, and nothing of the window library's.
case_no_display() {
    mkdir -p "$work/tmp"
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        ULMARIKA_DRIVE_C="$drive" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/tmp" \
        "$program" >"$work/program.log" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "exit $status"
    local expected
    expected=$(printf '%s\n\n%s' "ulmarika-workbook: Журнал результатов ещё не записан: $log" \
        "На этом компьютере ещё никто не проходил тест, или журнал лежит в другой папке (ULMARIKA_DRIVE_C).")
    [ "$(cat "$work/program.log")" = "$expected" ] ||
        fail "it said more than its reason: $(cat "$work/program.log")"
}

"case_${case_name//-/_}"
echo "ok: $case_name"
