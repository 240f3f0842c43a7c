#!/bin/bash
# The Wine session the Windows unit tests share (a CTest fixture): wine_session.sh start|stop
# SESSION WINDIR. start: a private Xvfb, the Wine prefix WINDIR/wineprefix made ready on it,
# the prefix for the suites without a display (WINDIR/wineprefix-nodisplay), and one server
# kept in each for the whole run (a test starting just as an idle server quits loses its
# link). SESSION then holds the display's name for tests/win/wine_run.sh. stop: ends both
# servers, whatever still runs in them, and the Xvfb.
set -u -o pipefail
action=$1 session=$2
export KINESIS_WIN_DIR=$3
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
. "$(dirname "$0")/lib_wine.sh"
main_prefix=$WINEPREFIX
bare_prefix=$KINESIS_WIN_DIR/wineprefix-nodisplay

# stop_all: both prefixes' servers, and the Xvfb this session started.
stop_all() {
    WINEPREFIX=$main_prefix wineserver -k 2>/dev/null
    WINEPREFIX=$bare_prefix wineserver -k 2>/dev/null
    if [ -s "$session/xvfb.pid" ]; then
        local pid i
        pid=$(cat "$session/xvfb.pid")
        kill -TERM "$pid" 2>/dev/null
        for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null
    fi
    rm -rf "$session"
    return 0
}

case $action in
stop)
    stop_all
    echo "Wine session stopped"
    exit 0
    ;;
start) ;;
*) fail "usage: wine_session.sh start|stop SESSION WINDIR" ;;
esac

# A session left over from a run that was cut short goes first.
stop_all
mkdir -p "$session"
export E2E_TMP=$session
. "$(dirname "$0")/../e2e/lib_display.sh"
# Its own session, and no stdout shared with CTest, so that the server outlives this test
# and CTest does not wait for it.
xvfb_launch "$session" 1024x768x24 setsid || { stop_all; fail "no private Xvfb came up for the Wine session"; }
echo "$XVFB_PID" >"$session/xvfb.pid"
echo "$DISPLAY" >"$session/display"

echo "preparing the Wine prefix in $main_prefix on $DISPLAY"
wine_prefix_ready
wineserver -p >/dev/null 2>&1 </dev/null
# Wine's desktop keeps the display it was started with, so the suites without one have a
# prefix (and a server) of their own.
echo "preparing the Wine prefix in $bare_prefix without a display"
"$(dirname "$0")/wine_run.sh" --windir "$KINESIS_WIN_DIR" --prepare || { stop_all; fail "no prefix in $bare_prefix"; }
WINEPREFIX=$bare_prefix wineserver -p >/dev/null 2>&1 </dev/null
echo "Wine session on $DISPLAY"
