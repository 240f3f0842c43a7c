#!/bin/bash
# The package's game, unpacked with dpkg-deb into a temporary root, started through its
# /usr/games command from an unrelated directory under Xvfb: it runs the packaged binary in
# the packaged data directory, reaches the menu, and F12 ends it with exit code 0.
. "$(dirname "$0")/lib_package.sh"
unpack

elsewhere="$E2E_TMP/elsewhere"
mkdir -p "$elsewhere/veri"  # a decoy: the game must not read the caller's directory

xvfb_start
game_start "$elsewhere" "$ROOT/usr/games/kinesis"
wait_for_window "Kinesis 0.01" 30 >/dev/null || fail "no window titled Kinesis 0.01"
sleep 2
game_running || fail "the packaged game exited early"
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$ROOT/usr/share/games/kinesis" ] ||
    fail "game runs in $(readlink "/proc/$GAME_PID/cwd"), not in the packaged data directory"
[ "$(readlink "/proc/$GAME_PID/exe")" = "$ROOT/usr/lib/games/kinesis/kinesis" ] ||
    fail "the running binary is $(readlink "/proc/$GAME_PID/exe")"

# The game's pointer to the top-left corner, away from the buttons.
for i in $(seq 1 8); do
    xdotool mousemove_relative -- -300 -300
    sleep 0.05
done
sleep 0.5
menu="$E2E_TMP/menu.png"
screenshot "$menu"
# The menu over the textured table: both buttons' texts in white, the cloth below them.
for y in 220 380; do
    [ "$(count_pixels "$menu" 350 "$y" 450 60 "$WHITE")" -gt 300 ] ||
        fail "no menu button text at y $y"
done
[ "$(count_pixels "$menu" 420 470 180 90 "$CLOTH_BLUE")" -gt 9000 ] || fail "no table under the menu"
[ "$(distinct_colours "$menu")" -ge 500 ] || fail "the menu looks untextured"

xdotool keydown F12
sleep 0.2
xdotool keyup F12
game_wait 15
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after F12"
echo "packaged game reached the menu and quit with 0"
