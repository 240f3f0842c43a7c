# Reading the game's screen and driving it as a player, for scripts that have sourced
# lib_xvfb.sh: screenshots, pixel counts, the power bar, held buttons and keys.

# shot NAME: a screenshot kept in the test's folder; prints its path.
shot() {
    local f="$E2E_TMP/$1.png"
    screenshot "$f"
    echo "$f"
}

# count_pixels FILE X Y W H CONDITION: pixels of the region for which the awk CONDITION on
# r, g, b holds.
count_pixels() {
    _e2e_convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
        awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$6"') n++ } END { print n + 0 }'
}

WHITE='r > 240 && g > 240 && b > 240'
RED_TEXT='r > 200 && g < 150 && b < 160 && r - g > 100'
BAR_RED='r > 180 && r < 225 && g < 30 && b < 30'

# Right end of the power bar on its middle row (720 below the top), 50 when there is none.
bar_end() {
    _e2e_convert "$1" -crop "1024x1+0+720" +repage -depth 8 txt:- |
        awk -v FS='[(),:]+' 'NR > 1 { x = $1; r = $4; g = $5; b = $6
            if (x >= 50 && r > 180 && r < 225 && g < 30 && b < 30) end = x + 1 }
            END { print (end ? end : 50) }'
}

# Differing pixels of the 3D view between two shots (below the overlay boxes, above the bar).
scene_difference() {
    _e2e_convert "$1" "$2" -crop 1024x560+0+120 +repage miff:- |
        compare -metric AE -fuzz 8% - null: 2>&1 | awk '{ print int($1) }'
}

hold_button() {  # hold_button BUTTON SECONDS
    xdotool mousedown "$1"
    sleep "$2"
    xdotool mouseup "$1"
}

hold_key() {  # hold_key KEY SECONDS
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# The game moves its own pointer by the mouse counts, accelerated and clamped to the
# screen: large moves up and left put it in the top-left corner.
pointer_home() {
    local i
    for i in $(seq 1 8); do
        xdotool mousemove_relative -- -300 -300
        sleep 0.05
    done
    sleep 0.3
}

# enter_free_play: from the menu, the pointer onto the free-play button (its text turns
# red) and a click; false when the button never lights up or free play does not start.
enter_free_play() {
    pointer_home
    xdotool mousemove_relative -- 200 125
    sleep 0.4
    local attempt hover
    for attempt in $(seq 1 12); do
        hover=$(shot hover)
        if [ "$(count_pixels "$hover" 350 220 450 60 "$RED_TEXT")" -gt 300 ]; then
            hold_button 1 0.15
            sleep 0.5
            local play
            play=$(shot freeplay)
            [ "$(count_pixels "$play" 50 16 230 90 "$WHITE")" -gt 200 ]
            return
        fi
        xdotool mousemove_relative -- 2 2
        sleep 0.3
    done
    return 1
}
