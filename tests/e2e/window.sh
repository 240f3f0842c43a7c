# The real binary's window: its size and place, a window manager's close request, the
# signals that end it, a screen larger than the game, and a machine with no display.
. "$(dirname "$0")/lib_xvfb.sh"

cd "$KINESIS_BUILD_DIR" || fail "no build directory"

# With no data the sound system reports its files in boxes; a signal while one is up ends
# the game all the same and leaves no box behind.
signal_during_box() {
    mkdir -p "$E2E_TMP/nodata"
    game_start "$E2E_TMP/nodata"
    wait_for_window "Kinesis 0.01" >/dev/null || fail "no window without data"
    wait_until 30 box_up || fail "no message box for the missing sound files"
    kill -s TERM "$GAME_PID"
    game_wait 30
    [ "$GAME_STATUS" -eq 143 ] || fail "SIGTERM during a message box gave status $GAME_STATUS"
    # The server takes the box down once its client is gone.
    wait_until 20 no_box_up || fail "a message box outlived the game"
    echo "ok: SIGTERM during a message box ends the game and its box ($1)"
}

# ---- No display: the three boxes on standard error, in order, and exit code 0 ----
expected="Kinesis 0.01: Pencere oluşturulamadi.
Kinesis 0.01: Pencere Olusturulamadi!
Kinesis 0.01: Program acilamadi!"
dead=900
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done
for case in "no display variable" "a display nobody serves" "the offscreen driver"; do
    case $case in
    "no display variable") set -- ;;
    "a display nobody serves") set -- DISPLAY=":$dead" ;;
    "the offscreen driver") set -- SDL_VIDEODRIVER=offscreen ;;
    esac
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@" \
        timeout 60 ./kinesis >"$E2E_TMP/nodisplay.out" 2>"$E2E_TMP/nodisplay.err" || status=$?
    [ "$status" -eq 0 ] || fail "with $case the game ended with $status (124: it hung)"
    boxes=$(grep -a '^Kinesis 0.01: ' "$E2E_TMP/nodisplay.err")
    if [ "$boxes" != "$expected" ]; then
        cat "$E2E_TMP/nodisplay.err" >&2
        fail "with $case the boxes were not the three expected ones"
    fi
    echo "ok: $case gives the three boxes on standard error and exit code 0"
done

# ---- Under a window manager: the window, then the manager's close ----
xvfb_start 1024x768x24
wm_start
game_start
win=$(wait_for_window "Kinesis 0.01") || fail "no window titled Kinesis 0.01"
# The manager maps the window first and makes it full screen after: wait for that to settle.
full_screen_window() { [ "$(window_size "$win")" = 1024x768 ] && [ "$(window_position "$win")" = 0,0 ]; }
wait_until 30 full_screen_window ||
    fail "window is $(window_size "$win") at $(window_position "$win"), not 1024x768 at 0,0"
# The manager asks with WM_DELETE_WINDOW only of a window that says it takes part in it;
# otherwise it would kill the client.
case $(xprop -id "$win" WM_PROTOCOLS) in
*WM_DELETE_WINDOW*) ;;
*) fail "the window does not take WM_DELETE_WINDOW" ;;
esac
dismiss_boxes >/dev/null
game_running || fail "the game ended by itself"
wmctrl -c "Kinesis 0.01" || fail "wmctrl found no window to close"
game_wait 15
[ "$GAME_STATUS" -eq 0 ] || fail "closing through the window manager gave exit code $GAME_STATUS"
grep -qi 'X Error\|BadWindow\|fatal IO' "$GAME_STDERR" && fail "X errors while closing"
echo "ok: the window manager's close request ends the game with exit code 0"
_e2e_kill "$WM_PID"
WM_PID=
_e2e_kill "$XVFB_PID"
XVFB_PID=

# ---- On a bare X server (no window manager): the whole screen as well ----
xvfb_start 1024x768x24
game_start
win=$(wait_for_window "Kinesis 0.01") || fail "no window without a window manager"
dismiss_boxes >/dev/null
wait_until 30 full_screen_window ||
    fail "window is $(window_size "$win") at $(window_position "$win") without a window manager, not 1024x768 at 0,0"
# The bottom row is drawn: in the menu the table and the room fill it with colour.
wait_until 30 shows_menu bare || fail "no menu without a window manager"
lit=$(_e2e_convert "$SHOT" -crop 1024x1+0+767 -threshold 2% -format '%[fx:mean]' info:)
awk -v m="$lit" 'BEGIN { exit !(m > 0.9) }' || fail "the bottom row is dark ($lit lit)"
kill -s TERM "$GAME_PID"
game_wait 30
echo "ok: without a window manager the window is 1024x768 at 0,0 and draws its bottom row"
_e2e_kill "$XVFB_PID"
XVFB_PID=

# ---- Signals end it as they would any program, after the display mode is put back ----
xvfb_start 1024x768x24
# Terminating and crash signals alike; no core files from the crashes.
ulimit -c 0
for sig in TERM HUP INT SEGV BUS FPE ILL ABRT; do
    game_start
    wait_for_window "Kinesis 0.01" >/dev/null || fail "no window before SIG$sig"
    dismiss_boxes >/dev/null
    game_running || fail "the game ended by itself before SIG$sig"
    kill -s "$sig" "$GAME_PID"
    game_wait 30
    want=$((128 + $(kill -l "$sig")))
    [ "$GAME_STATUS" -eq "$want" ] || fail "SIG$sig gave status $GAME_STATUS, not $want"
    echo "ok: SIG$sig ends the game as the signal does"
done
signal_during_box "full screen"

# The Return key answers a box, and the game goes on.
game_start "$E2E_TMP/nodata"
wait_for_window "Kinesis 0.01" >/dev/null || fail "no window without data"
answered=$(dismiss_boxes)
[ "$answered" -ge 1 ] || fail "no message box for the missing sound files"
[ -z "$(box_windows)" ] || fail "the Return key left a message box up"
game_running || fail "the game ended after its boxes were answered"
kill -s TERM "$GAME_PID"
game_wait 30
echo "ok: the Return key answers each of the $answered boxes and the game runs on"
_e2e_kill "$XVFB_PID"
XVFB_PID=

# ---- A screen larger than the game, without its mode: the window covers the screen ----
# (the frame scaled to it is scaled_mode.sh's)
xvfb_start 1280x1024x24
game_start
win=$(wait_for_window "Kinesis 0.01") || fail "no window on the larger screen"
covers_screen() { [ "$(window_size "$win")" = 1280x1024 ]; }
wait_until 30 covers_screen || fail "window is $(window_size "$win") on a 1280x1024 screen"
[ "$(window_position "$win")" = 0,0 ] || fail "window is at $(window_position "$win") on a 1280x1024 screen"
dismiss_boxes >/dev/null
game_running || fail "the game ended by itself on the larger screen"
echo "ok: on a larger screen the window covers it from 0,0"
kill -s TERM "$GAME_PID"
game_wait 30
signal_during_box "desktop mode"

_e2e_kill "$XVFB_PID"
XVFB_PID=

# ---- A screen smaller than the game: the box titled "Hata", then the two start-up boxes ----
xvfb_start 800x600x24
game_start
wait_for_window "Kinesis 0.01" >/dev/null || fail "no window on the small screen"
answer_box "Hata" || fail "no box titled Hata when full screen cannot be had"
wait_for_window "Kinesis 0.01" 2 >/dev/null || fail "the window did not stay up after the first box"
answer_box "Kinesis 0.01" || fail "no second box, titled with the caption"
answer_box "Kinesis 0.01" || fail "no third box, titled with the caption"
game_wait 30
[ "$GAME_STATUS" -eq 0 ] || fail "a failed start on a small screen gave exit code $GAME_STATUS"
echo "ok: on a screen too small the three boxes come in turn and the exit code is 0"

echo "window: all passed"
