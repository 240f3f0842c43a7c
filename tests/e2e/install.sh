#!/bin/bash
# Installs the build into a temporary prefix, moves the prefix, and starts the installed game
# through a symlink to its launcher from an unrelated working directory under Xvfb: the window
# opens with its data loaded, and F12 ends it with exit code 0.
. "$(dirname "$0")/lib_xvfb.sh"

staged="$E2E_TMP/staged"
cmake --install "$KINESIS_BUILD_DIR" --prefix "$staged" >"$E2E_TMP/install.log" 2>&1 ||
    { cat "$E2E_TMP/install.log" >&2; fail "cmake --install failed"; }

# Everything lands where a desktop expects it.
for f in bin/kinesis libexec/kinesis/kinesis; do
    [ -x "$staged/$f" ] || fail "$f is missing or not executable"
done
[ -f "$staged/share/applications/kinesis.desktop" ] || fail "no desktop entry"
grep -q '<svg' "$staged/share/icons/hicolor/scalable/apps/kinesis.svg" || fail "no SVG icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$staged/share/applications/kinesis.desktop" ||
        fail "desktop entry does not validate"
fi
grep -qx 'Exec=kinesis' "$staged/share/applications/kinesis.desktop" ||
    fail "desktop entry does not start the kinesis command"
diff <(cd "$KINESIS_BUILD_DIR/veri" && find . -type f | sort) \
     <(cd "$staged/share/kinesis/veri" && find . -type f | sort) ||
    fail "installed veri/ differs from the build's"

# The launcher knows no path of its own: the moved install still runs, reached by a symlink.
prefix="$E2E_TMP/moved prefix"
mv "$staged" "$prefix"
elsewhere="$E2E_TMP/elsewhere"
mkdir -p "$elsewhere/veri"  # a decoy: the game must not read the caller's directory
ln -s "$prefix/bin/kinesis" "$elsewhere/kinesis-link"

# Missing data is a clear error, not a game without textures.
mv "$prefix/share/kinesis/veri" "$prefix/share/kinesis/veri.away"
out=$("$elsewhere/kinesis-link" 2>&1) && fail "launcher succeeded without its data"
case $out in *"data directory"*missing*) ;; *) fail "unclear launcher error: $out" ;; esac
mv "$prefix/share/kinesis/veri.away" "$prefix/share/kinesis/veri"

xvfb_start
game_start "$elsewhere" "$elsewhere/kinesis-link"
wait_for_window "Kinesis 0.01" 30 >/dev/null || fail "no window titled Kinesis 0.01"
# The textured table and room give thousands of colours; untextured geometry gives a handful.
colours=
textured() {
    _e2e_shot installed || return 1
    colours=$(distinct_colours "$SHOT") && [ "$colours" -ge 500 ]
}
wait_until 30 textured || fail "screen looks untextured: ${colours:-no} colours"
game_running || fail "the installed game exited early"
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$prefix/share/kinesis" ] ||
    fail "game runs in $(readlink "/proc/$GAME_PID/cwd"), not in its data directory"

wait_until 30 shows_menu || fail "the installed game shows no menu"
quit_game
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after F12"
echo "installed game ran from a moved prefix ($colours colours on screen) and quit with 0"
