# The driver of the shell tests (tests/e2e, tests/soak) and of scripts/bench: a private Xvfb
# server, the real game on it, waits that poll, input through xdotool, the screen layout and
# readings of screenshots. Source it from a bash script:
#
#   . "$(dirname "$0")/lib_xvfb.sh"
#   xvfb_start                      # private server; exports DISPLAY; cleaned up at exit
#   game_start                      # ./kinesis in $KINESIS_BUILD_DIR; sets GAME_PID
#   win=$(wait_for_window "Kinesis 0.01") || fail "no window"
#   wait_until 20 shows_menu || fail "no menu"
#   enter_free_play || fail "no free play"
#   count_pixels "$(shot name)" "${FREE_PLAY_BUTTON[@]}" "$RED_TEXT"
#   quit_game; [ "$GAME_STATUS" -eq 0 ] || fail "exit $GAME_STATUS"
#
# Everything started through these helpers (server, window manager, game) is ended when
# the script exits, however it exits. Only processes started here are touched. Sourcing turns
# on `set -u` and `set -o pipefail` and sets the EXIT, INT and TERM traps. Needs Xvfb,
# xdotool, x11-utils, ImageMagick, and for wm_start openbox (wmctrl then closes windows
# through it).

set -u -o pipefail

: "${KINESIS_BUILD_DIR:?KINESIS_BUILD_DIR must name the build directory}"
: "${KINESIS_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

. "$(dirname "${BASH_SOURCE[0]}")/lib_display.sh"
# Only a server started here is ever used.
unset DISPLAY WAYLAND_DISPLAY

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

# xvfb_start [WxHxDEPTH]: a private Xvfb (lib_display.sh: its own display number, started
# again on another when it does not come up); exports DISPLAY. Fails the test when none does.
xvfb_start() {
    xvfb_launch "$E2E_TMP" "${1:-1024x768x24}" ||
        fail "no private Xvfb came up in $XVFB_ATTEMPTS attempts"
}

# wm_start: an EWMH window manager (openbox) on the server, for tests that need one
# (closing through the manager, as a user's close button does). Waits until it is up.
wm_start() {
    XDG_CONFIG_HOME="$E2E_TMP/wm-config" openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    WM_PID=$!
    wait_until 60 _wm_up && return 0
    cat "$E2E_TMP/wm.log" >&2
    fail "the window manager (openbox) did not come up within 60 s"
}

_wm_up() {
    case $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) in *'window id'*) return 0 ;; esac
    kill -0 "$WM_PID" 2>/dev/null || return 2
    return 1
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
    if ! wait_until "${1:-10}" game_gone; then
        _e2e_kill "$GAME_PID"
        GAME_STATUS=124
    else
        wait "$GAME_PID" 2>/dev/null
        GAME_STATUS=$?
    fi
    GAME_PID=
}

# wait_until SECONDS COMMAND [ARGS...]: runs COMMAND every tenth of a second until it
# succeeds (true) or SECONDS have passed (false). The waits of the tests are these polls
# for what they expect, never fixed sleeps.
wait_until() {
    local limit=$1
    shift
    local deadline=$((${EPOCHREALTIME/[.,]/} + limit * 1000000))  # microseconds
    while :; do
        "$@" && return 0
        [ "${EPOCHREALTIME/[.,]/}" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# game_gone: true once the started game has exited.
game_gone() {
    ! game_running
}

# wait_for_window NAME [SECONDS]: prints the id of the visible window titled exactly NAME.
wait_for_window() {
    local name=$1 limit=${2:-60}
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
    local title=$1 limit=${2:-30} id
    wait_until "$limit" box_up "$title" || return 1
    id=$(box_windows "$title" | head -n 1)
    xdotool windowfocus --sync "$id" 2>/dev/null
    xdotool key Return 2>/dev/null
    return 0
}

# box_up [TITLE]: true while a message box titled TITLE (default "Hata") is up.
box_up() {
    [ -n "$(box_windows "$@")" ]
}

# no_box_up [TITLE]: true while none is.
no_box_up() {
    ! box_up "$@"
}

# answer_boxes FINDER SECONDS ROUNDS "BEFORE BETWEEN AFTER": answers the boxes that FINDER
# lists (X ids, one a line) with the Return key, pausing the three times given (in seconds)
# before focusing a box, between focus and key, and after; until none has been up for SECONDS,
# for at most ROUNDS rounds, or until the game is gone. Prints a line for each box on stderr;
# the number answered goes to stdout.
answer_boxes() {
    local finder=$1 quiet=$2 rounds=$3 before between after count=0 calm=0 steps=0 id
    read -r before between after <<<"$4"
    while [ "$calm" -lt $((quiet * 10)) ] && [ "$steps" -lt "$rounds" ]; do
        steps=$((steps + 1))
        id=$("$finder" | head -n 1)
        if [ -n "$id" ]; then
            echo "answering message box $id" >&2
            sleep "$before"
            xdotool windowfocus --sync "$id" 2>/dev/null
            sleep "$between"
            xdotool key Return 2>/dev/null
            count=$((count + 1))
            calm=0
            sleep "$after"
        else
            calm=$((calm + 1))
            sleep 0.1
        fi
        game_running || break
    done
    echo "$count"
}

# dismiss_boxes [SECONDS]: answers every message box titled "Hata" with the Return key until
# none has been up for SECONDS (default 2), for at most a minute.
dismiss_boxes() {
    answer_boxes box_windows "${1:-2}" 600 "0 0 0.3"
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

# ---- Input ----
# The game polls its devices once per frame, so a key or button is held for a few frames
# (about 100 ms is safe), and pointer moves are a frame apart.

# hold_key KEY SECONDS
hold_key() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# hold_button BUTTON SECONDS
hold_button() {
    xdotool mousedown "$1"
    sleep "$2"
    xdotool mouseup "$1"
}

# The game moves its own pointer by the mouse counts, accelerated (doubled above 6 counts in
# a frame) and held inside the screen: a large move up and left pins it to the top-left
# corner. From there FREE_PLAY_POINTER_MOVE puts it on the free-play button; however the
# motion splits over frames it stays above the exit button, so a random run never quits.
FREE_PLAY_POINTER_MOVE=(288 125)

# The X pointer goes to the middle of the screen first: from its corner a move up and left is
# no motion at all, and a game that did not have its mouse yet (a loaded machine shows the
# menu before the window has the focus) would never see one.
pointer_home() {
    xdotool mousemove 512 384
    xdotool mousemove_relative -- -3000 -3000
    sleep 0.15
}

# pointer_to_free_play: from anywhere onto the free-play button.
pointer_to_free_play() {
    pointer_home
    xdotool mousemove_relative -- "${FREE_PLAY_POINTER_MOVE[@]}"
    sleep 0.15
}

click_free_play() {
    pointer_to_free_play
    hold_button 1 0.15
}

# The game reads its devices once a frame, and on a loaded machine a frame can outlast a
# short press, which the game then never sees. Where a test needs a press to count, it
# presses again until what the press does shows.

# press_until SECONDS KEY CHECK [ARGS...]: holds KEY for 0.2 s and gives CHECK 5 s to hold,
# again until SECONDS have passed.
press_until() {
    local limit=$1 key=$2
    shift 2
    wait_until "$limit" _press_and_check "$key" "$@"
}
_press_and_check() {
    local key=$1
    shift
    hold_key "$key" 0.2
    wait_until 5 "$@"
}

# quit_game: F12 until the game has exited; GAME_STATUS is its exit code (124: it did not).
quit_game() {
    press_until 60 F12 game_gone
    game_wait 5
}

# hover_free_play: the pointer onto the free-play button until its text turns red. The
# game's pointer moves by the counts of each frame, accelerated, so where it ends depends on
# how the motion splits over frames: a few small nudges, and from the corner again.
hover_free_play() {
    local attempt nudge
    for attempt in 1 2 3 4 5; do
        pointer_to_free_play
        for nudge in $(seq 1 12); do
            wait_until 1 free_play_hovered hover && return 0
            xdotool mousemove_relative -- 2 2
        done
    done
    return 1
}

# enter_free_play: the button hovered and clicked until free play shows; false when it
# does not within a minute.
enter_free_play() {
    hover_free_play || return 1
    wait_until 60 _click_and_check shows_free_play freeplay
}
_click_and_check() {
    hold_button 1 0.15
    wait_until 5 "$@"
}

# ---- The screen layout ----
# X Y W H, in pixels from the top-left corner of the 1024 x 768 screen, of what the tests
# read, as the game draws it.
FREE_PLAY_BUTTON=(350 220 450 60)  # the menu's two buttons
EXIT_BUTTON=(350 380 450 60)
FREE_PLAY_TITLE=(50 16 230 90)     # free play: the texts of the left box (title, "Zirko")
FREE_PLAY_LINES=(610 20 390 85)    # and of the right box (result line and hints)
RESULT_LINE=(610 22 288 28)        # the first of those lines
POWER_BAR=(50 700 900 40)          # grows to the right from x 50 with the power, up to 900
BAR_CAP_END=$((POWER_BAR[0] + POWER_BAR[2]))  # where bar_end stands at the power's cap
TABLE_VIEW=(0 400 1024 280)        # the table and floor, above the bar; the lit walls above
                                   # them change with time by themselves
MENU_SCENE=(820 120 204 470)       # the menu's 3D view right of the buttons, clear of every box

# Conditions on a pixel's r, g, b (awk) for count_pixels.
WHITE='r > 240 && g > 240 && b > 240'
RED_TEXT='r > 200 && g < 150 && b < 160 && r - g > 100'
BAR_RED='r > 180 && r < 225 && g < 30 && b < 30'
CLOTH_BLUE='b > r + 40 && b > g + 20'

# ---- Reading the screen ----
# A reading that fails prints nothing, so that the number check after it fails too.

# screenshot FILE: the whole screen as a PNG.
screenshot() {
    import -window root "$1"
}

# shot NAME: a screenshot kept in the test's folder as NAME.png; prints its path.
shot() {
    local f="$E2E_TMP/$1.png"
    screenshot "$f" && echo "$f"
}

_e2e_convert() {
    # The real ImageMagick, even where a wrapper named convert comes first on the PATH.
    if [ -x /usr/bin/convert ]; then /usr/bin/convert "$@"; else convert "$@"; fi
}

# _e2e_print COMMAND...: prints the output of COMMAND (a pipeline function) only when every
# stage of it succeeded.
_e2e_print() {
    local out
    out=$("$@") && [ -n "$out" ] && echo "$out"
}

# pixel_at FILE X Y: prints "R G B" (0..255) of one pixel, from the top-left corner.
pixel_at() {
    _e2e_convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]\n" info:
}

# mean_level FILE X Y W H: mean grey level (0..255) of the region, rounded.
mean_level() {
    _e2e_convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -format '%[fx:int(255*mean+0.5)]\n' info:
}

# distinct_colours FILE: number of distinct colours in the picture (1 for a blank screen).
distinct_colours() {
    _e2e_convert "$1" -format '%k\n' info:
}

# count_pixels FILE X Y W H CONDITION: pixels of the region for which the awk CONDITION on
# r, g, b holds.
count_pixels() {
    _e2e_print _e2e_count_pixels "$@"
}
_e2e_count_pixels() {
    _e2e_convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
        awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$6"') n++ } END { print n + 0 }'
}

# bar_end FILE: right end of the power bar on its middle row; its left end when there is none.
bar_end() {
    _e2e_print _e2e_bar_end "$1"
}
_e2e_bar_end() {
    local x=${POWER_BAR[0]} row=$((POWER_BAR[1] + POWER_BAR[3] / 2))
    _e2e_convert "$1" -crop "1024x1+0+$row" +repage -depth 8 txt:- |
        awk -v FS='[(),:]+' -v start="$x" 'NR > 1 { x = $1; r = $4; g = $5; b = $6
            if (x >= start && ('"$BAR_RED"')) end = x + 1 }
            END { print (end ? end : start) }'
}

# table_difference FILE1 FILE2: pixels of the table and floor that differ between two shots.
table_difference() {
    _e2e_print _e2e_table_difference "$1" "$2"
}
_e2e_table_difference() {
    local v=("${TABLE_VIEW[@]}")
    # compare exits with 1 when the pictures differ: its status is not the reading's.
    _e2e_convert "$1" "$2" -crop "${v[2]}x${v[3]}+${v[0]}+${v[1]}" +repage miff:- |
        { compare -metric AE -fuzz 8% - null: 2>&1 || true; } | awk '{ print int($1) }'
}

# ---- What the screen shows ----
# Each takes a screenshot, keeps it in SHOT (NAME.png when a NAME is given) and tells
# whether the screen shows the state; meant for wait_until.
SHOT=

_e2e_shot() {
    SHOT=$(shot "${1:-poll}")
}

# shows_menu [NAME]: both menu buttons carry their text (white, or red under the pointer).
shows_menu() {
    _e2e_shot "$@" || return 1
    local text="($WHITE) || ($RED_TEXT)" n
    n=$(count_pixels "$SHOT" "${FREE_PLAY_BUTTON[@]}" "$text") && [ "$n" -gt 300 ] || return 1
    n=$(count_pixels "$SHOT" "${EXIT_BUTTON[@]}" "$text") && [ "$n" -gt 300 ]
}

# shows_free_play [NAME]: the overlay's texts are up and the menu's buttons are gone.
shows_free_play() {
    _e2e_shot "$@" || return 1
    local n
    n=$(count_pixels "$SHOT" "${FREE_PLAY_TITLE[@]}" "$WHITE") && [ "$n" -gt 200 ] || return 1
    n=$(count_pixels "$SHOT" "${FREE_PLAY_LINES[@]}" "$WHITE") && [ "$n" -gt 200 ] || return 1
    n=$(count_pixels "$SHOT" "${FREE_PLAY_BUTTON[@]}" "$RED_TEXT") && [ "$n" -lt 30 ]
}

# free_play_hovered [NAME]: the free-play button's text is red (the pointer is on it).
free_play_hovered() {
    _e2e_shot "$@" || return 1
    local n
    n=$(count_pixels "$SHOT" "${FREE_PLAY_BUTTON[@]}" "$RED_TEXT") && [ "$n" -gt 300 ]
}

# bar_beyond X [NAME]: the power bar reaches past X; BAR_END is where it ends.
BAR_END=
bar_beyond() {
    local x=$1
    shift
    _e2e_shot "$@" || return 1
    BAR_END=$(bar_end "$SHOT") && [ "$BAR_END" -gt "$x" ]
}

# no_bar [NAME]: no power bar is shown.
no_bar() {
    _e2e_shot "$@" || return 1
    BAR_END=$(bar_end "$SHOT") && [ "$BAR_END" -eq "${POWER_BAR[0]}" ]
}

# ---- The game process ----

# proc_field NAME: a kB value from /proc/$GAME_PID/status
proc_field() {
    awk -v k="$1:" '$1 == k { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null
}
