# Shared helpers for running the Windows build under Wine. Source after tests/e2e/lib_xvfb.sh.
# KINESIS_WIN_DIR names the Windows build directory (scripts/build-windows); the Wine prefix
# lives inside it, so nothing outside the build is touched.

: "${KINESIS_WIN_DIR:?KINESIS_WIN_DIR must name the Windows build directory}"
export WINEPREFIX="$KINESIS_WIN_DIR/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No offer to install Mono or Gecko, no menu entries on the host.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

for tool in wine wineboot wineserver xdotool xwininfo unzip; do
    command -v "$tool" >/dev/null || fail "$tool not found (run scripts/install-deps)"
done

# wine_prefix_ready: makes the private prefix on first use (needs DISPLAY).
wine_prefix_ready() {
    [ -f "$WINEPREFIX/.ready" ] && return 0
    rm -rf "$WINEPREFIX"
    wineboot --init >"$E2E_TMP/wineboot.log" 2>&1 || { cat "$E2E_TMP/wineboot.log" >&2; fail "wineboot failed"; }
    wineserver -w
    touch "$WINEPREFIX/.ready"
}

# wine_stop: ends the prefix's server and whatever still runs in it.
wine_stop() {
    wineserver -k 2>/dev/null || true
}

# wine_window CLASS TITLE: "CLASS|TITLE|WIDTHxHEIGHT|X,Y" of the game's window as Windows sees it.
wine_window() {
    wine "$KINESIS_WIN_DIR/game/wintool.exe" window "$1" "$2" 2>/dev/null | tr -d '\r'
}

# wine_boxes [TITLE]: X ids of the game's windows titled TITLE (default "Hata", which only
# the message boxes are). Wine gives every window of a program the program's name as class.
wine_boxes() {
    local title=${1:-Hata}
    xwininfo -root -tree 2>/dev/null |
        awk -v want="\"$title\": (\"kinesis.exe\"" 'index($0, want) { print $1 }'
}

# wine_answer_boxes [SECONDS]: answers every box titled "Hata" with the Return key until none
# has come for SECONDS (default 3); prints how many were answered. Wine's box takes a moment
# to draw and take the focus, hence the pauses.
wine_answer_boxes() {
    answer_boxes wine_boxes "${1:-3}" 900 "0.3 0.2 0.5"
}

# wine_launcher FILE ARGS: writes FILE, a command that runs `wine ARGS` (shell words, expanded
# when it runs; $here is FILE's folder) and gives the game's window the focus once it is up.
wine_launcher() {
    {
        echo '#!/bin/bash'
        echo 'here=$(cd "$(dirname "$0")" && pwd)'
        echo "wine $2 &"
        cat <<'SCRIPT'
pid=$!
trap 'kill -TERM $pid 2>/dev/null; wait $pid; exit $?' TERM INT HUP
(
    for i in $(seq 1 300); do
        id=$(xdotool search --onlyvisible --name '^Kinesis 0\.01$' 2>/dev/null | head -n 1)
        # Wine maps the window before it takes a focus request; the pause lets it get there.
        if [ -n "$id" ]; then sleep 0.5; xdotool windowfocus "$id" 2>/dev/null; exit 0; fi
        kill -0 $pid 2>/dev/null || exit 0
        sleep 0.1
    done
) &
wait $pid
exit $?
SCRIPT
    } >"$1"
    chmod +x "$1"
}

# wine_unpack ZIP DIR: unpacks the zip into DIR and puts beside kinesis.exe a command
# `kinesis` that plays it under Wine (what lib_xvfb's game_start runs). The X server has no
# window manager, so that command hands the window the input focus once it shows; Wine
# activates a window (and DirectInput acquires its devices) only with the focus.
wine_unpack() {
    local zip=$1 dir=$2
    rm -rf "$dir"
    mkdir -p "$dir"
    unzip -q "$zip" -d "$dir" || fail "cannot unpack $zip"
    local game
    game=$(dirname "$(find "$dir" -name kinesis.exe | head -n 1)")
    [ -f "$game/kinesis.exe" ] || fail "no kinesis.exe in $zip"
    wine_launcher "$game/kinesis" '"$here/kinesis.exe"'
    echo "$game"
}
