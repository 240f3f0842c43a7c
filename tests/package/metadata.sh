#!/bin/bash
# The files a desktop reads, checked by their own validators as packaged: the AppStream
# metadata, the desktop entry and the manual page, and what each names is in the package.
. "$(dirname "$0")/lib_package.sh"
unpack

meta="$ROOT/usr/share/metainfo/$KINESIS_APPSTREAM_ID.metainfo.xml"
desktop="$ROOT/usr/share/applications/kinesis.desktop"
page="$ROOT/usr/share/man/man6/kinesis.6.gz"

appstreamcli validate --no-net "$meta" || fail "AppStream metadata does not validate"
tag() { sed -n "s:.*<$1[^>]*>\(.*\)</$1>.*:\1:p" "$meta"; }
[ "$(tag id)" = "$KINESIS_APPSTREAM_ID" ] || fail "metadata id $(tag id), file named $KINESIS_APPSTREAM_ID"
for t in name summary content_rating categories; do
    grep -q "<$t" "$meta" || fail "metadata has no <$t>"
done
grep -q '<content_rating type="oars-1.1"' "$meta" || fail "no OARS content rating"
[ -f "$ROOT/usr/share/applications/$(tag launchable)" ] || fail "launchable $(tag launchable) is not packaged"
[ -x "$ROOT/usr/games/$(tag binary)" ] || fail "provided binary $(tag binary) is not in /usr/games"
[ "$(tag category | head -n 1)" = Game ] || fail "first category is not Game"
# The game is MIT-licensed (LICENSE); the copyright file says the same for its own files.
[ "$(tag project_license)" = MIT ] || fail "project_license is '$(tag project_license)', not MIT"
awk '/^Files: \*$/ { f = 1; next } f && /^License:/ { print $2; exit }' \
    "$ROOT/usr/share/doc/kinesis/copyright" | grep -qx Expat ||
    fail "the copyright file does not give the game's own files the Expat (MIT) licence"
# (the stand-alone paragraph: the one whose first line is "License: Expat")
cmp -s <(awk -v RS= '/^License: Expat\n/' "$ROOT/usr/share/doc/kinesis/copyright" |
         sed '1d; s/^ //; s/^\.$//; /^$/d') \
       <(sed -n '/^Permission is hereby granted/,$p' "$KINESIS_SOURCE_DIR/LICENSE" | sed '/^$/d') ||
    fail "the Expat text of the copyright file is not the one of LICENSE"

out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop entry: $out"
[ -z "$out" ] || fail "desktop entry: $out"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$ROOT/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "icon $icon is not packaged"
[ -x "$ROOT/usr/games/$(sed -n 's/^Exec=//p' "$desktop")" ] || fail "Exec names no command in /usr/games"

# man prints formatter warnings on stderr and still succeeds: any line there is a failure.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$E2E_TMP/man.txt")
[ -z "$warnings" ] || fail "manual page warnings: $warnings"
for section in NAME SYNOPSIS DESCRIPTION CONTROLS FILES "EXIT STATUS"; do
    grep -qx "$section" "$E2E_TMP/man.txt" || fail "manual page has no $section section"
done
grep -q 'F12' "$E2E_TMP/man.txt" || fail "manual page does not say how to quit"
# Every path the page lists under FILES is in the package.
paths=$(zcat "$page" | sed -n '/^\.SH FILES/,/^\.SH /{s/^\.I \(\/[^ ]*\)$/\1/p}')
[ -n "$paths" ] || fail "manual page lists no files"
for p in $paths; do
    [ -e "$ROOT$p" ] || fail "manual page names $p, which the package does not hold"
done
echo "metadata, desktop entry and manual page: ok"
