#!/bin/bash
# The Windows tests under Wine, after scripts/build-windows WINDIR (default build-win): the
# CTest tests of the cross build's tree WINDIR/game, in parallel where they can be (the cases
# that share a display or a prefix hold its CTest lock). A fixture starts one Wine session (a
# private Xvfb, the prefix WINDIR/wineprefix and its server) for the cross-built unit suites
# and the platform contract (contract.win32.*), each case in a process of its own; then the zip's kinesis.exe is played with real X input
# (e2e_win32_window, and e2e_win32_play: tests/e2e/play.sh through a `kinesis` command that
# starts it under Wine; its first free-play view is compared with the one NATIVE's
# bench/bench_shots draws, default the source tree's build/). Exit status 0 only when every
# test passed.
#   tests/win/run.sh [WINDIR [NATIVE]]
src=$(cd "$(dirname "$0")/../.." && pwd)
win=${1:-build-win}
native=${2:-$src/build}
[ -x "$native/bench/bench_shots" ] || { echo "FAIL: no $native/bench/bench_shots (cmake --build $native)" >&2; exit 1; }
export KINESIS_NATIVE_DIR=$(cd "$native" && pwd)
[ -d "$win/game" ] || { echo "FAIL: no Windows build in $win (run scripts/build-windows $win)" >&2; exit 1; }
win=$(cd "$win" && pwd)
for tool in ctest wine wineboot wineserver Xvfb xdotool xwininfo unzip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool not found (run scripts/install-deps)" >&2; exit 1; }
done
ctest --test-dir "$win/game" --output-on-failure -j "$(nproc)" || exit 1
echo "Windows tests under Wine: all passed"
