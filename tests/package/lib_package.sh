# Shared by the checks of the Debian package that CPack wrote (test package.build): the
# driver of the shell tests, tests/e2e/lib_xvfb.sh (temporary folder, fail, Xvfb, waits,
# input, the screen layout and readings), plus the package unpacked with dpkg-deb into a
# temporary root. Nothing is installed on the machine.
#
#   . "$(dirname "$0")/lib_package.sh"
#   unpack                          # sets ROOT; the package's ./usr is "$ROOT/usr"

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib_xvfb.sh"

: "${KINESIS_DEB:?KINESIS_DEB must name the package}"
: "${KINESIS_APPSTREAM_ID:?KINESIS_APPSTREAM_ID must name the AppStream id}"
[ -f "$KINESIS_DEB" ] || fail "no package at $KINESIS_DEB (test package.build writes it)"

ROOT=
unpack() {
    ROOT="$E2E_TMP/root"
    mkdir -p "$ROOT"
    dpkg-deb -x "$KINESIS_DEB" "$ROOT" || fail "dpkg-deb -x failed"
}

# png_size FILE: prints "WIDTHxHEIGHT" from the PNG header; fails on anything else.
png_size() {
    local magic
    magic=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$magic" = 89504e470d0a1a0a ] || fail "$1 is not a PNG file"
    local w h
    w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
    h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
    echo "${w}x${h}"
}
