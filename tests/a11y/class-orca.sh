#!/usr/bin/env bash
# A teacher who hears the class window through the real Orca (the session of orca-session.sh):
# the window opened on a class's log, gone through by keys only (the name filter, the order,
# the table's cells and rows, the summary's figures, the chart) while a pupil's record is added
# to the log, and what Orca says at each step checked and printed.
# Usage: class-orca.sh PROGRAM CASE SCREENSHOT-FOLDER LOCALE-FOLDER, PROGRAM being
# ulmarika-class
set -euo pipefail

# shellcheck source=orca-session.sh
source "$(dirname "$0")/orca-session.sh"

# One pupil finished, one finished twice, one has not finished yet.
write_log() { printf '%s' "$1" | iconv -f UTF-8 -t CP1251 >>"$log"; }
write_log $'\r\nПетрова Ольга 9\r\nИванов Иван 79\r\nСидоров Олег '
# The chart as Orca reads it once the fourth pupil has finished: its name, then its figures.
chart="Диаграмма результатов|Результат — участников: 0 — 0; 1 — 0; 2 — 0; 3 — 0; 4 — 0; 5 — 0; 6 — 1; 7 — 0; 8 — 0; 9 — 2; 10 — 0"

# The run, a step a line: its name, what the teacher does (start, key KEYS, paste TEXT or
# append RECORD, a new record written to the log as a pupil's program writes it, once the
# window shows it) and what Orca says then, each text a field; a text after "!" is one Orca
# must not say in the step. Each step waits until Orca has said all of it: keys sent while Orca is
# still busy may reach the window late or not at all.
run=(
    "the window comes up|start|Результаты теста|Найти участника"
    "a name typed in the filter|paste Сидоров|Найдено участников: 1"
    "the filter emptied|key ctrl+a BackSpace|Найдено участников: 3"
    "Tab to the order|key Tab|Порядок:|Номер, по возрастанию"
    "Down: the next order|key Down|Номер, по убыванию"
    "Down: by the participant|key Down|Участник, по возрастанию"
    "Tab to Open|key Tab|Открыть"
    "Tab to Save as|key Tab|Сохранить как"
    "Tab to Open in a spreadsheet|key Tab|Открыть в таблице"
    "Tab into the table: its current cell|key Tab|Результаты участников|таблица с 3 строками|Иванов Иван"
    "Right: the participant with its heading|key Right|Участник заголовок столбца Иванов Иван"
    "Right: the result with its heading|key Right|Результат заголовок столбца 9"
    "Right: the share with its heading|key Right|Доля верных заголовок столбца 90%"
    "Right: the finishes with their heading|key Right|Результаты завершений заголовок столбца 7 9"
    "Down: the next pupil's row|key Down|Петрова Ольга|90%"
    "Down: a pupil who has not finished|key Down|Сидоров Олег|тест не закончен"
    "Tab to the participants' count|key Tab|Участников: 3|!Участников: Участников"
    "a pupil finishes meanwhile: the focus stays|append Кузнецова Анна 6|!таблица"
    "Tab to the finished count|key Tab|Закончили тест: 3|!таблица"
    "Tab to the not finished count|key Tab|Не закончили: 1"
    "Tab to the average|key Tab|Средний результат: 8"
    "Tab to the median|key Tab|Медиана: 9"
    "Tab to the chart|key Tab|$chart"
    "shift+Tab to the median|key shift+Tab|Медиана: 9"
    "shift+Tab to the average|key shift+Tab|Средний результат: 8"
    "shift+Tab to the not finished count|key shift+Tab|Не закончили: 1"
    "shift+Tab to the finished count|key shift+Tab|Закончили тест: 3"
    "shift+Tab to the participants' count|key shift+Tab|Участников: 4"
    "shift+Tab back into the table, on the same pupil|key shift+Tab|таблица с 4 строками|Сидоров Олег"
    "Up to the pupil before|key Up|Петрова Ольга"
    "Up to the new pupil's row|key Up|Кузнецова Анна|60%"
)

# The table as a reader finds it holds a row of this record's name and result.
shows_row() {
    PYTHONPATH="$here" /usr/bin/python3 "$here/class_table.py" "Результаты теста" |
        cut -d'|' -f2,3 | grep -qxF "${1% *}|${1##* }"
}

clipboard=
do_step() {
    local action=$1
    case $action in
    start)
        start_program "$log"
        ;;
    key\ *)
        # shellcheck disable=SC2086 # the keys are words
        xdotool key ${action#key }
        ;;
    paste\ *)
        paste "${action#paste }"
        ;;
    append\ *)
        local record=${action#append }
        write_log $'\r\n'"$record"
        within 30 "the window shows \"$record\"" shows_row "$record"
        ;;
    *)
        fail "no such action: $action"
        ;;
    esac
}

for line in "${run[@]}"; do
    IFS='|' read -r -a fields <<<"$line"
    step "${fields[0]}"
    do_step "${fields[1]}"
    heard=() unheard=()
    for text in "${fields[@]:2}"; do
        if [ "${text#!}" = "$text" ]; then heard+=("$text"); else unheard+=("${text#!}"); fi
    done
    hears "${heard[@]}"
    for text in "${unheard[@]}"; do
        ! said "$text" || fail "Orca says \"$text\" ($step_name)"
    done
    # The pasted text has been taken once Orca speaks of what came after it.
    [ -z "$clipboard" ] || release_clipboard
    kill -0 "$app" 2>/dev/null || fail "the class window ended (${fields[0]})"
done
never_said_blank 0 "$(said_lines)" "the whole run"

show_transcript
[ -z "$shots" ] || rm -f "$shots/$case_name-debug.txt" # a failed run's, no longer the latest
screenshot end
stop_program
