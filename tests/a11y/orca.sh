#!/usr/bin/env bash
# A participant who hears the program through the real Orca: the built program under Xvfb and
# openbox in a Russian session, Orca started first as in a desktop with a screen reader, its
# speech captured from speech-dispatcher into a file, one utterance a line. The whole run is
# done by keys only, and what Orca says at each step is checked and printed.
# Usage: orca.sh PROGRAM CASE SCREENSHOT-FOLDER LOCALE-FOLDER, CASE being orca (the whole run),
# orca-alt (Alt just after another key, nine times) or orca-review (Orca's flat review of every
# page of the quiz window)
# (the Russian locale is compiled into LOCALE-FOLDER on the first run and kept there)
set -euo pipefail

if [ -z "${ULMARIKA_ORCA_SESSION:-}" ]; then
    # Orca starts only once per user, so two runs of this test (the plain and the sanitized
    # build, another work tree) take turns; the lock is held by flock alone, never by what the
    # run starts. The run has a D-Bus session of its own, so that the accessibility bus and
    # everything on it are this test's.
    lock="${TMPDIR:-/tmp}/ulmarika-orca-$(id -u).lock"
    code=0
    ULMARIKA_ORCA_SESSION=1 flock --close --wait 240 --conflict-exit-code 75 "$lock" \
        dbus-run-session -- "$0" "$@" || code=$?
    [ "$code" != 75 ] || echo "FAIL: another run of the Orca test kept $lock for 240 s" >&2
    exit "$code"
fi

# An Orca the user runs already is left alone; a second one would refuse to start.
if other=$(pgrep -u "$(id -u)" -x orca); then
    echo "SKIP: an Orca of this user runs already (pid $(echo $other))"
    exit 77
fi

program=$1
case_name=$2
shots=${3:-}
locales=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
source "$here/bus.sh"

spoken="$work/spoken.txt"
: >"$spoken"

# --- what Orca said, step by step -------------------------------------------------------------

steps=()  # "first line of the step|its name"
step_name=
mark=0
said_lines() { wc -l <"$spoken"; }
step() {
    step_name=$1
    mark=$(said_lines)
    steps+=("$mark|$1")
}

transcript() {
    local i start name end
    for i in "${!steps[@]}"; do
        start=${steps[i]%%|*}
        name=${steps[i]#*|}
        end=$(said_lines)
        [ "$i" -eq $((${#steps[@]} - 1)) ] || end=${steps[i + 1]%%|*}
        echo "== $name"
        [ "$end" -le "$start" ] || sed -n "$((start + 1)),${end}p" "$spoken" | sed 's/^/   /'
    done
}

show_transcript() {
    echo "--- what Orca said:"
    transcript
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        transcript >"$shots/$case_name-transcript.txt"
    fi
}

eval "lib_$(declare -f fail)"
fail() {
    show_transcript >&2
    if [ -s "$work/orca.log" ]; then
        echo "--- Orca's output:" >&2
        tail -n 30 "$work/orca.log" >&2
    fi
    if [ -n "$shots" ] && [ -s "$work/orca-debug.txt" ]; then
        mkdir -p "$shots"
        cp "$work/orca-debug.txt" "$shots/$case_name-debug.txt"
        echo "--- Orca's debug log: $shots/$case_name-debug.txt" >&2
    fi
    lib_fail "$@"
}

# What this step made Orca say; Orca puts roles, states and positions around a control's own
# text, so each text is looked for within its lines. (grep reads to the end: one that stopped
# at the first match would fail the pipe.)
said_in_step() { tail -n +"$((mark + 1))" "$spoken"; }
said() { said_in_step | grep -F -- "$1" >/dev/null; }

# hears TEXT...: Orca says each of them in this step.
hears() {
    local text
    for text in "$@"; do
        within 30 "Orca says \"$text\" ($step_name)" said "$text"
    done
}

# A focused answer that is not checked: Orca says "не выбрано" ("not selected") for it, and
# "выбрано" alone for a checked one.
said_unchecked() { said "не выбрано"; }
said_checked() { said_in_step | sed 's/не выбрано//g' | grep -F "выбрано" >/dev/null; }
hears_unchecked() {
    hears "$1"
    within 30 "Orca says \"$1\" is not checked ($step_name)" said_unchecked
    ! said_checked || fail "Orca says an answer is checked ($step_name)"
}

# The count's announcement, never a longer number that begins with the same digits.
count_line() { grep -E -c -- "Количество верных ответов: $1([^0-9]|\$)"; }
said_count() { said_in_step | count_line "$1" >/dev/null; }

# Nothing of this step said "пустое" (Orca's "blank"), what it says for an object or a line it
# finds nothing to read in.
never_said_blank() {
    local start=$1 end=$2
    [ "$end" -le "$start" ] && return 0
    ! sed -n "$((start + 1)),${end}p" "$spoken" | grep -F "пустое" >/dev/null ||
        fail "Orca says \"пустое\" ($3)"
}

# --- the session: a private home, a Russian locale ---------------------------------------------

# Orca's and speech-dispatcher's settings, dconf and the runtime sockets live in the test's
# folder; nothing touches the real home.
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Orca speaks Russian only in a Russian locale, which few machines have compiled.
if [ ! -e "$locales/ru_RU.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$locales"
    fresh=$(mktemp -d "$locales/.compiling.XXXXXX")
    localedef -i ru_RU -f UTF-8 "$fresh/ru_RU.UTF-8" >"$work/localedef.log" 2>&1 || true
    [ -e "$fresh/ru_RU.UTF-8/LC_CTYPE" ] ||
        fail "the Russian locale did not compile: $(cat "$work/localedef.log")"
    # A run beside this one may have finished it first; either copy is whole.
    mv -T "$fresh/ru_RU.UTF-8" "$locales/ru_RU.UTF-8" 2>/dev/null || true
    rm -rf "$fresh"
fi
unset LC_ALL LANGUAGE
export LOCPATH="$locales" LANG=ru_RU.UTF-8
# The program learns from the bus, as in a desktop, that a screen reader runs.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# Orca is Debian's Python program; a Python of the user's must not reach into it.
unset PYTHONPATH PYTHONHOME
# Services the session bus starts on demand (dconf) see the same home.
dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME \
    XDG_RUNTIME_DIR LOCPATH LANG

start_a11y_desktop

# speech-dispatcher with its own configuration and socket, which Orca finds by SPEECHD_ADDRESS.
speechd="$XDG_CONFIG_HOME/speech-dispatcher"
mkdir -p "$speechd/modules" "$work/speechd-log"
cp "$here/orca/speechd.conf" "$speechd/speechd.conf"
sed "s|@SPOKEN@|$spoken|" "$here/orca/capture.conf" >"$speechd/modules/capture.conf"
socket="$XDG_RUNTIME_DIR/speech-dispatcher.sock"
speech-dispatcher --run-single --config-dir "$speechd" --communication-method unix_socket \
    --socket-path "$socket" --timeout 0 --pid-file "$work/speechd.pid" \
    --log-dir "$work/speechd-log" >"$work/speechd.log" 2>&1 &
speech_server=$!
started+=("$speech_server")
export SPEECHD_ADDRESS="unix_socket:$socket"
speech_ready() {
    kill -0 "$speech_server" 2>/dev/null ||
        fail "speech-dispatcher ended: $(cat "$work/speechd.log" "$work/speechd-log"/*.log 2>/dev/null)"
    grep -q "waiting for clients" "$work/speechd-log/speech-dispatcher.log" 2>/dev/null
}
within 30 "speech-dispatcher waits for clients" speech_ready

# Orca with settings of its own: no key echo, no Braille display to look for.
mkdir -p "$XDG_DATA_HOME/orca"
cp "$here/orca/user-settings.conf" "$XDG_DATA_HOME/orca/user-settings.conf"
/usr/bin/orca --debug-file "$work/orca-debug.txt" >"$work/orca.log" 2>&1 &
orca=$!
started+=("$orca")
# Orca says that it is on once it listens to the bus.
orca_spoke() {
    kill -0 "$orca" 2>/dev/null || fail "Orca ended: $(cat "$work/orca.log")"
    [ -s "$spoken" ]
}
step "Orca starts"
within 60 "Orca speaks" orca_spoke

# Orca is stopped first, lib.sh's cleanup after it. Orca 43 ends within a second of a TERM (by a
# KILL of its own when its goodbye fails); the wait keeps the shell from reporting that.
stop_orca() {
    kill "$orca" 2>/dev/null || return 0
    local deadline=$((SECONDS + 10))
    while kill -0 "$orca" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    kill -KILL "$orca" 2>/dev/null || true
    wait "$orca" 2>/dev/null || true
}
trap 'stop_orca; cleanup' EXIT

# --- the run ---------------------------------------------------------------------------------

surname="Петров"
first_name="Иван"

# paste TEXT: pastes it into the focused box. The program may read the clipboard late (its keys
# go to Orca first), so the clipboard is kept until Orca speaks of a later key, which the
# program handles after this one: release_clipboard.
clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
paste() {
    printf %s "$1" | xclip -quiet -selection clipboard -t UTF8_STRING -i 2>/dev/null &
    clipboard=$!
    started+=("$clipboard")
    within 30 "the clipboard holds \"$1\"" clipboard_holds "$1"
    xdotool key ctrl+v
}
release_clipboard() { ! ours "$clipboard" || kill "$clipboard" 2>/dev/null || true; }

# register: from the start to the quiz window, its focus on the tab row.
register() {
    step "the entry window comes up"
    start_program
    hears "Введите данные" "ОК"

    step "Tab to the surname"
    xdotool key Tab
    hears "Введите фамилию:"
    paste "$surname"

    step "Tab to the first name"
    xdotool key Tab
    hears "Введите имя:"
    release_clipboard
    paste "$first_name"

    step "Tab to OK"
    xdotool key Tab
    hears "ОК"
    release_clipboard

    step "Return: the quiz window"
    arrival=$mark
    xdotool key Return
    hears "Ульмарика"
    # The focus on the finish button would let the next key finish the test unasked.
    within 30 "Orca says where the focus is in the quiz window" said_focus
    ! said "Закончить тест" || fail "the quiz window comes up with the focus on the finish button"
    hears "Вопрос 1"
}
said_focus() { said "Вопрос 1" || said "Закончить тест"; }

# quit: Тест → Выход by keys, and the program ends well.
quit() {
    step "Alt: the menu bar"
    xdotool key alt
    hears "Тест"

    step "Down to Exit"
    xdotool key Down
    hears "Выход"

    step "Return: the program ends"
    xdotool key Return
    within 30 "the program ends" ended
    expect_exit 0
}

said_anything() { [ "$(said_lines)" -gt "$mark" ]; }
said_two_lines() { [ "$(said_lines)" -ge $((mark + 2)) ]; }

said_more_than() { [ "$(said_lines)" -gt "$1" ]; }

# The first line of this step that holds TEXT, counted from the step's start (0: none).
line_of() { said_in_step | grep -n -F -m 1 -- "$1" | cut -d: -f1 || true; }
# said_before FIRST LATER: Orca says FIRST before LATER in this step.
said_before() {
    local first later
    first=$(line_of "$1")
    later=$(line_of "$2")
    [ -n "$first" ] && [ -n "$later" ] && [ "$first" -lt "$later" ]
}

# Each page's question and answers, as Orca reads them: "question|answer|answer|answer".
pages=("Создатель сервера или игры?|админ|отец|юзер"
    "Ошибка в какой либо программе?|баг|кряк|винт"
    "Реал?|игра on-line|закинутые деньги в компьютерную игру|сбор игроков в реальном мире"
    "Слив?|добровольный выход из компьютерной игры|уничтожение противника в компьютерной игре|проигрыш в компьютерной игре"
    "Банить?|удалить игрока с сервера|вступить в игровой союз|усилить игрока"
    "Качнуть перса?|взломать игрока|усилить игрока|хитриь в игре"
    "Писать много раз одно и тоже в общем чате игры?|нудить|манить|флудить"
    "Игрок, который плохо играет?|нуб|шмот|рок"
    "Арена, где сражаются игроки в on-line играх?|PVP|NPC|ZPC"
    "Смайл?|знак препинания|специальная команда|картинка, заменяющая слова")

# review_page K [withdrawn]: Orca's flat review reads page K line by line, from the tab row
# down to the finish button: its question, and its answers unless it is withdrawn.
review_page() {
    local k=$1 withdrawn=${2:-} lines
    step "flat review of page $k"
    xdotool key KP_Up
    within 30 "Orca reads the line under review (page $k)" said_anything
    for lines in 1 2 3 4 5 6 7 8 9 10 11 12; do
        said "Закончить тест" && break
        local before
        before=$(said_lines)
        xdotool key KP_Prior
        within 30 "Orca reads the next line (page $k)" said_more_than "$before"
    done
    never_said_blank "$mark" "$(said_lines)" "the flat review of page $k"
    local texts
    IFS='|' read -r -a texts <<<"${pages[k - 1]}"
    hears "${texts[0]}" "Закончить тест"
    if [ -z "$withdrawn" ]; then
        hears "${texts[@]:1}"
    elif said "${texts[1]}"; then
        fail "the flat review of the withdrawn page $k reads its answers"
    fi
}

case $case_name in
orca)
    # The whole run: a right answer, a wrong one, the finish.
    register
    hears "Создатель сервера или игры?"

    step "Tab to the first answer"
    never_said_blank "$arrival" "$mark" "on arriving in the quiz window"
    xdotool key Tab
    hears_unchecked "админ"
    # The group is told once, by its question; the pages' stack is passed in silence.
    ! said "панель с уровнями" || fail "Orca names the pages' stack on the way into a group"

    step "Space: the right answer"
    xdotool key space
    hears "Верно: плитка 1 открыта."

    step "Down: a change after the right answer"
    xdotool key Down
    hears "Вопрос 1 закрыт, верный ответ засчитан."
    ! said "Неверно" || fail "a change after a right answer is told as a wrong answer"
    hears "Вопрос 1 вкладка страницы"

    step "KP_Enter: where am I"
    xdotool key KP_Enter
    hears "Вопрос 1" "1 в 10"

    step "Right to question 2"
    xdotool key Right
    hears "Вопрос 2" "Не отвечен. Ошибка в какой либо программе?"

    step "Tab to the first answer"
    xdotool key Tab
    hears_unchecked "баг"

    step "Down to the second answer"
    xdotool key Down
    hears_unchecked "кряк"

    step "Space: a wrong answer"
    xdotool key space
    hears "Неверно: вопрос 2 закрыт." "Вопрос 2"
    # The verdict first, then where the focus went.
    within 30 "Orca says the verdict before the tab" \
        said_before "Неверно: вопрос 2 закрыт." "вкладка страницы"

    review_page 2 withdrawn

    step "Right to question 3"
    xdotool key Right
    hears "Вопрос 3" "Не отвечен. Реал?"
    review_page 3

    step "Left to question 2"
    xdotool key Left
    hears "Вопрос 2" "Закрыт. Ошибка в какой либо программе?"

    step "Left to question 1"
    xdotool key Left
    hears "Вопрос 1" "Закрыт, ответ засчитан. Создатель сервера или игры?"
    review_page 1 withdrawn

    step "Tab to the finish button"
    xdotool key Tab
    hears "Закончить тест"

    step "Space: the finish"
    finish=$mark
    xdotool key space
    within 30 "Orca says the count 1 (the finish)" said_count 1
    expect_log "\r\n$surname $first_name 1" "the finish"

    quit
    # Everything said since the finish tells the count once.
    counted=$(sed -n "$((finish + 1)),\$p" "$spoken" | count_line 1 || true)
    [ "$counted" = 1 ] || fail "Orca says the count $counted times at one finish"
    ;;
orca-alt)
    # Alt just after another key, whose handing-on by the bridge comes after Alt's own check:
    # each time the menu bar takes the keys, and Escape gives them back to the tab row. Each
    # step waits until Orca has said all of it, its page's question last: keys sent while Orca
    # is still busy reach the program only after Qt's bridge has given up waiting for Orca, and
    # on a loaded machine the bridge may lose one then (the Right; the page is not asked).
    register
    for round in 1 2 3 4 5 6 7 8 9; do
        step "Right and Alt at once, round $round"
        xdotool key Right alt
        hears "Тест"
        step "Escape, round $round"
        xdotool key Escape
        hears "вкладка страницы"
        within 30 "Orca says the page's question (Escape, round $round)" said_two_lines
    done
    quit
    ;;
orca-review)
    # Orca's flat review, which reads the window line by line as it lies on the screen: on
    # arriving, the line under review is the tab row.
    register
    never_said_blank "$arrival" "$mark" "on arriving in the quiz window"
    # Every page, however it came to be shown, is read with its question and answers.
    for k in 1 2 3 4 5 6 7 8 9 10; do
        if [ "$k" -gt 1 ]; then
            step "Right to question $k"
            xdotool key Right
            hears "Вопрос $k"
        fi
        review_page "$k"
    done
    quit
    ;;
*)
    fail "no such case"
    ;;
esac

show_transcript
[ -z "$shots" ] || rm -f "$shots/$case_name-debug.txt"  # a failed run's, no longer the latest
screenshot end
