#!/usr/bin/env bash
# The Windows build as a school lab gets it, under Wine in Xvfb: the installer's pages, then
# the installer run silently, the Start-menu entries and the empty log it leaves; every DLL
# that a shipped file imports is shipped or Windows' own (imports.sh), and every program runs
# with Wine's own copies of the shipped DLLs turned off, as on a Windows that has none; a
# participant who registers, answers question 1 right and finishes, and C:\result.log byte
# for byte; the windows' frames as their own styles say (window_styles.exe) and one task-bar
# button in every state; a second start of the program whose finish comes while the log is
# held open by another writer (hold_log.exe, the program's own file layer) and gets "I/O error
# 32" in the error box, and whose next finish goes through; the teacher's class table on a
# console, the class window opened from the Start menu's entry on the installed log (its rows
# as Ctrl+C copies them, a registration written while it is open, a CSV saved through the
# system's file dialog), and the workbook's message with no program for spreadsheets; the uninstaller's
# pages, which leave the log. Screenshots of every step go to build-windows/screenshots/. The
# fonts the windows get under Wine are printed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
installer=$(ls "$repo"/build-windows/ulmarika-*-setup.exe 2>/dev/null | head -n 1)
holder=$repo/build-windows-core/bin/hold_log.exe
styles=$repo/build-windows-core/bin/window_styles.exe
console=$repo/build-windows-core/bin/console_screen.exe
probe=$repo/build-windows/ui/ulmarika_fontprobe.exe
shots=$repo/build-windows/screenshots
case_name=windows
program=
[ -n "$installer" ] || { echo "no installer in build-windows/: run make windows" >&2; exit 1; }
# shellcheck source=../e2e/lib.sh
source "$repo/tests/e2e/lib.sh"
# Wine on a loaded machine can take a long while to start a program and map its window; a
# wait still ends as soon as the window is there.
wait_for() { within 90 "$@"; }
rm -f "$shots"/e2e-windows-*.png

export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine for 64-bit programs itself, not the wrapper that asks for the 32-bit half too.
wine=/usr/lib/wine/wine64
log=$WINEPREFIX/drive_c/result.log
installed="$WINEPREFIX/drive_c/Program Files/Ulmarika"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ульмарика"

start_x
start_window_manager
timeout 300 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -5 "$work/wineboot.log")"

# A key for the window with this title, once it is the active one.
key_to() {
    local id
    id=$(mapped "$1")
    xdotool windowactivate --sync "$id" 2>/dev/null || true
    sleep 0.3
    xdotool key "$2"
}

# click_through TITLE SHOT COMMAND...: the installer's or the uninstaller's window with this
# caption by keys, as an admin clicks through it: its first page (screenshot SHOT-1), Enter,
# its files page once COMMAND succeeds (screenshot SHOT-2), Enter, and the window closes.
click_through() {
    local title=$1 shot=$2
    shift 2
    wait_for "\"$title\" is shown" mapped "$title"
    sleep 1
    screenshot "$shot-1"
    key_to "$title" Return
    wait_for "\"$title\" has done its work" "$@"
    sleep 1
    screenshot "$shot-2"
    key_to "$title" Return
    wait_for "\"$title\" closes" not_mapped "$title"
}

# The installer by hand: its folder page, then its files page. The captions name the program
# declined, as every page's texts do (screenshots); they end in the space that the pages'
# empty subcaptions leave.
"$wine" "$installer" >"$work/install.log" 2>&1 &
started+=($!)
click_through "Установка Ульмарики " 0-setup test -f "$menu/Удалить Ульмарику.lnk"

# Again silently, as a lab's software distribution runs it, over the copy there.
timeout 300 "$wine" "$installer" /S >>"$work/install.log" 2>&1 || fail "the installer failed"
for file in ulmarika.exe ulmarika-class.exe ulmarika-results.exe ulmarika-workbook.exe Qt6Core.dll Qt6Gui.dll \
    Qt6Widgets.dll zlib1.dll platforms/qwindows.dll imageformats/qjpeg.dll libstdc++-6.dll \
    uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer left no $file"
done
for entry_name in "Ульмарика" "Результаты теста" "Результаты класса" "Удалить Ульмарику"; do
    [ -f "$menu/$entry_name.lnk" ] || fail "no Start-menu entry \"$entry_name\""
done
[ -f "$log" ] && [ ! -s "$log" ] || fail "the installer did not leave an empty C:\\result.log"
echo "windows: installed $(du -sh "$installed" | cut -f1) in C:\\Program Files\\Ulmarika"
(cd "$installed" && find . -type f | sort | xargs ls -l | awk '{printf "windows: shipped %9d %s\n", $5, $9}')

# Nothing that a shipped file imports is missing on a stock Windows; and since Wine has copies
# of DLLs that Windows lacks (zlib1.dll), every program here runs with Wine's copies of the
# shipped DLLs turned off: it gets the shipped one or none.
"$repo/tests/windows/imports.sh" "$installed" | sed 's/^/windows: /' ||
    fail "a shipped file imports a DLL that a stock Windows does not have"
# The copies are turned off for the shipped programs alone, by Wine's per-program overrides:
# Wine's own programs (its desktop, its services, its start.exe and console host) need them,
# and a session that Wine starts for a program with them turned off for all never comes up.
shipped_dlls=$(cd "$installed" && ls ./*.dll | sed 's|^\./||; s/\.dll$//')
{
    echo REGEDIT4
    for program in ulmarika.exe ulmarika-class.exe ulmarika-results.exe ulmarika-workbook.exe \
        ulmarika_fontprobe.exe; do
        echo
        echo "[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$program\\DllOverrides]"
        for dll in $shipped_dlls; do echo "\"$dll\"=\"native\""; done
    done
} >"$WINEPREFIX/drive_c/native.reg"
timeout 120 "$wine" regedit /S 'C:\native.reg' || fail "Wine's registry takes no overrides"
echo "windows: the shipped programs run with only the shipped copies of" $shipped_dlls

# What the windows' fonts resolve to here.
cp "$probe" "$installed/"
timeout 60 "$wine" "$installed/ulmarika_fontprobe.exe" >"$work/fonts.txt" 2>&1 || true
sed 's/^/windows: font /' "$work/fonts.txt"
# The overrides hold: beside a copy of the install without zlib1.dll, the probe cannot start.
bare=$WINEPREFIX/drive_c/bare
cp -r "$installed" "$bare"
rm "$bare/zlib1.dll"
if timeout 60 "$wine" 'C:\bare\ulmarika_fontprobe.exe' >"$work/bare.txt" 2>&1; then
    fail "a program started without the shipped zlib1.dll: Wine's own copy stood in"
fi
rm -rf "$bare" "$installed/ulmarika_fontprobe.exe"

start_installed() {
    "$wine" "$installed/ulmarika.exe" >"$work/program.log" 2>&1 &
    app=$!
    started+=("$app")
    wait_for "the entry window is shown" mapped "$entry"
    # Keys go to the entry window once the first tick has hidden the quiz window and the window
    # manager has made the entry window the active one.
    wait_for "the first tick hides the quiz window" not_mapped "$quiz"
    wait_for "the entry window is active" is_active "$entry"
}
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(mapped "$1")" ]; }

# The program's visible windows with the styles that make their frames, as Windows reads them.
window_styles() { "$wine" "$styles" ulmarika.exe 2>/dev/null | tee "$work/styles.txt"; }
styles_of() { grep "^\"$1\":" "$work/styles.txt"; }

# The named window's frame has each style of the list and none after "not".
expect_frame() {
    local title=$1 why=$2 line style want=yes
    shift 2
    window_styles >/dev/null
    line=$(styles_of "$title") || fail "$why: no window \"$title\": $(cat "$work/styles.txt")"
    for style in "$@"; do
        [ "$style" = not ] && { want=no; continue; }
        if [[ " $line " == *" $style "* ]]; then
            [ "$want" = yes ] || fail "$why: \"$title\" has $style: $line"
        else
            [ "$want" = no ] || fail "$why: \"$title\" has no $style: $line"
        fi
    done
    echo "windows: $why: $line"
}

# The window manager, from the same styles, lets the window be closed and not resized.
expect_fixed() {
    local actions
    actions=$(xprop -id "$(mapped "$1")" _NET_WM_ALLOWED_ACTIONS)
    [[ "$actions" == *_NET_WM_ACTION_CLOSE* ]] || fail "$2 cannot be closed: $actions"
    [[ "$actions" != *_NET_WM_ACTION_RESIZE* && "$actions" != *_NET_WM_ACTION_MAXIMIZE* ]] ||
        fail "$2 can be resized: $actions"
}

# One task-bar button, the named window's, by Windows' rule and as the window manager lists it.
expect_button() {
    local title=$1 why=$2 buttons
    window_styles >/dev/null
    buttons=$(grep '| task bar$' "$work/styles.txt") || true
    [ "$(echo "$buttons" | grep -c .)" = 1 ] && [[ "$buttons" == "\"$title\":"* ]] ||
        fail "$why: not one task-bar button, the window \"$title\"'s: $(cat "$work/styles.txt")"
    expect_listed "$title" "$why"
    echo "windows: $why: one task-bar button, \"$title\""
}

# A participant: Cyrillic names pasted, question 1 answered right by keys, the finish.
start_installed
screenshot 1-entry
expect_frame "$entry" "the entry window" WS_CAPTION WS_SYSMENU WS_EX_TOOLWINDOW \
    not WS_THICKFRAME WS_MINIMIZEBOX WS_MAXIMIZEBOX
expect_fixed "$entry" "the entry window"
expect_button "$entry" "in the entry state"
register_pasted "Иванов" "Иван"
wait_for "the quiz window is shown" mapped "$quiz"
expect_log "\r\nИванов Иван " "the registration"
screenshot 2-quiz
expect_frame "$quiz" "the quiz window" WS_CAPTION WS_SYSMENU WS_THICKFRAME
expect_button "$quiz" "in the test state"
open_about
sleep 0.5
screenshot 2-about
expect_frame "$about" "the About window" WS_CAPTION WS_SYSMENU WS_EX_DLGMODALFRAME \
    not WS_THICKFRAME WS_MINIMIZEBOX WS_MAXIMIZEBOX WS_EX_TOOLWINDOW
expect_fixed "$about" "the About window"
expect_button "$quiz" "with the About window up"
key_to "$about" Return
wait_for "the About window is closed" not_mapped "$about"
key_to "$quiz" Tab
xdotool key space
sleep 0.3
screenshot 3-answered
finish
expect_log "\r\nИванов Иван 1" "the finish"
screenshot 4-finished
stop_program

# Another writer holds the log while the second start of the program finishes.
start_installed
register_pasted "Петрова" "Анна"
wait_for "the quiz window is shown" mapped "$quiz"
expect_log "\r\nИванов Иван 1\r\nПетрова Анна " "the second registration"
mkfifo "$work/hold"
"$wine" "$holder" 'C:\result.log' <"$work/hold" >"$work/holder.out" 2>&1 &
started+=($!)
exec 8>"$work/hold"
wait_for "the holder has the log open" grep -q holding "$work/holder.out"
finish
wait_for "the error box is shown" mapped ulmarika
sleep 0.5
screenshot 5-error-32
expect_button "$quiz" "with the error box up"
expect_log "\r\nИванов Иван 1\r\nПетрова Анна " "the refused finish"
xdotool key Return
wait_for "the error box is closed" not_mapped ulmarika
exec 8>&-
finish
expect_log "\r\nИванов Иван 1\r\nПетрова Анна 0" "the finish after the holder let go"
screenshot 6-finished-again
stop_program

# The teacher's command, the class as CSV to a file.
"$wine" "$installed/ulmarika-results.exe" --csv 'C:\result.log' >"$work/class.csv" 2>&1 ||
    fail "ulmarika-results failed: $(cat "$work/class.csv")"
printf '№,Участник,Результаты завершений,Результат,Примечание\r\n1,Иванов Иван,1,1,\r\n2,Петрова Анна,0,0,\r\n' |
    cmp -s - "$work/class.csv" || fail "ulmarika-results --csv gave: $(cat "$work/class.csv")"

# The class's table as the Start menu's entry shows it, on a console: its letters as they are.
cp "$console" "$installed/"
mkfifo "$work/console"
"$wine" "$installed/console_screen.exe" 'C:\console.txt' ulmarika-results.exe \
    'C:\result.log' <"$work/console" >"$work/console.log" 2>&1 &
started+=($!)
exec 7>"$work/console"
screen=$WINEPREFIX/drive_c/console.txt
succeeds_within 30 test -s "$screen" ||
    fail "the console shows no class's table: $(cat "$work/console.log")"
sleep 0.5
screenshot 7-class-table
exec 7>&-
sed 's/^/windows: console: /' "$screen"
grep -qxF 'Файл: C:\result.log' "$screen" &&
    grep -q "^1  Иванов Иван  *1  *1$" "$screen" &&
    grep -qx "Участников: 2, закончили тест: 2" "$screen" ||
    fail "the console does not show the class's table as it is"
rm -f "$installed/console_screen.exe" "$screen"

# The class window as the Start menu's entry "Результаты теста" opens it, on C:\result.log.
# Wine's start.exe opens the entry here as the desktop would.
class_window="Результаты теста"
"$wine" start /unix "$menu/$class_window.lnk" >"$work/class-window.log" 2>&1 ||
    fail "the Start menu's entry does not start: $(cat "$work/class-window.log")"
wait_for "the class window is shown" mapped "$class_window"
# The row the table's keyboard is on, as Ctrl+C copies it (Wine hands it to X's clipboard).
copied_row_is() {
    key_to "$class_window" "$1"
    xdotool key ctrl+c
    sleep 0.2
    [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$2" ]
}
# Tab from the name filter, where the keys start, past the order and the three buttons.
key_to "$class_window" Tab
xdotool key Tab Tab Tab Tab
wait_for "the table shows the installed log's first pupil" \
    copied_row_is ctrl+Home "$(printf '1\tИванов Иван\t1\t10%%\t1\t')"
screenshot 8-class-window
# A pupil registers on another machine of the class while the window is open.
printf '\r\nСидоров Пётр ' | iconv -f UTF-8 -t CP1251 >>"$log"
wait_for "the window shows the new registration" \
    copied_row_is ctrl+End "$(printf '3\tСидоров Пётр\t\t\t\tтест не закончен')"
# "Сохранить как…", two keys back from the table, through the system's file dialog.
xdotool key shift+Tab shift+Tab space
wait_for "the file dialog is shown" mapped "Сохранить результаты"
sleep 0.5
screenshot 8-class-window-save
# The name without its extension and the CSV type chosen, as the system's dialog wants it:
# it adds the chosen type's extension to a name typed with another one.
xdotool key End shift+Home
xdotool type 'C:\class'
xdotool key Tab Down
sleep 0.3
xdotool key Return
wait_for "the dialog closes" not_mapped "Сохранить результаты"
wait_for "the class window saves the CSV" test -s "$WINEPREFIX/drive_c/class.csv"
printf '№,Участник,Результаты завершений,Результат,Примечание\r\n1,Иванов Иван,1,1,\r\n2,Петрова Анна,0,0,\r\n3,Сидоров Пётр,,,тест не закончен\r\n' |
    cmp -s - "$WINEPREFIX/drive_c/class.csv" ||
    fail "the class window saved: $(cat "$WINEPREFIX/drive_c/class.csv")"
key_to "$class_window" alt+F4
wait_for "the class window closes" not_mapped "$class_window"

# The workbook's entry with no program for spreadsheets: its message names where the
# workbook is, with the system's separators.
"$wine" "$installed/ulmarika-workbook.exe" >"$work/workbook.log" 2>&1 &
app=$!
started+=("$app")
wait_for "the workbook's message is shown" mapped "Результаты теста"
sleep 0.5
screenshot 9-workbook-message
key_to "Результаты теста" Return
expect_exit 1
grep -q 'Таблица готова' "$work/workbook.log" || fail "no workbook: $(cat "$work/workbook.log")"

# The uninstaller as an admin clicks through it (screenshots), then a silent install and a
# silent uninstall as a lab's distribution runs them; the school's results stay.
"$wine" "$installed/uninstall.exe" >"$work/uninstall.log" 2>&1 &
started+=($!)
click_through "Удаление Ульмарики " 10-uninstall test ! -e "$installed/ulmarika.exe"
wait_for "the uninstaller removes the Start-menu entries" test ! -e "$menu"
timeout 300 "$wine" "$installer" /S >>"$work/install.log" 2>&1 || fail "the installer failed"
timeout 300 "$wine" "$installed/uninstall.exe" /S >>"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
wait_for "the silent uninstaller removes the program" test ! -e "$installed/ulmarika.exe"
wait_for "the silent uninstaller removes the Start-menu entries" test ! -e "$menu"
expect_log "\r\nИванов Иван 1\r\nПетрова Анна 0\r\nСидоров Пётр " "the uninstall"
timeout 60 wineserver -k 2>/dev/null || true
echo "windows: passed; screenshots in $shots"
