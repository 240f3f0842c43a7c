#!/bin/bash
# The Windows tests under Wine, after scripts/build-windows WINDIR (default build-win):
# the cross-built unit suites, each test in a process of its own as CTest runs them on
# Linux, on a private Xvfb; then the zip's kinesis.exe played with real X input
# (tests/win/window.sh, and tests/e2e/play.sh unchanged through a `kinesis` command that
# starts it under Wine). Exit status 0 only when every test passed.
src=$(cd "$(dirname "$0")/../.." && pwd)
win=${1:-build-win}
[ -d "$win/game" ] || { echo "FAIL: no Windows build in $win (run scripts/build-windows $win)" >&2; exit 1; }
win=$(cd "$win" && pwd)
export KINESIS_WIN_DIR=$win KINESIS_BUILD_DIR=$win KINESIS_SOURCE_DIR=$src
. "$src/tests/e2e/lib_xvfb.sh"
. "$src/tests/win/lib_wine.sh"

# SDL on Windows keeps its disk-output file open without read sharing until the device
# closes, so these two cannot read the mix while the sound system lives.
excluded=" RealSound.LoopingMusicIsHeardAndAHitIsMixedIn DataSound.MusicLoopsAndTheHitPlaysThroughTheRealBackend "

xvfb_start 1024x768x24
echo "preparing the Wine prefix in $WINEPREFIX"
wine_prefix_ready
# One server for the whole run: a test starting just as an idle server quits loses its link.
wineserver -p
passed=0
skipped=0
failed=()
[ -s "$win/game/win_tests.txt" ] || fail "no list of unit suites in $win/game"
cd "$win/game"
while read -r exe mode; do
    [ -f "$exe" ] || fail "unit suite $exe missing"
    run=(wine)
    [ "$mode" = no-display ] && run=(env -u DISPLAY wine)
    tests=$("${run[@]}" "$exe" --gtest_list_tests 2>/dev/null | tr -d '\r' |
        awk '/^[^ ]/ { suite = $1 } /^  [^ ]/ { print suite $1 }')
    [ -n "$tests" ] || fail "$exe lists no tests"
    for t in $tests; do
        case "$excluded" in *" $t "*) continue ;; esac
        # The platform contract's cases carry the names CTest gives them on Linux.
        name="$exe $t"
        case "$exe" in contract_*.exe) name="contract.${exe#contract_}" name="${name%.exe}.$t" ;; esac
        timeout 120 "${run[@]}" "$exe" --gtest_filter="$t" >"$E2E_TMP/unit.log" 2>&1
        status=$?
        # Now and then Wine loses a process before its first line; start that one again.
        if [ ! -s "$E2E_TMP/unit.log" ]; then
            echo "$exe $t: no output at all (status $status), started again" >&2
            timeout 120 "${run[@]}" "$exe" --gtest_filter="$t" >"$E2E_TMP/unit.log" 2>&1
            status=$?
        fi
        if [ "$status" -eq 0 ] && grep -q '^\[  PASSED  \] 1 test' <(tr -d '\r' <"$E2E_TMP/unit.log"); then
            passed=$((passed + 1))
            case "$exe" in contract_*.exe) echo "ok: $name" ;; esac
        elif grep -q '^\[  SKIPPED \] 1 test' <(tr -d '\r' <"$E2E_TMP/unit.log"); then
            skipped=$((skipped + 1))
            echo "skipped: $name ($(tr -d '\r' <"$E2E_TMP/unit.log" | grep -A1 ': Skipped' | tail -n 1))"
        else
            failed+=("$name")
            echo "--- $name (status $status)" >&2
            tr -d '\r' <"$E2E_TMP/unit.log" | tail -n 25 >&2
        fi
    done
    # Wine's desktop keeps the display it was started with: after a suite without one, the
    # next starts on a fresh server.
    if [ "$mode" = no-display ]; then
        wine_stop
        wineserver -p
    fi
done <"$win/game/win_tests.txt"
wine_stop
cd "$src"
echo "unit suites under Wine: $passed passed, $skipped skipped, ${#failed[@]} failed"

e2e_failed=()
if ! bash "$src/tests/win/window.sh"; then e2e_failed+=(window); fi
wine_stop
game=$(wine_unpack "$win/kinesis-0.01-win64.zip" "$E2E_TMP/play")
if ! KINESIS_BUILD_DIR=$game bash "$src/tests/e2e/play.sh"; then e2e_failed+=(play); fi
wine_stop

for f in "${failed[@]}"; do echo "FAILED: $f" >&2; done
for f in "${e2e_failed[@]}"; do echo "FAILED: e2e $f under Wine" >&2; done
[ ${#failed[@]} -eq 0 ] && [ ${#e2e_failed[@]} -eq 0 ] || exit 1
echo "Windows tests under Wine: all passed"
