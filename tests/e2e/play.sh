#!/bin/bash
# A player's visit: menu, hover, free play, charge, stroke, the balls rolling to rest,
# back to the menu with ESC, and F12 ends the game with exit code 0.
. "$(dirname "$0")/lib_xvfb.sh"

xvfb_start
game_start
wait_for_window "Kinesis 0.01" 60 >/dev/null || fail "no game window"
# The pointer moves once the menu is up: lying in the screen's corner while the game starts,
# it leaves the scene darker for the whole run.
wait_until 60 shows_menu || fail "no menu"

# The menu: both buttons with their texts in white, none of them red.
menu_in_white() {
    # Homed at each poll: a loaded machine can show the menu before the game has its
    # mouse, and motion before that is lost.
    pointer_home
    shows_menu menu || return 1
    local button n
    for button in FREE_PLAY_BUTTON EXIT_BUTTON; do
        local -n rect=$button
        n=$(count_pixels "$SHOT" "${rect[@]}" "$WHITE") && [ "$n" -gt 300 ] || return 1
        n=$(count_pixels "$SHOT" "${rect[@]}" "$RED_TEXT") && [ "$n" -lt 30 ] || return 1
    done
}
wait_until 20 menu_in_white || fail "menu: the buttons do not both show white text ($SHOT)"

# Hover the free-play button: its text turns red, the exit button's stays white.
hover_free_play || fail "the free-play button never turned red under the pointer"
red=$(count_pixels "$SHOT" "${EXIT_BUTTON[@]}" "$RED_TEXT") && [ "$red" -lt 30 ] ||
    fail "the exit button is red too"

# A click enters free play: the overlay's boxes and texts replace the buttons.
wait_until 60 _click_and_check shows_free_play freeplay || fail "no free play after the click ($SHOT)"
[ "$(bar_end "$SHOT")" -eq "${POWER_BAR[0]}" ] || fail "a power bar before any charge"

# That first view is the picture the test backend draws offscreen (the Linux build's
# bench_shots in KINESIS_NATIVE_DIR): the same through this system's window, context and
# driver. Only the two sphere-mapped balls follow the clock.
if [ -n "${KINESIS_NATIVE_DIR:-}" ]; then
    tool=$KINESIS_NATIVE_DIR/bench/bench_shots
    [ -x "$tool" ] || fail "no $tool to draw the Linux build's free play"
    mkdir -p "$E2E_TMP/linux" && env -u DISPLAY "$tool" --out "$E2E_TMP/linux" >"$E2E_TMP/shots.log" 2>&1 ||
        fail "bench_shots failed: $(tail -n 3 "$E2E_TMP/shots.log")"
    db=$(compare -metric PSNR "$SHOT" "$E2E_TMP/linux/view-start.ppm" null: 2>&1)
    echo "free play against the Linux build's: PSNR $db dB"
    awk -v d="$db" 'BEGIN { exit !(d == "inf" || d + 0 >= 40) }' ||
        fail "free play differs from the Linux build's: $db dB ($SHOT)"
else
    echo "free play not compared with the Linux build's (no KINESIS_NATIVE_DIR: no benchmarks here)"
fi

# Holding the right button grows the bar. A slow machine may take its first shot only once
# the charge has reached its cap (3 s), or stands a frame above it: that bar has grown.
xdotool mousedown 3
wait_until 20 bar_beyond 60 charge1 || fail "no power bar while charging"
end1=$BAR_END
if [ "$end1" -ge $((BAR_CAP_END - 2)) ]; then
    echo "the first shot of the charge shows the bar at its cap ($end1)"
else
    wait_until 20 bar_beyond "$end1" charge2 || fail "the bar did not grow past $end1"
fi
end2=$BAR_END
charge2=$SHOT
bar_top=${POWER_BAR[1]} bar_height=${POWER_BAR[3]}
[ "$(count_pixels "$charge2" "${POWER_BAR[0]}" "$bar_top" "$((end2 - POWER_BAR[0]))" \
     "$bar_height" "$BAR_RED")" -gt $(((end2 - 60) * (bar_height - 2))) ] ||
    fail "the bar is not a dark red band from $bar_top to $((bar_top + bar_height))"

# Releasing it strikes: the bar is gone and the view changes to the overview. At full power
# the cue ball rolls for 15 s, time enough for a slow machine to see the overview.
wait_until 20 bar_beyond $((BAR_CAP_END - 3)) || fail "the bar did not reach its cap ($BAR_END)"
xdotool mouseup 3
overview() {
    no_bar rolling || return 1
    local changed
    changed=$(table_difference "$charge2" "$SHOT") && [ "$changed" -gt 10000 ]
}
wait_until 10 overview || fail "the bar stays or the view hardly changed after the stroke"
rolling=$SHOT

# Once the cue ball stops, the orbit view (and the cue) come back: the picture is again
# close to the one before the stroke, far from the overview.
orbit_back() {
    _e2e_shot waiting || return 1
    local to_orbit to_overview
    to_orbit=$(table_difference "$charge2" "$SHOT") &&
        to_overview=$(table_difference "$rolling" "$SHOT") &&
        [ "$to_orbit" -lt "$to_overview" ]
}
wait_until 60 orbit_back || fail "the orbit view did not come back"

# At rest the power charges again.
xdotool mousedown 3
wait_until 20 bar_beyond 60 charge-again || fail "no power bar after the balls stopped"

# ESC with the button still down: the way to the menu resets the table anyway.
press_until 30 Escape shows_menu menu-again || fail "ESC did not return to the menu"
xdotool mouseup 3
menu_without_bar() {
    shows_menu menu-again && no_bar menu-again
}
wait_until 20 menu_without_bar || fail "ESC did not return to the menu without the power bar"

# F12 ends the game with exit code 0.
quit_game
[ "$GAME_STATUS" -eq 0 ] || fail "F12: exit status $GAME_STATUS"
echo "play: ok"
