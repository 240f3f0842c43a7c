# Input helpers for driving the real game under Xvfb with xdotool (after lib_xvfb.sh).
# The game polls its devices once per frame, so keys and buttons are held for a few frames.

proc_field() {  # proc_field NAME: a kB value from /proc/$GAME_PID/status
    awk -v k="$1:" '$1 == k { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null
}

hold_key() {  # hold_key KEY SECONDS: the game polls once per frame, so hold for a few frames
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

hold_button() {  # hold_button BUTTON SECONDS
    xdotool mousedown "$1"
    sleep "$2"
    xdotool mouseup "$1"
}

rand_sleep() {  # rand_sleep MIN_MS MAX_MS
    local ms=$(( $1 + RANDOM % ($2 - $1 + 1) ))
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
}

# The menu pointer accumulates accelerated relative motion inside the screen. A large move
# pins it to the top-left corner; 288,125 counts (doubled by the acceleration) then put it on
# the free-play button. Whatever the split of the motion over frames, it stays above the exit
# button, so a random run never quits by itself.
click_free_play() {
    xdotool mousemove_relative -- -3000 -3000
    sleep 0.15
    xdotool mousemove_relative -- 288 125
    sleep 0.15
    hold_button 1 0.15
}

stroke() {  # charge with the right button, turning the aim, then strike
    xdotool mousedown 3
    rand_sleep 100 300
    local i
    for i in $(seq 1 $((RANDOM % 4))); do
        xdotool mousemove_relative -- $((RANDOM % 81 - 40)) $((RANDOM % 41 - 20))
        rand_sleep 50 400
    done
    xdotool mouseup 3
}

