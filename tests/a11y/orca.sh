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

# shellcheck source=orca-session.sh
source "$(dirname "$0")/orca-session.sh"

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

# --- the run ---------------------------------------------------------------------------------

surname="Петров"
first_name="Иван"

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

said_two_lines() { [ "$(said_lines)" -ge $((mark + 2)) ]; }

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
