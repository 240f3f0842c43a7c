#!/bin/bash
# One of the Wine end-to-end tests for CTest: e2e.sh window|play, with KINESIS_WIN_DIR the
# OUTDIR of scripts/build-windows. window: tests/win/window.sh; play: tests/e2e/play.sh on the
# zip's game. Each starts from no Wine server in the prefix and leaves none: a server keeps the
# display it was started with, and each test has an Xvfb of its own. The test's output goes
# to a file first, so that nothing Wine starts holds CTest's pipe.
: "${KINESIS_WIN_DIR:?KINESIS_WIN_DIR must name the Windows build directory}"
export KINESIS_BUILD_DIR=$KINESIS_WIN_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib_xvfb.sh"
. "$here/lib_wine.sh"

wine_stop
case ${1:-} in
window)
    bash "$here/window.sh" >"$E2E_TMP/e2e.log" 2>&1
    status=$?
    ;;
play)
    game=$(wine_unpack "$KINESIS_WIN_DIR/kinesis-0.01-win64.zip" "$E2E_TMP/play") || exit 1
    # Its first free-play view is compared with the Linux build's (tests/win/run.sh NATIVE).
    KINESIS_NATIVE_DIR=${KINESIS_NATIVE_DIR:-${KINESIS_SOURCE_DIR:-$here/../..}/build} \
        KINESIS_BUILD_DIR=$game bash "$here/../e2e/play.sh" >"$E2E_TMP/e2e.log" 2>&1
    status=$?
    ;;
*) fail "usage: e2e.sh window|play" ;;
esac
wine_stop
cat "$E2E_TMP/e2e.log"
exit "$status"
