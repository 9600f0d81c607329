#!/usr/bin/env bash
# The Windows build as a school lab gets it, under Wine in Xvfb: the installer run silently,
# the Start-menu entries and the empty log it leaves; a participant who registers, answers
# question 1 right and finishes, and C:\result.log byte for byte; a second start of the
# program whose finish comes while the log is held open by another writer (hold_log.exe, the
# program's own file layer) and gets "I/O error 32" in the error box, and whose next finish
# goes through; the uninstaller, which leaves the log. Screenshots of every step go to
# build-windows/screenshots/. The fonts the windows get under Wine are printed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
installer=$(ls "$repo"/build-windows/ulmarika-*-setup.exe 2>/dev/null | head -n 1)
holder=$repo/build-windows-core/bin/hold_log.exe
probe=$repo/build-windows/ui/ulmarika_fontprobe.exe
shots=$repo/build-windows/screenshots
case_name=windows
program=
[ -n "$installer" ] || { echo "no installer in build-windows/: run make windows" >&2; exit 1; }
# shellcheck source=../e2e/lib.sh
source "$repo/tests/e2e/lib.sh"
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

# The installer, silently, as a lab's software distribution runs it.
timeout 300 "$wine" "$installer" /S >"$work/install.log" 2>&1 || fail "the installer failed"
for file in ulmarika.exe ulmarika-results.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    platforms/qwindows.dll imageformats/qjpeg.dll libstdc++-6.dll uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer left no $file"
done
for entry_name in "Ульмарика" "Результаты теста" "Результаты класса" "Удалить Ульмарика"; do
    [ -f "$menu/$entry_name.lnk" ] || fail "no Start-menu entry \"$entry_name\""
done
[ -f "$log" ] && [ ! -s "$log" ] || fail "the installer did not leave an empty C:\\result.log"
echo "windows: installed $(du -sh "$installed" | cut -f1) in C:\\Program Files\\Ulmarika"

# What the windows' fonts resolve to here.
cp "$probe" "$installed/"
timeout 60 "$wine" "$installed/ulmarika_fontprobe.exe" >"$work/fonts.txt" 2>&1 || true
rm -f "$installed/ulmarika_fontprobe.exe"
sed 's/^/windows: font /' "$work/fonts.txt"

start_installed() {
    "$wine" "$installed/ulmarika.exe" >"$work/program.log" 2>&1 &
    app=$!
    started+=("$app")
    wait_for "the entry window is shown" mapped "$entry"
}

# A participant: Cyrillic names pasted, question 1 answered right by keys, the finish.
start_installed
screenshot 1-entry
register_pasted "Иванов" "Иван"
wait_for "the quiz window is shown" mapped "$quiz"
expect_log "\r\nИванов Иван " "the registration"
screenshot 2-quiz
xdotool key Tab space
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
expect_log "\r\nИванов Иван 1\r\nПетрова Анна " "the refused finish"
xdotool key Return
wait_for "the error box is closed" not_mapped ulmarika
exec 8>&-
finish
expect_log "\r\nИванов Иван 1\r\nПетрова Анна 0" "the finish after the holder let go"
screenshot 6-finished-again
stop_program

# The uninstaller removes the program and its entries; the school's results stay.
timeout 300 "$wine" "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
wait_for "the uninstaller removes the program" test ! -e "$installed/ulmarika.exe"
wait_for "the uninstaller removes the Start-menu entries" test ! -e "$menu"
expect_log "\r\nИванов Иван 1\r\nПетрова Анна 0" "the uninstall"
timeout 60 wineserver -k 2>/dev/null || true
echo "windows: passed; screenshots in $shots"
