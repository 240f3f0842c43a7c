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
# Away from the buttons, once the menu is up: lying in the screen's corner while the game
# starts, the pointer leaves the scene darker for the whole run.
wait_until 30 shows_menu || fail "no menu"
pointer_home

# The menu over the textured table: both buttons' texts in white, the cloth below them.
menu_over_table() {
    shows_menu menu || return 1
    local n
    n=$(count_pixels "$SHOT" "${FREE_PLAY_BUTTON[@]}" "$WHITE") && [ "$n" -gt 300 ] || return 1
    n=$(count_pixels "$SHOT" "${EXIT_BUTTON[@]}" "$WHITE") && [ "$n" -gt 300 ] || return 1
    n=$(count_pixels "$SHOT" 420 470 180 90 "$CLOTH_BLUE") && [ "$n" -gt 9000 ] || return 1
    n=$(distinct_colours "$SHOT") && [ "$n" -ge 500 ]
}
wait_until 30 menu_over_table || fail "no menu over the textured table ($SHOT)"
game_running || fail "the packaged game exited early"
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$ROOT/usr/share/games/kinesis" ] ||
    fail "game runs in $(readlink "/proc/$GAME_PID/cwd"), not in the packaged data directory"
[ "$(readlink "/proc/$GAME_PID/exe")" = "$ROOT/usr/lib/games/kinesis/kinesis" ] ||
    fail "the running binary is $(readlink "/proc/$GAME_PID/exe")"

quit_game
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after F12"
echo "packaged game reached the menu and quit with 0"
