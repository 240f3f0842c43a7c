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
sleep 3
info=$(wine_window "Vantor Engine Game Maker" "Kinesis 0.01")
[ "$info" = "Vantor Engine Game Maker|Kinesis 0.01|1024x768|0,0" ] ||
    fail "the window as Windows sees it: '$info'"
[ "$(window_size "$win")" = 1024x768 ] || fail "X window is $(window_size "$win")"
[ -z "$(wine_boxes)" ] || fail "a message box with the data in place"
shot=$E2E_TMP/menu.png
screenshot "$shot"
for y in 220 380; do
    n=$(whites "$shot" 350 "$y" 450 60)
    [ "$n" -gt 300 ] || fail "menu: no button text at y $y ($n white pixels)"
done
[ "$(distinct_colours "$shot")" -gt 1000 ] || fail "the table is not drawn behind the menu"
xdotool keydown F12; sleep 0.2; xdotool keyup F12
game_wait 20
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
sleep 1
xdotool keydown F12; sleep 0.2; xdotool keyup F12
game_wait 20
[ "$GAME_STATUS" -eq 0 ] || fail "without data, F12: exit status $GAME_STATUS"
echo "ok: without data the $answered boxes are answered and F12 gives exit code 0"
wine_stop
