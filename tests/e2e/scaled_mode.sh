#!/bin/bash
# A screen without a 1024 x 768 mode shows the game as a monitor shows a scaled mode: the
# game's frame fills the screen with its 4:3 shape kept, centred, black beside it; the mouse
# still drives the menu; on exit the screen is as it was. With and without a window manager.
# On a 1024 x 768 screen the window is the screen and nothing is scaled.
# KINESIS_SHOTS_DIR=DIR keeps a picture of each screen's menu there.
. "$(dirname "$0")/lib_xvfb.sh"

# The frame's place on the screen (WxH+X+Y) while a case runs; screenshots are cut to it and
# sampled back to 1024 x 768, so the layout checks read the game's own frame. The scaling
# blends the edges of thin white text, so white is a little less white there.
FIT=
SHARP_WHITE=$WHITE
screenshot() {
    if [ -n "$FIT" ]; then
        import -window root miff:- | _e2e_convert - -crop "$FIT" +repage -sample '1024x768!' "$1"
    else
        import -window root "$1"
    fi
}

root_size() {
    xdpyinfo | awk '/dimensions:/ { print $2 }'
}

# black W H X Y FILE: the region is black (a little blending at the frame's edge allowed).
black() {
    local level
    level=$(_e2e_convert "$5" -crop "$1x$2+$3+$4" +repage -colorspace gray -format '%[fx:int(255*maxima+0.5)]\n' info:) &&
        [ "$level" -le 8 ]
}

# screen_case WIDTH HEIGHT WM(0|1)
screen_case() {
    local width=$1 height=$2 wm=$3
    local label="${width}x${height}-$([ "$wm" = 1 ] && echo openbox || echo bare)"
    xvfb_start "${width}x${height}x24"
    [ "$wm" = 1 ] && wm_start
    local before
    before=$(root_size) || fail "$label: no screen size"

    # The largest 4:3 rectangle that fits, centred.
    local fw fh
    if [ $((width * 3)) -le $((height * 4)) ]; then
        fw=$width fh=$((width * 3 / 4))
    else
        fw=$((height * 4 / 3)) fh=$height
    fi
    local fx=$(((width - fw) / 2)) fy=$(((height - fh) / 2))
    if [ "$width" = 1024 ] && [ "$height" = 768 ]; then
        FIT= WHITE=$SHARP_WHITE
    else
        FIT="${fw}x${fh}+${fx}+${fy}" WHITE='r > 200 && g > 200 && b > 200'
    fi

    game_start
    local win
    win=$(wait_for_window "Kinesis 0.01") || fail "$label: no window"
    dismiss_boxes >/dev/null
    wait_until 30 shows_menu "menu-$label" || fail "$label: the game's menu does not fill the screen"
    wait_until 10 sh -c "[ \"\$(xdotool getwindowgeometry '$win' | awk '/Geometry/ { print \$2 }')\" = '${width}x${height}' ]" ||
        fail "$label: the window is $(window_size "$win"), not the screen"
    [ "$(window_position "$win")" = 0,0 ] || fail "$label: the window is at $(window_position "$win")"

    local full="$E2E_TMP/full-$label.png"
    import -window root "$full" || fail "$label: no screenshot"
    if [ -n "${KINESIS_SHOTS_DIR:-}" ]; then
        mkdir -p "$KINESIS_SHOTS_DIR" && cp "$full" "$KINESIS_SHOTS_DIR/menu-$label.png"
    fi
    # Black beside the frame, left and right or above and below; the frame itself is drawn.
    if [ "$fx" -gt 1 ]; then
        black $((fx - 1)) "$height" 0 0 "$full" || fail "$label: the left border is not black"
        black $((fx - 1)) "$height" $((fx + fw + 1)) 0 "$full" || fail "$label: the right border is not black"
    fi
    if [ "$fy" -gt 1 ]; then
        black "$width" $((fy - 1)) 0 0 "$full" || fail "$label: the top border is not black"
        black "$width" $((fy - 1)) 0 $((fy + fh + 1)) "$full" || fail "$label: the bottom border is not black"
    fi
    # The bottom-right of the frame holds the menu's scene (an island would leave it black).
    local n
    n=$(count_pixels "$SHOT" "${MENU_SCENE[@]}" 'r + g + b > 60') && [ "$n" -gt 5000 ] ||
        fail "$label: the right part of the frame is empty ($n lit pixels)"

    # The mouse, relative as ever, reaches the free-play button through the scaling.
    click_free_play
    wait_until 10 shows_free_play "free-play-$label" || fail "$label: the mouse did not start free play"

    hold_key Escape 0.2
    wait_until 10 shows_menu "menu-again-$label" || fail "$label: ESC did not return to the menu"
    hold_key F12 0.2
    game_wait 10
    [ "$GAME_STATUS" -eq 0 ] || fail "$label: exit status $GAME_STATUS"
    [ "$(root_size)" = "$before" ] || fail "$label: the screen is $(root_size) after the game, was $before"
    echo "ok: $label"

    FIT=
    _e2e_kill "$WM_PID"
    WM_PID=
    _e2e_kill "$XVFB_PID"
    XVFB_PID=
}

for wm in 0 1; do
    screen_case 1920 1080 "$wm"
    screen_case 1280 1024 "$wm"
    screen_case 1024 768 "$wm"
done
echo "scaled_mode: all passed"
