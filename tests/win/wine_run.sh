#!/bin/bash
# Runs a cross-built test exe under Wine for CTest (the exes' CROSSCOMPILING_EMULATOR):
#   wine_run.sh --windir WINDIR --session SESSION [--no-display] EXE ARGS...
#   wine_run.sh --windir WINDIR --prepare
# A test case runs in the session of tests/win/wine_session.sh (its Xvfb, the prefix
# WINDIR/wineprefix and its server); with --no-display in WINDIR/wineprefix-nodisplay with
# DISPLAY unset. Listing the cases (--gtest_list_tests, when CTest reads the tests) needs no
# session: it runs without a display in that second prefix. --prepare makes that prefix.
# The output goes out with Windows' line ends removed.
set -u -o pipefail
windir= session= display=1 prepare=0
while [ $# -gt 0 ]; do
    case $1 in
    --windir) windir=$2; shift 2 ;;
    --session) session=$2; shift 2 ;;
    --no-display) display=0; shift ;;
    --prepare) prepare=1; shift ;;
    *) break ;;
    esac
done
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -n "$windir" ] || fail "wine_run.sh: no --windir"
export KINESIS_WIN_DIR=$windir
. "$(dirname "$0")/lib_wine.sh"
bare_prefix=$windir/wineprefix-nodisplay

# prepare_bare: the prefix without a display, made once (CTest's reading and the session's
# start may both ask).
prepare_bare() {
    (
        flock 8
        [ -f "$bare_prefix/.ready" ] && exit 0
        rm -rf "$bare_prefix"
        mkdir -p "$windir"
        env -u DISPLAY WINEPREFIX="$bare_prefix" wineboot --init >"$windir/wineboot-nodisplay.log" 2>&1 ||
            { cat "$windir/wineboot-nodisplay.log" >&2; exit 1; }
        WINEPREFIX="$bare_prefix" wineserver -w
        touch "$bare_prefix/.ready"
    ) 8>"$windir/wineprefix-nodisplay.lock"
}

if [ "$prepare" = 1 ]; then
    prepare_bare
    exit
fi
[ $# -gt 0 ] || fail "wine_run.sh: no exe"

listing=0
for a in "$@"; do [ "$a" = --gtest_list_tests ] && listing=1; done
if [ "$listing" = 1 ] || [ "$display" = 0 ]; then
    prepare_bare || fail "no Wine prefix in $bare_prefix"
    export WINEPREFIX=$bare_prefix
    unset DISPLAY
    if [ "$listing" = 0 ] && [ ! -d "$session" ]; then
        fail "no Wine session in $session (run the test through CTest, whose fixture starts it)"
    fi
else
    [ -s "$session/display" ] ||
        fail "no Wine session in $session (run the test through CTest, whose fixture starts it)"
    DISPLAY=$(cat "$session/display")
    export DISPLAY
fi

out=$(mktemp "${TMPDIR:-/tmp}/kinesis-wine.XXXXXX")
err=$out.err
trap 'rm -f "$out" "$err"' EXIT
# Wine and what it starts write to files, never to CTest's pipe, which they could hold open.
timeout 120 wine "$@" >"$out" 2>"$err" </dev/null
status=$?
# Now and then Wine loses a process before its first line; start that one again.
if [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "wine_run.sh: $* printed nothing (status $status), started again" >&2
    timeout 120 wine "$@" >"$out" 2>"$err" </dev/null
    status=$?
fi
tr -d '\r' <"$out"
tr -d '\r' <"$err" >&2
exit "$status"
