#!/bin/bash
# The installer under Wine, in the test prefix on an Xvfb of its own (run after the Wine
# session's end, as the other tests of the zip's game):
#   - /S /DESKTOP installs the zip's files under Program Files, a Start-menu and a desktop
#     shortcut whose "Start in" is the install folder, and the Add/Remove Programs entry;
#   - the game started as the shortcut starts it, from an unrelated folder, shows the menu
#     without a message box, and F12 ends it with exit code 0;
#   - the uninstaller, run as Add/Remove Programs runs it (/S), leaves no file, shortcut or key;
#   - /S with /D= puts it elsewhere, with no desktop shortcut, and uninstalls again;
#   - while the installed game runs, the setup and the uninstaller (silent) stop with exit
#     code 2 and change no file, shortcut or value; with its pages, the uninstaller asks for
#     the game to be closed, asks again on Retry while it runs, and goes on once it has ended;
#   - a setup without /D= installs into the folder of the installation it finds; with /D=
#     another folder, it removes that installation first, and a desktop shortcut stays;
#   - the uninstaller removes the folders above the install folder that the setup made, and
#     none that were there before.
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
# reg_value NAME: the data of one value of the uninstall key ("" when absent); reg writes in
# the console's (OEM) code page.
reg_value() {
    w reg query "$key" /v "$1" | iconv -f "CP$oem_cp" -t UTF-8 |
        awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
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
oem_cp=$(w "$KINESIS_WIN_DIR/game/wintool.exe" oemcp)
[ -n "$oem_cp" ] || fail "no console code page"
# A run that failed half-way may have left an installation behind: start from none.
made_folders=('C:\KA' 'C:\KB' 'C:\Spiele Ünïcode' 'C:\Kept')
for d in 'C:\Program Files\Kinesis' 'C:\Games\Kinesis' 'C:\KA\Kinesis' 'C:\KB\Kinesis' \
         'C:\Spiele Ünïcode\Kinesis' 'C:\Kept\Deep\Kinesis' "${made_folders[@]}"; do
    u=$(w winepath -u "$d")
    [ -f "$u/uninstall.exe" ] && { wine "$u/uninstall.exe" /S >/dev/null 2>&1; wineserver -w; }
    rm -rf "$u"
done
links | while read -r l; do rm -f "$l"; done
wine reg delete "$key" /f >/dev/null 2>&1
[ -z "$(leftovers 'C:\Program Files\Kinesis')" ] || fail "cannot clear the prefix: $(leftovers 'C:\Program Files\Kinesis')"

# command_line ARGS...: ARGS as separate words of the command line: the setup reads /D= and
# _?= to the end of the line, unquoted, and Wine would quote a word that holds a space.
command_line() {
    local a
    for a in "$@"; do
        read -ra words <<<"$a"
        printf '%s\0' "${words[@]}"
    done
}

# setup_status ARGS...: the exit status of the silent installer (the server is not waited for:
# the game may be running).
setup_status() {
    local args
    mapfile -d '' args < <(command_line "$@")
    wine "$setup" /S "${args[@]}" >"$E2E_TMP/setup.log" 2>&1
}

# install ARGS...: the silent installer, waited for to its end (and all it started).
install() {
    setup_status "$@"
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

# start_from_shortcut: the game as the Start-menu shortcut starts it: its target, in its
# working folder, from an unrelated folder (start /d sets the working folder, as the shell
# does for a shortcut); returns once it shows the menu.
start_from_shortcut() {
    local lnk_target lnk_dir
    IFS='|' read -r lnk_target lnk_dir _ <<<"$(w "$lnktool" "$(w winepath -w "$(links | grep '/Start Menu/')")")"
    [ -n "$lnk_dir" ] || fail "the Start-menu shortcut has no working folder"
    mkdir -p "$E2E_TMP/elsewhere/veri"  # a decoy: the game must not read the caller's folder
    wine_launcher "$E2E_TMP/shortcut" 'start /wait /d "$LNK_DIR" "$LNK_TARGET"'
    LNK_DIR=$lnk_dir LNK_TARGET=$lnk_target game_start "$E2E_TMP/elsewhere" "$E2E_TMP/shortcut"
    wait_for_window "Kinesis 0.01" 60 >/dev/null || fail "no window from the shortcut"
    wait_until 30 shows_menu installed-menu || fail "the shortcut's game shows no menu"
    [ -z "$(wine_boxes)" ] || fail "a message box in the shortcut's game"
}

# quit_game_with_f12: F12 ends the started game with exit code 0.
quit_game_with_f12() {
    xdotool keydown F12; sleep 0.2; xdotool keyup F12
    game_wait 20
    [ "$GAME_STATUS" -eq 0 ] || fail "F12 in the shortcut's game: exit status $GAME_STATUS"
    wineserver -w
}

start_from_shortcut
quit_game_with_f12
echo "ok: the game started as its shortcut starts it shows the menu; F12 gives exit code 0"

uninstall "$dir"
echo "ok: the uninstaller left no file, shortcut or key"

# ---- Another folder, no desktop shortcut ----
dir='C:\Games\Kinesis'
install "/D=$dir"
check_installed "$dir" 1
uninstall "$dir"
echo "ok: /D= installs into $dir with the Start-menu shortcut only, and uninstalls"

# ---- While the game runs ----
# state WINDIR: every file of the installation with its size, time and sum, the shortcuts and
# the key's values. The files are given an old time first, so that a rewrite shows.
state() {
    local unix
    unix=$(w winepath -u "$1")
    (cd "$unix" && find . -printf '%p %s %T@\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort)
    links
    w reg query "$key"
}
dir='C:\Program Files\Kinesis'
install /DESKTOP
check_installed "$dir" 2
unix=$(w winepath -u "$dir")
find "$unix" -exec touch -h -d '2001-02-03 04:05:06' {} +
links | while read -r l; do touch -d '2001-02-03 04:05:06' "$l"; done
wine reg add "$key" /v DisplayVersion /d 0.00 /f >/dev/null 2>&1 || fail "cannot mark the key"
before=$(state "$dir")
start_from_shortcut

setup_status
status=$?
[ "$status" -eq 2 ] || fail "setup.exe /S while the game runs exited with $status, not 2"
[ "$(state "$dir")" = "$before" ] || fail "setup.exe /S changed the installation while the game runs: $(diff <(echo "$before") <(state "$dir"))"
echo "ok: setup.exe /S while the game runs exits with 2 and changes nothing"

# The uninstaller hands its work to a copy of itself in the temporary folder and ends at once;
# a caller that wants its exit status runs it in place (_?=), as the setup does.
mapfile -d '' in_place < <(command_line "_?=$dir")
wine "$unix/uninstall.exe" /S "${in_place[@]}" >"$E2E_TMP/uninstall.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "uninstall.exe /S _?= while the game runs exited with $status, not 2"
[ "$(state "$dir")" = "$before" ] || fail "the uninstaller in place changed the installation while the game runs"
# As Add/Remove Programs runs it: its copy (Un.exe) is waited for while the game still runs.
cmd=$(reg_value QuietUninstallString)
wine "$(sed -n 's/^"\(.*\)" \/S$/\1/p' <<<"$cmd")" /S >"$E2E_TMP/uninstall.log" 2>&1 ||
    fail "the key's QuietUninstallString did not start"
copy_running() { wine "$KINESIS_WIN_DIR/game/wintool.exe" running Un.exe >/dev/null 2>&1; }
wait_until 60 eval '! copy_running' || fail "the uninstaller's copy did not end while the game runs"
game_running || fail "the game ended during the uninstall"
[ "$(state "$dir")" = "$before" ] || fail "the uninstaller changed the installation while the game runs: $(diff <(echo "$before") <(state "$dir"))"
echo "ok: the uninstaller (in place: exit code 2) changes nothing while the game runs"
quit_game_with_f12
[ "$(state "$dir")" = "$before" ] || fail "the installation changed once the game ended"
uninstall "$dir"
echo "ok: once the game has ended, the uninstaller removes everything"

# ---- The uninstaller's question, answered: Retry asks again while the game runs, and goes
# on once it has ended ----
install
start_from_shortcut
before=$(state "$dir")
wine "$unix/uninstall.exe" >/dev/null 2>&1 || fail "the uninstaller did not start"
page=$(wait_for_window 'Kinesis 0.01 Uninstall ' 60) || fail "no uninstaller window"
sleep 0.5
xdotool windowfocus "$page"; sleep 0.5; xdotool key Return  # its confirmation: Uninstall
box=$(wait_for_window 'Kinesis 0.01 Uninstall' 60) || fail "no question while the game runs"
[ "$(state "$dir")" = "$before" ] || fail "the uninstaller changed the installation before its question"
xdotool windowfocus "$box"; sleep 0.5; xdotool key Return  # Retry, the default
again() {
    local id
    id=$(xdotool search --onlyvisible --name '^Kinesis 0\.01 Uninstall$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && [ "$id" != "$box" ] && echo "$id"
}
wait_until 30 again >/dev/null || fail "Retry while the game runs did not ask again"
box=$(again)
[ "$(state "$dir")" = "$before" ] || fail "Retry while the game runs changed the installation"
wine taskkill /f /im kinesis.exe >/dev/null 2>&1 || fail "cannot end the game"
game_wait 20
xdotool windowfocus "$box"; sleep 0.5; xdotool key Return  # Retry, the game closed
gone() { [ ! -e "$unix" ]; }
wait_until 60 gone || fail "Retry after the game ended did not uninstall: $(leftovers "$dir")"
xdotool windowfocus "$page"; sleep 0.5; xdotool key Return  # Close
wait_until 60 eval '! copy_running' || fail "the uninstaller did not end after Close"
[ -z "$(leftovers "$dir")" ] || fail "after the uninstall: $(leftovers "$dir")"
echo "ok: the uninstaller asks while the game runs, asks again on Retry, and uninstalls once it has ended"

# ---- Installed again: the folder from the key; another folder replaces the old one ----
install /DESKTOP '/D=C:\KA\Kinesis'
check_installed 'C:\KA\Kinesis' 2
install
check_installed 'C:\KA\Kinesis' 2
[ ! -e "$(w winepath -u 'C:\Program Files\Kinesis')" ] || fail "a setup without /D= went to Program Files, not to the installed folder"
echo "ok: a setup without /D= installs into the installed folder"
install '/D=C:\KB\Kinesis'
check_installed 'C:\KB\Kinesis' 2
[ ! -e "$(w winepath -u 'C:\KA')" ] || fail "the old installation is left: $(cd "$(w winepath -u 'C:\KA')" && find . | head -n 5 | tr '\n' ' ')"
uninstall 'C:\KB\Kinesis'
[ ! -e "$(w winepath -u 'C:\KB')" ] || fail "C:\KB is left after the uninstall"
echo "ok: a setup into another folder removes the old installation first and keeps its desktop shortcut"

# ---- Folders above the install folder: those the setup made go, others stay ----
mkdir -p "$drive_c/Kept"
for dir in 'C:\Spiele Ünïcode\Kinesis' 'C:\Kept\Deep\Kinesis'; do
    install "/D=$dir"
    check_installed "$dir" 1
    uninstall "$dir"
done
[ ! -e "$drive_c/Spiele Ünïcode" ] || fail "the folder C:\Spiele Ünïcode that the setup made is left"
[ -d "$drive_c/Kept" ] || fail "the folder C:\Kept, there before the setup, was removed"
[ ! -e "$drive_c/Kept/Deep" ] || fail "the folder C:\Kept\Deep that the setup made is left"
rmdir "$drive_c/Kept"
echo "ok: the uninstaller removes the empty folders the setup made above the install folder"
wine_stop
