#!/bin/bash
# The resources of the zip's kinesis.exe, read with wrestool (icoutils): the icon group with
# 16, 32, 48 and 256 px images of the game's icon, the manifest (Windows 7 to 11, DPI
# awareness, common controls 6, and no code page of its own), the version record, no PE time
# stamp; and the licence texts the zip carries beside it.
: "${KINESIS_WIN_DIR:?KINESIS_WIN_DIR must name the Windows build directory}"
export KINESIS_BUILD_DIR=$KINESIS_WIN_DIR
. "$(dirname "$0")/../e2e/lib_xvfb.sh"

for tool in wrestool icotool unzip xmllint x86_64-w64-mingw32-objdump; do
    command -v "$tool" >/dev/null || fail "$tool not found (run scripts/install-deps)"
done
zip=$KINESIS_WIN_DIR/kinesis-0.01-win64.zip
[ -f "$zip" ] || fail "no $zip (run scripts/build-windows)"
unzip -q "$zip" kinesis-0.01/kinesis.exe -d "$E2E_TMP" || fail "no kinesis.exe in $zip"
exe=$E2E_TMP/kinesis-0.01/kinesis.exe

list=$(wrestool -l "$exe") || fail "wrestool cannot read $exe"
echo "$list"
for type in 3 14 16 24; do  # icon images, icon group, version, manifest
    grep -q -- "--type=$type " <<<"$list" || fail "no resource of type $type in kinesis.exe"
done

# The icon: the four sizes, each drawn (not blank), the 256 px one stored as PNG.
wrestool -x --type=14 "$exe" >"$E2E_TMP/kinesis.ico" || fail "cannot extract the icon group"
icons=$(icotool -l "$E2E_TMP/kinesis.ico") || fail "the icon does not read back: $icons"
echo "$icons"
for size in 16 32 48 256; do
    grep -q -- "--width=$size --height=$size " <<<"$icons" || fail "no $size px image in the icon"
done
mkdir -p "$E2E_TMP/icons"
icotool -x -o "$E2E_TMP/icons" "$E2E_TMP/kinesis.ico" || fail "cannot unpack the icon"
for png in "$E2E_TMP"/icons/*.png; do
    [ "$(distinct_colours "$png")" -ge 8 ] || fail "$(basename "$png") is nearly blank"
done

# The manifest, as the loader reads it: resource 1 of type 24.
manifest=$(wrestool -x --raw --type=24 --name=1 "$exe") || fail "no manifest with id 1"
[ -n "$manifest" ] || fail "the manifest is empty"
xmllint --noout - <<<"$manifest" || fail "the manifest is no well-formed XML"
want=(
    '35138b9a-5d96-4fbd-8e2d-a2440225f93a'   # Windows 7
    '4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38'   # Windows 8
    '1f676c76-80e1-4239-95bb-83d0f6d0da78'   # Windows 8.1
    '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a'   # Windows 10 and 11
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>'
    '>PerMonitorV2'
)
for w in "${want[@]}"; do
    grep -q -F -- "$w" <<<"$manifest" || fail "the manifest lacks $w"
done
# The texts are code page 1254 bytes for the ANSI calls: the manifest must not choose UTF-8.
cp_setting=$(xmllint --xpath "//*[local-name()='activeCodePage']" - <<<"$manifest" 2>/dev/null)
[ -z "$cp_setting" ] || fail "the manifest sets the ANSI code page: $cp_setting"

# No time in the PE header: builds of one commit give the same exe whenever they run.
stamp=$(TZ=UTC x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
[ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "the exe's PE header has the time stamp '$stamp'"

# The version record is still the game's.
strings -el "$exe" | grep -q -x 'Kinesis' || fail "no version record naming Kinesis"
# The game's own licence and the font picture's, next to those of the libraries in the exe.
unzip -q "$zip" 'kinesis-0.01/LICENSE.txt' 'kinesis-0.01/licences/*' 'kinesis-0.01/README.txt' \
    -d "$E2E_TMP" || fail "cannot unpack the licences of $zip"
dir=$E2E_TMP/kinesis-0.01
cmp -s <(tr -d '\r' <"$dir/LICENSE.txt") "$KINESIS_SOURCE_DIR/LICENSE" ||
    fail "LICENSE.txt is not the game's LICENSE"
grep -q '^MIT License' "$dir/LICENSE.txt" || fail "LICENSE.txt is no MIT licence"
grep -q 'License: bitstream-vera' "$dir/licences/fonts-dejavu-core.copyright" ||
    fail "no DejaVu licence in licences/"
tr -d '\r' <"$dir/README.txt" | grep -q 'MIT licence' || fail "README.txt does not name the licence"
echo "resources: ok"
