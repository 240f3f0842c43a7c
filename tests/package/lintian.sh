#!/bin/bash
# Lintian on the package: no error and no warning beyond the ones listed with their reason.
. "$(dirname "$0")/lib_package.sh"

# initial-upload-closes-no-bugs: a first Debian upload closes its "intent to package" bug;
# this package is built by the game's own build, for no archive, so there is no such bug.
accepted=initial-upload-closes-no-bugs

lintian --info --display-level '>=pedantic' --suppress-tags "$accepted" \
    --fail-on error,warning "$KINESIS_DEB" >"$E2E_TMP/lintian.txt" 2>&1
status=$?
grep -v '^running with root privileges' "$E2E_TMP/lintian.txt"
[ "$status" -eq 0 ] || fail "lintian found errors or warnings (exit $status)"
echo "lintian: ok"
