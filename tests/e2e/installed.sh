#!/usr/bin/env bash
# The Debian package as a user gets it: unpacked into a scratch root, its files checked, and
# the participant's run driven against the unpacked program rather than the built one.
#
#   installed.sh BUILD-DIR
#
# Every step is bounded; the scratch root is removed on every exit.
set -euo pipefail

build=${1:?usage: installed.sh BUILD-DIR}
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL (installed): $*" >&2
    exit 1
}

shopt -s nullglob
debs=("$build"/ulmarika_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "expected one ulmarika_*.deb in $build, found ${#debs[@]}"
deb=${debs[0]}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
timeout 30 dpkg -x "$deb" "$root"

# The package's Depends must name the Qt runtime (from dpkg-shlibdeps) and the windows' font.
depends=$(timeout 30 dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libxlsxwriter4 fonts-liberation2 xdg-utils; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

usr="$root/usr"
[ -x "$usr/bin/ulmarika" ] || fail "no executable usr/bin/ulmarika"
[ -x "$usr/bin/ulmarika-results" ] || fail "no executable usr/bin/ulmarika-results"
[ -x "$usr/bin/ulmarika-workbook" ] || fail "no executable usr/bin/ulmarika-workbook"
[ -x "$usr/bin/ulmarika-class" ] || fail "no executable usr/bin/ulmarika-class"
# The reader as packaged: its version, and one record read back from a log's bytes.
got=$(timeout 30 "$usr/bin/ulmarika-results" --version) || fail "ulmarika-results --version failed"
[ "$got" = "ulmarika-results $(timeout 30 dpkg-deb -f "$deb" Version)" ] ||
    fail "ulmarika-results --version says: $got"
printf '\r\nA B 78' >"$root/result.log"
got=$(timeout 30 "$usr/bin/ulmarika-results" --csv "$root/result.log") ||
    fail "ulmarika-results could not read a log"
grep -qxF $'1,A B,7 8,8,\r' <<<"$got" || fail "ulmarika-results read the log as: $got"
# The workbook as packaged, written from the same log.
timeout 30 "$usr/bin/ulmarika-results" --xlsx "$root/result.xlsx" "$root/result.log" ||
    fail "ulmarika-results could not write a workbook"
[ "$(head -c 4 "$root/result.xlsx" | od -An -tx1 | tr -d " \n")" = 504b0304 ] || fail "the workbook is no zip file"
entry="$usr/share/applications/io.github.ulmarika.Ulmarika.desktop"
results="$usr/share/applications/io.github.ulmarika.Ulmarika.Results.desktop"
[ -f "$entry" ] || fail "no desktop entry"
[ -f "$results" ] || fail "no desktop entry for the results"
[ -f "$usr/share/metainfo/io.github.ulmarika.Ulmarika.metainfo.xml" ] || fail "no metainfo"

# desktop-file-validate exits 0 on hints; the entries must draw none.
for desktop in "$entry" "$results"; do
    report=$(timeout 30 desktop-file-validate "$desktop" 2>&1) || fail "$desktop: $report"
    [ -z "$report" ] || fail "$desktop: $report"
done
# The teacher's entry starts the packaged command, under Education, named in Russian.
grep -qx 'Exec=ulmarika-class %F' "$results" || fail "the results entry does not start ulmarika-class"
grep -qx 'Categories=Education;' "$results" || fail "the results entry is not under Education"
grep -qx 'Name\[ru\]=Результаты теста' "$results" || fail "the results entry is not named Результаты теста"

icons="$usr/share/icons/hicolor"
for size in 32 48 64 128 256; do
    png="$icons/${size}x$size/apps/ulmarika.png"
    [ -f "$png" ] || fail "no ${size}x$size icon"
    got=$(timeout 30 identify -format '%wx%h' "$png")
    [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
done
# Scaled by nearest neighbour: every other pixel of the 64 px icon gives back the 32 px one.
timeout 30 convert "$icons/64x64/apps/ulmarika.png" -sample 32x32 "$root/halved.png"
diff=$(timeout 30 compare -metric AE "$icons/32x32/apps/ulmarika.png" "$root/halved.png" \
    null: 2>&1) || true
[ "$diff" = 0 ] || fail "the 64 px icon is not the 32 px one doubled (differing pixels: $diff)"
# Nothing blended in: the 256 px icon has no colour the 32 px one lacks.
colours() { timeout 30 convert "$1" -format %c histogram:info:- | sed 's/^ *[0-9]*: //' | sort; }
extra=$(comm -13 <(colours "$icons/32x32/apps/ulmarika.png") \
    <(colours "$icons/256x256/apps/ulmarika.png"))
[ -z "$extra" ] || fail "the 256 px icon has colours the original lacks: $extra"

timeout 120 "$here/e2e.sh" "$usr/bin/ulmarika" participant
# Installed for real and purged: the lab's writer's group and mode (skipped, 77, where the
# package is installed here already or the run is not root's).
"$here/../lab/package.sh" "$deb" || [ $? = 77 ]
echo "ok: installed package $(basename "$deb")"
