# The lit 3D scene of the menu has the same brightness whatever the pointer's place when the
# game starts. The scene's material tracks the colour it is drawn in (white); with a driver
# that kept the material set at start-up instead, every run whose pointer never lit a button
# red showed the walls, floor and balls about a third as bright and tinted green.
. "$(dirname "$0")/lib_xvfb.sh"

xvfb_start
wm_start

# menu_level X Y: starts the game with the pointer at X,Y, sets LEVEL to the mean level of
# the menu's scene beside the buttons, and quits.
LEVEL=
menu_level() {
    xdotool mousemove "$1" "$2"
    game_start
    wait_for_window "Kinesis 0.01" >/dev/null || fail "no window (pointer at $1,$2)"
    wait_until 20 shows_menu "start-$1-$2" || fail "no menu (pointer at $1,$2)"
    # A few frames more, past the first one with its loading time.
    sleep 0.5
    local f
    f=$(shot "menu-$1-$2") || fail "no screenshot (pointer at $1,$2)"
    LEVEL=$(mean_level "$f" "${MENU_SCENE[@]}") || fail "no reading (pointer at $1,$2)"
    quit_game
    [ "$GAME_STATUS" -eq 0 ] || fail "the game ended with $GAME_STATUS (pointer at $1,$2)"
}

# The centre of the screen puts the pointer on the exit button, which is then drawn red.
menu_level 512 384
centred=$LEVEL
[ "$centred" -gt 40 ] || fail "the scene is dark even with the pointer centred (level $centred)"
echo "ok: pointer centred at start: scene level $centred"

for place in "100 100" "1000 20"; do
    set -- $place
    menu_level "$1" "$2"
    level=$LEVEL
    # The view turns between the two shots, which moves the level by a few steps only.
    [ $((level * 10)) -ge $((centred * 8)) ] ||
        fail "with the pointer at $1,$2 at start the scene is at level $level, centred $centred"
    echo "ok: pointer at $1,$2 at start: scene level $level"
done
