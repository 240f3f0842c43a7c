#!/bin/sh
# The page's tests in headless Chromium, on what scripts/build-web wrote to OUTDIR (default
# build-web): a player's visit on the test page (tree/page-test), the player's page as it
# fails, loads, locks, follows, ends, goes full screen, hides and plays on touch, a lost and
# restored WebGL context, and the platform contract's cases on the web backend
# (tree/contract). Each starts its own http server on a free port and its own browser with a
# fresh profile; no display is used. The visit compares its menu with the one NATIVE's
# bench/bench_shots draws (default: the source tree's build/).
#   tests/web/run.sh [OUTDIR [NATIVE]]
set -eu
out=${1:-build-web}
native=${2:-$(dirname "$0")/../../build}
folder=$out/kinesis-0.01-web
[ -f "$folder/kinesis.wasm" ] || { echo "tests/web/run.sh: no $folder/kinesis.wasm (run scripts/build-web $out)" >&2; exit 1; }
command -v chromium >/dev/null || { echo "tests/web/run.sh: chromium not found (scripts/install-deps)" >&2; exit 1; }
[ -f "$out/tree/contract/contract_web.wasm" ] || { echo "tests/web/run.sh: no $out/tree/contract/contract_web.wasm (run scripts/build-web $out)" >&2; exit 1; }
[ -x "$native/bench/bench_shots" ] || { echo "tests/web/run.sh: no $native/bench/bench_shots (cmake --build $native)" >&2; exit 1; }
status=0
[ -f "$out/tree/page-test/kinesis.wasm" ] || { echo "tests/web/run.sh: no $out/tree/page-test/kinesis.wasm (run scripts/build-web $out)" >&2; exit 1; }
# The visit on the test page (the game with the test clock), every other case on the player's.
/usr/bin/python3 "$(dirname "$0")/browser/page_test.py" --native "$native" "$out/tree/page-test" "$folder" || status=1
# The WebGL context lost and given back, on the test page (its clock stands).
/usr/bin/python3 "$(dirname "$0")/browser/context_test.py" "$out/tree/page-test" || status=1
# The platform contract on the web backend, in a page of its own.
/usr/bin/python3 "$(dirname "$0")/browser/contract_test.py" "$out/tree/contract" || status=1
exit $status
