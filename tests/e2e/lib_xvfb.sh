# Shared helpers for tests that run the real game under a private Xvfb server.
# Source it from a bash test script:
#
#   . "$(dirname "$0")/lib_xvfb.sh"
#   xvfb_start                      # private server; exports DISPLAY; cleaned up at exit
#   game_start                      # ./kinesis in $KINESIS_BUILD_DIR; sets GAME_PID
#   win=$(wait_for_window "Kinesis 0.01") || fail "no window"
#   screenshot "$E2E_TMP/shot.png"; pixel_at "$E2E_TMP/shot.png" 512 384   # "R G B"
#   game_wait 10; [ "$GAME_STATUS" -eq 0 ] || fail "exit $GAME_STATUS"
#
# Everything started through these helpers (server, window manager, game) is ended when
# the script exits, however it exits. Only processes started here are touched. Sourcing turns
# on `set -u` and sets the EXIT, INT and TERM traps. Needs Xvfb, xdotool, x11-utils,
# ImageMagick, and for wm_start openbox (wmctrl then closes windows through it).

set -u

: "${KINESIS_BUILD_DIR:?KINESIS_BUILD_DIR must name the build directory}"
: "${KINESIS_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kinesis-e2e.XXXXXX")
XVFB_PID=
WM_PID=
GAME_PID=
GAME_STATUS=
GAME_STDOUT="$E2E_TMP/game.stdout"
GAME_STDERR="$E2E_TMP/game.stderr"
# Keep the temporary folder (screenshots, logs) for a look after a failure.
: "${E2E_KEEP_TMP:=0}"

_e2e_kill() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    local i
    for i in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
}

_e2e_cleanup() {
    _e2e_kill "$GAME_PID"
    _e2e_kill "$WM_PID"
    _e2e_kill "$XVFB_PID"
    if [ "$E2E_KEEP_TMP" = 1 ]; then
        echo "kept $E2E_TMP" >&2
    else
        rm -rf "$E2E_TMP"
    fi
}
trap _e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$GAME_STDERR" ]; then
        echo "--- game stderr:" >&2
        tail -n 40 "$GAME_STDERR" >&2
    fi
    exit 1
}

# xvfb_start [WxHxDEPTH]: starts Xvfb on a free display number chosen by the server itself
# (-displayfd, so parallel tests cannot pick the same one) and exports DISPLAY.
xvfb_start() {
    local screen=${1:-1024x768x24}
    local numfile="$E2E_TMP/display"
    : >"$numfile"
    Xvfb -displayfd 9 -screen 0 "$screen" -nolisten tcp -noreset -br 9>"$numfile" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
        if [ -s "$numfile" ] && grep -q '^[0-9][0-9]*$' "$numfile"; then
            export DISPLAY=":$(cat "$numfile")"
            unset WAYLAND_DISPLAY
            # The server writes the number when it accepts connections; check anyway.
            xdpyinfo >/dev/null 2>&1 && return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    cat "$E2E_TMP/xvfb.log" >&2
    fail "Xvfb did not start"
}

# wm_start: an EWMH window manager (openbox) on the server, for tests that need one
# (closing through the manager, as a user's close button does). Waits until it is up.
wm_start() {
    XDG_CONFIG_HOME="$E2E_TMP/wm-config" openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    WM_PID=$!
    local i
    for i in $(seq 1 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    cat "$E2E_TMP/wm.log" >&2
    fail "window manager did not start"
}

# game_start [WORKDIR] [BINARY]: runs the game in the background (default: the build
# directory, which holds veri/). Sets GAME_PID. Sound goes to SDL's dummy driver unless the
# caller chose a driver (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=... to hear it).
game_start() {
    local dir=${1:-$KINESIS_BUILD_DIR}
    local bin=${2:-$KINESIS_BUILD_DIR/kinesis}
    [ -x "$bin" ] || fail "no game binary at $bin"
    # A background job of a script starts with SIGINT ignored; the game gets it as from a
    # terminal, so an interrupt can be tested.
    (cd "$dir" && SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
        exec perl -e '$SIG{INT} = "DEFAULT"; exec { $ARGV[0] } @ARGV or exit 127' "$bin") \
        >"$GAME_STDOUT" 2>"$GAME_STDERR" &
    GAME_PID=$!
    GAME_STATUS=
}

# game_running: true while the started game has not exited.
game_running() {
    [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null
}

# game_wait SECONDS: waits for the game to exit; GAME_STATUS = its exit code, or 124 when it
# was still running after SECONDS (it is then killed).
game_wait() {
    local limit=${1:-10}
    local steps=$((limit * 10)) i
    for i in $(seq 1 "$steps"); do
        game_running || break
        sleep 0.1
    done
    if game_running; then
        _e2e_kill "$GAME_PID"
        GAME_STATUS=124
    else
        wait "$GAME_PID" 2>/dev/null
        GAME_STATUS=$?
    fi
    GAME_PID=
}

# wait_for_window NAME [SECONDS]: prints the id of the visible window titled exactly NAME.
wait_for_window() {
    local name=$1 limit=${2:-20}
    local pattern="^$(printf '%s' "$name" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
    local steps=$((limit * 10)) i id
    for i in $(seq 1 "$steps"); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        if [ -n "$GAME_PID" ] && ! game_running; then
            return 1
        fi
        sleep 0.1
    done
    return 1
}

# box_windows [TITLE]: ids of the message boxes that are up, titled TITLE (default "Hata").
# SDL names a box with a UTF-8 property that xdotool's name search does not read, and gives
# it no class, which tells it from the game's window of the same title.
box_windows() {
    local title=${1:-Hata}
    xwininfo -root -tree 2>/dev/null | awk -v want="\"$title\": ()" 'index($0, want) { print $1 }'
}

# answer_box TITLE [SECONDS]: waits for a message box titled TITLE and answers it with the
# Return key. False when none came up in time.
answer_box() {
    local title=$1 limit=${2:-10} i id
    for i in $(seq 1 $((limit * 10))); do
        id=$(box_windows "$title" | head -n 1)
        if [ -n "$id" ]; then
            xdotool windowfocus --sync "$id" 2>/dev/null
            xdotool key Return 2>/dev/null
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# dismiss_boxes [SECONDS]: answers every message box titled "Hata" with the Return key until
# none has been up for SECONDS (default 2), for at most a minute. Prints a line for each box
# on stderr; the number answered goes to stdout.
dismiss_boxes() {
    local quiet=${1:-2} count=0 calm=0 steps=0 id
    while [ "$calm" -lt $((quiet * 10)) ] && [ "$steps" -lt 600 ]; do
        steps=$((steps + 1))
        id=$(box_windows | head -n 1)
        if [ -n "$id" ]; then
            echo "answering message box $id" >&2
            xdotool windowfocus --sync "$id" 2>/dev/null
            xdotool key Return 2>/dev/null
            count=$((count + 1))
            calm=0
            sleep 0.3
        else
            calm=$((calm + 1))
            sleep 0.1
        fi
        game_running || break
    done
    echo "$count"
}

# window_size ID: prints "WIDTHxHEIGHT" of the window.
window_size() {
    local WIDTH= HEIGHT= X= Y= SCREEN= WINDOW=
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "${WIDTH}x${HEIGHT}"
}

# window_position ID: prints "X,Y" of the window's top-left corner on the screen.
window_position() {
    local WIDTH= HEIGHT= X= Y= SCREEN= WINDOW=
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "${X},${Y}"
}

# screenshot FILE: the whole screen as a PNG.
screenshot() {
    import -window root "$1"
}

_e2e_convert() {
    # The real ImageMagick, even where a wrapper named convert comes first on the PATH.
    if [ -x /usr/bin/convert ]; then /usr/bin/convert "$@"; else convert "$@"; fi
}

# pixel_at FILE X Y: prints "R G B" (0..255) of one pixel, from the top-left corner.
pixel_at() {
    _e2e_convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]\n" info:
}

# distinct_colours FILE: number of distinct colours in the picture (1 for a blank screen).
distinct_colours() {
    _e2e_convert "$1" -format '%k\n' info:
}
