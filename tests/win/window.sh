#!/bin/bash
# The zip's kinesis.exe under Wine on a private Xvfb: its window as Windows and X see it, the
# menu drawn, F12 ending it with exit code 0; and without veri/ the boxes, answered, then F12.
: "${KINESIS_BUILD_DIR:=${KINESIS_WIN_DIR:?KINESIS_WIN_DIR must name the Windows build directory}}"
. "$(dirname "$0")/../e2e/lib_xvfb.sh"
. "$(dirname "$0")/lib_wine.sh"

zip=$KINESIS_WIN_DIR/kinesis-0.01-win64.zip
[ -f "$zip" ] || fail "no $zip (run scripts/build-windows)"

# whites FILE X Y W H: near-white pixels of a region (the menu's button texts).
whites() {
    _e2e_convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
        awk -v FS='[(),]+' 'NR > 1 && $3 > 240 && $4 > 240 && $5 > 240 { n++ } END { print n + 0 }'
}

# f12_ends_game: presses F12 and gives the game 5 s to exit. Wine hands the window the
# keyboard a moment after it shows, and there is nothing to see when it has: the key is
# pressed again until the game exits.
f12_ends_game() {
    xdotool keydown F12
    sleep 0.2  # held for a few of the game's frames, which poll the keyboard
    xdotool keyup F12
    wait_until 5 game_gone
}

# as_windows_sees_it: the window's class, title, size and place read inside Wine.
as_windows_sees_it() {
    info=$(wine_window "Vantor Engine Game Maker" "Kinesis 0.01")
    [ "$info" = "Vantor Engine Game Maker|Kinesis 0.01|1024x768|0,0" ]
}

# menu_drawn: both buttons' texts and the table behind them are on the screen.
menu_drawn() {
    shot=$E2E_TMP/menu.png
    screenshot "$shot" || return 1
    local y n
    for y in 220 380; do
        n=$(whites "$shot" 350 "$y" 450 60)
        [ "$n" -gt 300 ] || return 1
    done
    [ "$(distinct_colours "$shot")" -gt 1000 ]
}

xvfb_start 1024x768x24
wine_prefix_ready
game=$(wine_unpack "$zip" "$E2E_TMP/zip")
for f in README.txt licences/SDL2.LICENSE.txt licences/libopenmpt.LICENSE \
         licences/libjpeg-turbo.copyright veri/fantasy.xm veri/model/masad.bin; do
    [ -s "$game/$f" ] || fail "the zip has no $f"
done

# ---- With its data ----
game_start "$game" "$game/kinesis"
win=$(wait_for_window "Kinesis 0.01" 60) || fail "no window titled Kinesis 0.01"
info=
wait_until 60 as_windows_sees_it || fail "the window as Windows sees it: '$info'"
wait_until 60 menu_drawn || fail "the menu's two button texts and the table are not drawn ($shot)"
[ "$(window_size "$win")" = 1024x768 ] || fail "X window is $(window_size "$win")"
[ -z "$(wine_boxes)" ] || fail "a message box with the data in place"
wait_until 60 f12_ends_game || fail "F12 did not end the game within a minute"
game_wait 5
[ "$GAME_STATUS" -eq 0 ] || fail "F12: exit status $GAME_STATUS"
echo "ok: window, class, size, menu drawn and F12 under Wine"

# ---- Without veri/: the boxes come, are answered, and the game still ends with 0 ----
rm -rf "$game/veri"
game_start "$game" "$game/kinesis"
wait_for_window "Kinesis 0.01" 60 >/dev/null || fail "no window without data"
answered=$(wine_answer_boxes 4)
[ "$answered" -ge 1 ] || fail "no message box for the missing data"
[ -z "$(wine_boxes)" ] || fail "the Return key left a message box up"
game_running || fail "the game ended after its boxes were answered"
xdotool windowfocus "$(xdotool search --onlyvisible --name '^Kinesis 0\.01$' | head -n 1)" 2>/dev/null
wait_until 60 f12_ends_game || fail "without data, F12 did not end the game within a minute"
game_wait 5
[ "$GAME_STATUS" -eq 0 ] || fail "without data, F12: exit status $GAME_STATUS"
echo "ok: without data the $answered boxes are answered and F12 gives exit code 0"
wine_stop
