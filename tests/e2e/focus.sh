#!/bin/bash
# A button or key let go while another window has the focus is up when the game has it
# again: under a window manager, the right button held in free play, another window
# activated, the button released over it, the game activated again: no stroke and no
# charge until the button is pressed anew. The same for a held camera key.
. "$(dirname "$0")/lib_xvfb.sh"

OTHER_PID=
end_other() {
    [ -n "$OTHER_PID" ] && kill "$OTHER_PID" 2>/dev/null
    wait "$OTHER_PID" 2>/dev/null
    OTHER_PID=
}
trap 'end_other; _e2e_cleanup' EXIT

activate() {  # activate WINDOW: through the window manager, as a click on it would
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || fail "could not activate window $1"
    sleep 0.15  # a few game frames, so that the game polls its devices with the new focus
}

# front_again NAME: the game activated until it shows free play (the shot in SHOT, NAME.png).
# Full screen, the game minimises itself a moment after it loses the focus; when that comes
# after an activation, the game is minimised again, and a player would click it once more.
front_again() {
    local i
    for i in 1 2 3 4 5; do
        activate "$game"
        wait_until 4 shows_free_play "$1" && return 0
    done
    echo "the game's window: $(xprop -id "$game" WM_STATE _NET_WM_STATE 2>&1 | tr '\n' ' ')" >&2
    return 1
}

# leave_and_return ACTION NAME: activates the other window, does ACTION there with the
# pointer over it, and brings the game back in front (its first shot there: NAME.png).
leave_and_return() {
    activate "$other"
    xdotool mousemove 512 384
    sleep 0.1  # the motion reaches the other window before the action
    $1
    sleep 0.1  # and the action before the focus goes back
    front_again "$2" || fail "the game did not come back in front"
    sleep 0.5  # frames in front again, in which a stroke or a charge would begin
}

xvfb_start
wm_start
game_start
game=$(wait_for_window "Kinesis 0.01") || fail "no game window"
dismiss_boxes >/dev/null
wait_until 20 shows_menu || fail "no menu"
enter_free_play || fail "free play did not start"

# ---- The right button, released in the other window ----
# The other program's window, in the middle of the screen, made before the game is used.
xmessage -geometry 300x120+362+324 -timeout 300 "another program" &
OTHER_PID=$!
other=$(wait_for_window "xmessage") || fail "the other window did not appear"
# Held briefly: the power goes on charging while the game is in the background (it reads no
# input there), and must stay clear of the cap for a change to show. On a loaded machine the
# game may not see so short a press before the focus goes, or the round trip may take long
# enough to reach the cap; either way the round trip is made again (from a table reset
# through the menu after a charge). A stroke fails the test whenever it comes.
charge_checked=
for attempt in 1 2 3 4 5; do
    # Full screen, the game is minimised while another window has the focus: it is seen
    # back in front before each reading.
    front_again before || fail "the game did not come back in front"
    before=$SHOT
    xdotool mousedown 3
    sleep 0.15  # a few frames of charge
    leave_and_return "xdotool mouseup 3" back0
    front_again back1 || fail "the game did not stay in front"
    back1=$SHOT
    sleep 1  # the time in which a charge that went on would show
    back2=$(shot back2)
    # A stroke turns the view to the overview; a press the game saw leaves the power shown.
    changed=$(table_difference "$before" "$back2") && [ -n "$changed" ] || fail "no reading of the screen"
    [ "$changed" -lt 10000 ] || fail "the release in the other window struck ($changed pixels changed)"
    left=$(bar_end "$back1")
    if [ "$left" -le 60 ]; then
        echo "no charge before the focus went (attempt $attempt): the press was too short to be seen"
        continue
    fi
    if [ "$left" -lt 900 ]; then
        charge_checked=1
        break
    fi
    echo "the bar reached $left before the focus came back (attempt $attempt): whether it" \
         "charges cannot be told at the cap; again from the menu"
    press_until 30 Escape shows_menu menu || fail "ESC did not return to the menu"
    enter_free_play || fail "free play did not start again"
done
if [ -n "$charge_checked" ]; then
    # The power charged before the focus went stays as it was, not growing.
    [ "$(bar_end "$back2")" -eq "$left" ] ||
        fail "the power bar charges by itself after the focus came back ($left, then $(bar_end "$back2"))"
    echo "ok: a right button released in another window neither strokes nor charges"
    base=$left
else
    echo "ok: a right button released in another window does not stroke (5 round trips were" \
         "too slow to see whether it charges)"
    # From a table reset through the menu: the fresh press below starts from no power.
    press_until 30 Escape shows_menu menu || fail "ESC did not return to the menu"
    enter_free_play || fail "free play did not start again"
    base=60
fi

# A fresh press charges again and its release strikes.
xdotool mousedown 3
wait_until 20 bar_beyond "$base" again || fail "a fresh press does not charge"
# Struck at a third of full power or more, the cue ball rolls for 5 s or more: time enough
# to see the overview.
[ "$base" -ge 350 ] ||
    { wait_until 20 bar_beyond 350 again || fail "the bar did not grow past 350 ($BAR_END)"; }
again=$SHOT
xdotool mouseup 3
struck() {  # the bar is gone and the view is the overview
    no_bar rolling || return 1
    local changed
    changed=$(table_difference "$again" "$SHOT") && [ "$changed" -gt 10000 ]
}
wait_until 10 struck || fail "a fresh release does not strike"
echo "ok: a fresh press charges and its release strikes"

# ---- A camera key, released in the other window, on a table at rest ----
# From the menu the table is reset: the cue ball at rest, the orbit view, nothing moving.
press_until 30 Escape shows_menu menu || fail "ESC did not return to the menu"
enter_free_play || fail "free play did not start again"
key_checked=
for attempt in 1 2 3 4 5; do
    front_again fresh || fail "the game is not in front"
    fresh=$SHOT
    # An arrow key turns the orbit camera without end: held, then let go in the other window.
    xdotool keydown Left
    sleep 0.4  # held for some frames: the camera turns
    leave_and_return "xdotool keyup Left" still0
    front_again still1 || fail "the game did not stay in front"
    still1=$SHOT
    sleep 1  # the time in which a camera that went on turning would show
    still2=$(shot still2)
    turned=$(table_difference "$fresh" "$still1") && [ -n "$turned" ] || fail "no reading of the screen"
    moved=$(table_difference "$still1" "$still2") && [ -n "$moved" ] || fail "no reading of the screen"
    [ "$moved" -lt 1000 ] ||
        fail "the camera keeps turning after its key was let go elsewhere ($moved pixels)"
    if [ "$turned" -gt 3000 ]; then
        key_checked=1
        break
    fi
    echo "the camera did not turn before the focus went (attempt $attempt): the press was too short to be seen"
done
[ -n "$key_checked" ] || fail "the camera key was not seen in 5 presses"
echo "ok: a key released in another window is up when the game is back in front"
end_other

# ESC back to the menu, where F12 ends the game with exit code 0.
press_until 30 Escape shows_menu menu || fail "ESC did not return to the menu"
quit_game
[ "$GAME_STATUS" -eq 0 ] || fail "F12: exit status $GAME_STATUS"
echo "focus: all passed"
