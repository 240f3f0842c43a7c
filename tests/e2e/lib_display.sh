# A private Xvfb for the shell tests and benchmarks; sourced by lib_xvfb.sh and by the Wine
# session (tests/win/wine_session.sh). Sourcing also points the session bus at nothing: with
# no bus, libdbus would fork an autolaunch child during SDL's start-up.

export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null

# Limits for one server to come up, sized for a loaded 2-core machine (an idle one takes a
# fraction of a second).
: "${XVFB_START_LIMIT:=60}"
XVFB_ATTEMPTS=5

# xvfb_launch DIR SCREEN [WRAPPER...]: starts Xvfb (through WRAPPER, e.g. setsid) on a free
# display number that the server picks itself (-displayfd, so parallel tests cannot take the
# same one), with its log and number in DIR. Waits until a client gets in; a server that does
# not come up is ended and another started, which takes the next free number. Sets XVFB_PID
# and exports DISPLAY; false after XVFB_ATTEMPTS failures, with each server's log on stderr.
# An inherited DISPLAY is dropped first and never used.
xvfb_launch() {
    local dir=$1 screen=$2 attempt
    shift 2
    unset DISPLAY WAYLAND_DISPLAY
    XVFB_PID=
    for attempt in $(seq 1 "$XVFB_ATTEMPTS"); do
        : >"$dir/display.num"
        "$@" Xvfb -displayfd 9 -screen 0 "$screen" -nolisten tcp -noreset -br \
            9>"$dir/display.num" >"$dir/xvfb.log" 2>&1 </dev/null &
        XVFB_PID=$!
        if _xvfb_answers "$dir"; then
            export DISPLAY
            return 0
        fi
        echo "Xvfb (attempt $attempt of $XVFB_ATTEMPTS) did not come up; its log:" >&2
        cat "$dir/xvfb.log" >&2
        _xvfb_end "$XVFB_PID"
        XVFB_PID=
        unset DISPLAY
    done
    return 1
}

# _xvfb_answers DIR: true once the server of XVFB_PID has named its display and xdpyinfo
# gets in; false when it exits or XVFB_START_LIMIT seconds pass. Sets DISPLAY (not exported).
_xvfb_answers() {
    local deadline=$((SECONDS + XVFB_START_LIMIT))
    while [ "$SECONDS" -le "$deadline" ]; do
        if grep -q '^[0-9][0-9]*$' "$1/display.num" 2>/dev/null; then
            DISPLAY=":$(cat "$1/display.num")"
            xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# _xvfb_end PID: TERM, then KILL after 5 s.
_xvfb_end() {
    local pid=$1 i
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for i in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}
