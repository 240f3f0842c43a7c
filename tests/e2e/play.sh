#!/bin/bash
# A player's visit: menu, hover, free play, charge, stroke, the balls rolling to rest,
# back to the menu with ESC, and F12 ends the game with exit code 0.
. "$(dirname "$0")/lib_xvfb.sh"

. "$(dirname "$0")/lib_play.sh"

xvfb_start
game_start
wait_for_window "Kinesis 0.01" >/dev/null || fail "no game window"
sleep 2
pointer_home

# The menu: both buttons with their texts in white, none of them red.
menu=$(shot menu)
for y in 220 380; do
    white=$(count_pixels "$menu" 350 "$y" 450 60 "$WHITE")
    red=$(count_pixels "$menu" 350 "$y" 450 60 "$RED_TEXT")
    [ "$white" -gt 300 ] || fail "menu: button at y $y shows no white text ($white)"
    [ "$red" -lt 30 ] || fail "menu: button at y $y is red with the pointer away ($red)"
done

# Hover the free-play button: from the corner, accelerated counts (x 2 above 6 counts)
# bring the pointer to about (400, 250). Nudge until the text is red.
xdotool mousemove_relative -- 200 125
sleep 0.4
hovered=
for attempt in $(seq 1 12); do
    hover=$(shot hover)
    red=$(count_pixels "$hover" 350 220 450 60 "$RED_TEXT")
    if [ "$red" -gt 300 ]; then hovered=1; break; fi
    xdotool mousemove_relative -- 2 2
    sleep 0.3
done
[ -n "$hovered" ] || fail "the free-play button never turned red under the pointer"
[ "$(count_pixels "$hover" 350 380 450 60 "$RED_TEXT")" -lt 30 ] ||
    fail "the exit button is red too"

# A click enters free play: the overlay's boxes and texts replace the buttons.
hold_button 1 0.15
sleep 0.5
play=$(shot freeplay)
[ "$(count_pixels "$play" 350 220 450 60 "$RED_TEXT")" -lt 30 ] || fail "still in the menu"
[ "$(count_pixels "$play" 50 16 230 90 "$WHITE")" -gt 200 ] || fail "no free-play title"
[ "$(count_pixels "$play" 610 20 390 85 "$WHITE")" -gt 200 ] || fail "no result and hint lines"
[ "$(bar_end "$play")" -eq 50 ] || fail "a power bar before any charge"

# Holding the right button grows the bar.
xdotool mousedown 3
sleep 0.6
charge1=$(shot charge1)
sleep 0.6
charge2=$(shot charge2)
end1=$(bar_end "$charge1")
end2=$(bar_end "$charge2")
[ "$end1" -gt 60 ] || fail "no power bar while charging"
[ "$end2" -gt "$end1" ] || fail "the bar did not grow ($end1 then $end2)"
[ "$(count_pixels "$charge2" 50 700 "$((end2 - 50))" 40 "$BAR_RED")" -gt $(((end2 - 60) * 38)) ] ||
    fail "the bar is not a dark red band from 700 to 740"

# Releasing it strikes: the bar is gone and the view changes to the overview.
xdotool mouseup 3
sleep 0.4
rolling=$(shot rolling)
[ "$(bar_end "$rolling")" -eq 50 ] || fail "the bar stays after the stroke"
changed=$(scene_difference "$charge2" "$rolling")
[ "$changed" -gt 20000 ] || fail "the picture hardly changed after the stroke ($changed)"

# Once the cue ball stops, the orbit view (and the cue) come back: the picture is again
# close to the one before the stroke, far from the overview.
back=
for i in $(seq 1 60); do
    sleep 0.5
    now=$(shot "waiting-$i")
    to_orbit=$(scene_difference "$charge2" "$now")
    to_overview=$(scene_difference "$rolling" "$now")
    if [ "$to_orbit" -lt "$to_overview" ]; then back=1; break; fi
    rm -f "$now"
done
[ -n "$back" ] || fail "the orbit view did not come back"
# At rest the power charges again.
xdotool mousedown 3
sleep 0.4
again=$(shot charge-again)
[ "$(bar_end "$again")" -gt 60 ] || fail "no power bar after the balls stopped"

# ESC with the button still down: the way to the menu resets the table anyway.
hold_key Escape 0.2
xdotool mouseup 3
sleep 0.6
menu2=$(shot menu-again)
[ "$(count_pixels "$menu2" 350 380 450 60 "$WHITE")" -gt 300 ] || fail "ESC did not return to the menu"
[ "$(bar_end "$menu2")" -eq 50 ] || fail "the power bar is shown in the menu"

# F12 ends the game with exit code 0.
hold_key F12 0.2
game_wait 10
[ "$GAME_STATUS" -eq 0 ] || fail "F12: exit status $GAME_STATUS"
echo "play: ok"
