#!/bin/bash
# What the package holds and declares: the Debian games layout, the build's data byte for byte,
# icons of the sizes their folders name, the rendered free-play screenshot the metadata points
# to, dependencies as dpkg-shlibdeps finds them; and the relocatable install keeps none of it.
. "$(dirname "$0")/lib_package.sh"
unpack

arch=$(dpkg --print-architecture)
field() { dpkg-deb -f "$KINESIS_DEB" "$1"; }
[ "$(field Package)" = kinesis ] || fail "package name $(field Package)"
[ "$(field Version)" = 0.01-1 ] || fail "version $(field Version), not the caption's 0.01, revision 1"
[ "$(field Architecture)" = "$arch" ] || fail "architecture $(field Architecture)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ "$(basename "$KINESIS_DEB")" = "kinesis_0.01-1_$arch.deb" ] || fail "file name $KINESIS_DEB"

# Nothing outside /usr, and nothing in /usr but what a games package owns.
outside=$(dpkg-deb -c "$KINESIS_DEB" | awk '{ print $6 }' |
    grep -v -E '^\./(usr/((lib|share)/)?)?$|^\./usr/(games|lib/games|share/(games|applications|icons|metainfo|man|doc))(/|$)' || true)
[ -z "$outside" ] || fail "unexpected paths in the package: $outside"

for f in usr/games/kinesis usr/lib/games/kinesis/kinesis; do
    [ -f "$ROOT/$f" ] && [ -x "$ROOT/$f" ] || fail "$f is missing or not executable"
done
# First lines are read whole and compared: under pipefail a reader that stops early (head,
# grep -q) could fail the writer's side of a pipe.
[ "$(head -c 4 "$ROOT/usr/lib/games/kinesis/kinesis")" = $'\x7fELF' ] ||
    fail "the game binary is no ELF file"
[ "$(head -n 1 "$ROOT/usr/games/kinesis")" = '#!/bin/sh' ] || fail "the command is not the launcher"
diff <(cd "$KINESIS_BUILD_DIR/veri" && find . -type f | sort) \
     <(cd "$ROOT/usr/share/games/kinesis/veri" && find . -type f | sort) ||
    fail "packaged veri/ lists other files than the build's"
(cd "$KINESIS_BUILD_DIR/veri" && find . -type f -exec cmp {} "$ROOT/usr/share/games/kinesis/veri/{}" \;) |
    grep . && fail "packaged data differs from the build's"
[ -f "$ROOT/usr/share/applications/kinesis.desktop" ] || fail "no desktop entry"
[ -f "$ROOT/usr/share/doc/kinesis/copyright" ] || fail "no copyright file"
[ "$(head -n 1 "$ROOT/usr/share/doc/kinesis/copyright")" = \
  'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ] ||
    fail "copyright file is not in the machine-readable format"
gzip -t "$ROOT/usr/share/man/man6/kinesis.6.gz" || fail "no compressed manual page"
changelog=$(zcat "$ROOT/usr/share/doc/kinesis/changelog.Debian.gz") ||
    fail "changelog.Debian does not unpack"
case ${changelog%%$'\n'*} in
'kinesis (0.01-1) '*) ;;
*) fail "changelog.Debian does not open with this version" ;;
esac

# Icons: the SVG and PNGs whose pixel size is the one their folder names.
grep -q '<svg' "$ROOT/usr/share/icons/hicolor/scalable/apps/kinesis.svg" || fail "no SVG icon"
for size in 48 256; do
    [ -f "$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/kinesis.png" ] || fail "no $size px icon"
done
for png in "$ROOT"/usr/share/icons/hicolor/*x*/apps/kinesis.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(png_size "$png")" = "$folder" ] || fail "$folder icon is $(png_size "$png")"
    [ "$(distinct_colours "$png")" -ge 50 ] || fail "$folder icon is nearly blank"
done

# The metadata's screenshot is the packaged picture, and that picture shows free play: the
# cloth, the result line's white text, the power bar, the cue ball.
meta="$ROOT/usr/share/metainfo/$KINESIS_APPSTREAM_ID.metainfo.xml"
[ -f "$meta" ] || fail "no AppStream metadata for $KINESIS_APPSTREAM_ID"
url=$(sed -n 's:.*<image[^>]*>\(.*\)</image>.*:\1:p' "$meta")
[ -n "$url" ] || fail "the metadata has no screenshot"
shot="$ROOT/usr/share/games/kinesis/screenshots/$(basename "$url")"
[ -f "$shot" ] || fail "the screenshot $url is not the packaged one"
[ "$(png_size "$shot")" = 1024x768 ] || fail "screenshot is $(png_size "$shot")"
[ "$(count_pixels "$shot" 440 460 140 80 "$CLOTH_BLUE")" -gt 6700 ] || fail "screenshot: no cloth"
[ "$(count_pixels "$shot" "${RESULT_LINE[@]}" "$WHITE")" -gt 300 ] || fail "screenshot: no result line"
[ "$(count_pixels "$shot" "${POWER_BAR[0]}" "${POWER_BAR[1]}" 300 "${POWER_BAR[3]}" "$BAR_RED")" \
    -gt 11000 ] || fail "screenshot: no power bar"
[ "$(count_pixels "$shot" 258 465 40 40 'r > 200 && g > 200 && b > 200')" -gt 400 ] ||
    fail "screenshot: no cue ball at its starting place"

# Dependencies: what dpkg-shlibdeps finds for the packaged binary, plus the GL library that SDL
# opens at run time.
mkdir -p "$E2E_TMP/shlibs/debian"
: >"$E2E_TMP/shlibs/debian/control"
found=$(cd "$E2E_TMP/shlibs" &&
    dpkg-shlibdeps -O -e"$ROOT/usr/lib/games/kinesis/kinesis" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$found" ] || fail "dpkg-shlibdeps found nothing"
[ "$(field Depends)" = "libgl1, $found" ] ||
    fail "Depends is '$(field Depends)', dpkg-shlibdeps gives '$found'"
case $found in *libsdl2-2.0-0*libsdl2-mixer*) ;; *) fail "no SDL in the dependencies: $found" ;; esac

# The relocatable install stays as it was: none of the package's paths.
cmake --install "$KINESIS_BUILD_DIR" --prefix "$E2E_TMP/tree" >"$E2E_TMP/install.log" 2>&1 ||
    { cat "$E2E_TMP/install.log" >&2; fail "cmake --install failed"; }
extra=$(cd "$E2E_TMP/tree" && find . -path ./share/kinesis -prune -o -type f -print |
    grep -v -x -e ./bin/kinesis -e ./libexec/kinesis/kinesis -e ./share/applications/kinesis.desktop \
        -e ./share/icons/hicolor/scalable/apps/kinesis.svg || true)
[ -z "$extra" ] || fail "the relocatable install gained package files: $extra"
echo "package contents: ok"
