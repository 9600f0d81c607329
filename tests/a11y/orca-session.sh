# What the tests under the real Orca share: the session (Xvfb and openbox in a Russian locale,
# the accessibility bus, speech-dispatcher writing each utterance Orca gives it as one line of
# $spoken, Orca itself), the steps of a run with what Orca said in each, and the waits for what
# it says. Sourced first by a script run as SCRIPT PROGRAM CASE SCREENSHOT-FOLDER LOCALE-FOLDER
# (the Russian locale is compiled into LOCALE-FOLDER on the first run and kept there); it
# returns with Orca speaking, and the script then starts its program and sends its keys.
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
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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
