#!/bin/bash
# The installer under Wine, in the test prefix on an Xvfb of its own (run after the Wine
# session's end, as the other tests of the zip's game):
#   - /S /DESKTOP installs the zip's files under Program Files, a Start-menu and a desktop
#     shortcut whose "Start in" is the install folder, and the Add/Remove Programs entry;
#   - the game started as the shortcut starts it, from an unrelated folder, shows the menu
#     without a message box, and F12 ends it with exit code 0;
#   - the uninstaller, run as Add/Remove Programs runs it (/S), leaves no file, shortcut or key;
#   - /S with /D= puts it elsewhere, with no desktop shortcut, and uninstalls again.
: "${KINESIS_WIN_DIR:?KINESIS_WIN_DIR must name the Windows build directory}"
export KINESIS_BUILD_DIR=$KINESIS_WIN_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib_xvfb.sh"
. "$here/lib_wine.sh"

setup=$KINESIS_WIN_DIR/kinesis-0.01-setup.exe
zip=$KINESIS_WIN_DIR/kinesis-0.01-win64.zip
lnktool=$KINESIS_WIN_DIR/game/lnktool.exe
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kinesis'
for f in "$setup" "$zip" "$lnktool"; do
    [ -f "$f" ] || fail "no $f (run scripts/build-windows)"
done

# What a start from the install folder must find: the zip's files, byte for byte.
unzip -q "$zip" -d "$E2E_TMP/zip" || fail "cannot unpack $zip"
want=$E2E_TMP/zip/kinesis-0.01
drive_c=$WINEPREFIX/drive_c

# Output of Windows tools without the carriage returns.
w() { wine "$@" 2>/dev/null | tr -d '\r'; }
links() { find "$drive_c" -iname 'Kinesis.lnk' | LC_ALL=C sort; }
# reg_value NAME: the data of one value of the uninstall key ("" when absent).
reg_value() {
    w reg query "$key" /v "$1" | awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
# leftovers DIR: whatever of an installation into the Windows folder DIR is still there.
leftovers() {
    local unix
    unix=$(w winepath -u "$1")
    [ ! -e "$unix" ] || echo "folder $1: $(cd "$unix" && find . | head -n 5 | tr '\n' ' ')"
    links | sed 's/^/shortcut /'
    ! wine reg query "$key" >/dev/null 2>&1 || echo "registry key $key"
}

wine_stop
xvfb_start 1024x768x24
wine_prefix_ready
# A run that failed half-way may have left an installation behind: start from none.
for d in 'C:\Program Files\Kinesis' 'C:\Games\Kinesis'; do
    u=$(w winepath -u "$d")
    [ -f "$u/uninstall.exe" ] && { wine "$u/uninstall.exe" /S >/dev/null 2>&1; wineserver -w; }
    rm -rf "$u"
done
links | while read -r l; do rm -f "$l"; done
wine reg delete "$key" /f >/dev/null 2>&1
[ -z "$(leftovers 'C:\Program Files\Kinesis')" ] || fail "cannot clear the prefix: $(leftovers 'C:\Program Files\Kinesis')"

# install ARGS...: the silent installer, waited for to its end (and all it started).
install() {
    wine "$setup" /S "$@" >"$E2E_TMP/setup.log" 2>&1
    local status=$?
    wineserver -w
    [ "$status" -eq 0 ] || { cat "$E2E_TMP/setup.log" >&2; fail "setup.exe $* exited with $status"; }
}

# check_installed WINDIR LINKS: the files, the shortcuts and the key of an installation into
# WINDIR with LINKS shortcuts.
check_installed() {
    local dir=$1 nlinks=$2 unix
    unix=$(w winepath -u "$dir")
    [ -d "$unix" ] || fail "no folder $dir"
    diff <(cd "$want" && find . -type f | LC_ALL=C sort) \
         <(cd "$unix" && find . -type f ! -path ./uninstall.exe | LC_ALL=C sort) ||
        fail "the installed files are not the zip's"
    (cd "$want" && find . -type f -exec cmp {} "$unix/{}" \;) | grep . && fail "an installed file differs from the zip's"
    [ -f "$unix/uninstall.exe" ] || fail "no uninstaller in $dir"

    local found
    found=$(links)
    [ "$(grep -c . <<<"$found")" -eq "$nlinks" ] || fail "want $nlinks shortcuts, found: $found"
    grep -q '/Start Menu/Programs/Kinesis.lnk$' <<<"$found" || fail "no Start-menu shortcut: $found"
    local l
    while read -r l; do
        local read
        read=$(w "$lnktool" "$(w winepath -w "$l")") || fail "cannot read $l"
        [ "$read" = "$dir\\kinesis.exe|$dir|$dir\\kinesis.exe,0|" ] ||
            fail "$l reads '$read', not the game in $dir, started in $dir"
    done <<<"$found"

    [ "$(reg_value DisplayName)" = Kinesis ] || fail "DisplayName '$(reg_value DisplayName)'"
    [ "$(reg_value DisplayVersion)" = 0.01 ] || fail "DisplayVersion '$(reg_value DisplayVersion)'"
    [ "$(reg_value Publisher)" = "Kinesis maintainers" ] || fail "Publisher '$(reg_value Publisher)'"
    [ "$(reg_value DisplayIcon)" = "$dir\\kinesis.exe,0" ] || fail "DisplayIcon '$(reg_value DisplayIcon)'"
    [ "$(reg_value InstallLocation)" = "$dir" ] || fail "InstallLocation '$(reg_value InstallLocation)'"
    [ "$(reg_value UninstallString)" = "\"$dir\\uninstall.exe\"" ] ||
        fail "UninstallString '$(reg_value UninstallString)'"
    [ "$(reg_value QuietUninstallString)" = "\"$dir\\uninstall.exe\" /S" ] ||
        fail "QuietUninstallString '$(reg_value QuietUninstallString)'"
    # EstimatedSize is in KiB: the game's files, within one KiB a file for rounding.
    local size kib files
    size=$(reg_value EstimatedSize)
    kib=$(( $(cd "$want" && find . -type f -printf '%s\n' | awk '{ s += $1 } END { print s }') / 1024 ))
    files=$(cd "$want" && find . -type f | wc -l)
    [[ $size == 0x* ]] || fail "EstimatedSize '$size' is no DWORD"
    (( size >= kib && size <= kib + files )) || fail "EstimatedSize $((size)) KiB, files $kib KiB"
}

# uninstall WINDIR: the key's QuietUninstallString, as Add/Remove Programs runs it; the
# uninstaller copies itself away and ends at once, so its end is waited for with the server.
uninstall() {
    local cmd exe
    cmd=$(reg_value QuietUninstallString)
    exe=$(sed -n 's/^"\(.*\)" \/S$/\1/p' <<<"$cmd")
    [ -n "$exe" ] || fail "QuietUninstallString '$cmd'"
    wine "$exe" /S >"$E2E_TMP/uninstall.log" 2>&1 || { cat "$E2E_TMP/uninstall.log" >&2; fail "uninstall failed"; }
    wineserver -w
    local left
    left=$(leftovers "$1")
    [ -z "$left" ] || fail "after the uninstall: $left"
}

# ---- Default folder, both shortcuts ----
install /DESKTOP
dir='C:\Program Files\Kinesis'
check_installed "$dir" 2
grep -q '/Desktop/Kinesis.lnk$' <<<"$(links)" || fail "no desktop shortcut: $(links)"
echo "ok: installed into $dir with both shortcuts and the uninstall key"

# The game as the Start-menu shortcut starts it: its target, in its working folder, from an
# unrelated folder (start /d sets the working folder, as the shell does for a shortcut).
IFS='|' read -r lnk_target lnk_dir _ <<<"$(w "$lnktool" "$(w winepath -w "$(links | grep '/Start Menu/')")")"
[ -n "$lnk_dir" ] || fail "the Start-menu shortcut has no working folder"
mkdir -p "$E2E_TMP/elsewhere/veri"  # a decoy: the game must not read the caller's folder
wine_launcher "$E2E_TMP/shortcut" 'start /wait /d "$LNK_DIR" "$LNK_TARGET"'
LNK_DIR=$lnk_dir LNK_TARGET=$lnk_target game_start "$E2E_TMP/elsewhere" "$E2E_TMP/shortcut"
wait_for_window "Kinesis 0.01" 60 >/dev/null || fail "no window from the shortcut"
wait_until 30 shows_menu installed-menu || fail "the shortcut's game shows no menu"
[ -z "$(wine_boxes)" ] || fail "a message box in the shortcut's game"
xdotool keydown F12; sleep 0.2; xdotool keyup F12
game_wait 20
[ "$GAME_STATUS" -eq 0 ] || fail "F12 in the shortcut's game: exit status $GAME_STATUS"
wineserver -w
echo "ok: the game started as its shortcut starts it shows the menu; F12 gives exit code 0"

uninstall "$dir"
echo "ok: the uninstaller left no file, shortcut or key"

# ---- Another folder, no desktop shortcut ----
dir='C:\Games\Kinesis'
install "/D=$dir"
check_installed "$dir" 1
uninstall "$dir"
echo "ok: /D= installs into $dir with the Start-menu shortcut only, and uninstalls"
wine_stop
