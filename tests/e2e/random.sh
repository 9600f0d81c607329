#!/usr/bin/env bash
# Random sessions of a participant against a model of the run, under Xvfb with a window
# manager (openbox) or with none: each session is a new start of the program's windows with
# drive C in a fresh folder, and prints its seed.
#
#   random.sh SESSIONS-PROGRAM openbox|plain [SCREENSHOT-FOLDER [SESSIONS [ACTIONS]]]
#
# ULMARIKA_RANDOM_SEED=N replays the one session of that seed (on the same desktop).
set -euo pipefail

program=$1
desktop=$2
shots=${3:-}
sessions=${4:-6}
actions=${5:-60}
case_name=random-sessions-$desktop

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

start_x
case "$desktop" in
openbox) start_window_manager ;;
plain) ;;
*) fail "no such desktop: $desktop" ;;
esac

seeds=()
if [ -n "${ULMARIKA_RANDOM_SEED:-}" ]; then
    seeds=("$ULMARIKA_RANDOM_SEED")
else
    for _ in $(seq "$sessions"); do seeds+=($(((RANDOM << 15 | RANDOM) % 1000000000))); done
fi

ran=0 done_actions=0
for seed in "${seeds[@]}"; do
    rm -rf "$drive"
    mkdir -p "$drive"
    echo "session $((ran + 1)): seed $seed, $desktop, $actions actions"
    shot=${shots:+$shots/e2e-$case_name-seed-$seed.png}
    [ -z "$shot" ] || mkdir -p "$shots"
    if ! ULMARIKA_DRIVE_C="$drive" ULMARIKA_RANDOM_SHOT="${shot:-}" "$program" "$seed" "$actions" "$desktop" \
        >"$work/session.log" 2>&1; then
        cat "$work/session.log"
        echo "replay: ULMARIKA_RANDOM_SEED=$seed $0 $program $desktop" >&2
        fail "session with seed $seed found a difference"
    fi
    [ -z "${ULMARIKA_RANDOM_SEED:-}" ] || cat "$work/session.log"
    ran=$((ran + 1))
    done_actions=$((done_actions + actions))
done
echo "ok: $ran sessions, $done_actions actions, $desktop, no difference"
