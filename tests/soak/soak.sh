#!/bin/bash
# Soak run: the real game under Xvfb, driven by random input (pointer motion, both buttons,
# camera keys, ESC, clicks on the free-play button) for SOAK_SECONDS. It must stay alive and
# keep drawing, its resident memory must not grow after warm-up, and F12 from the menu must
# end it with exit code 0.
#
#   SOAK_SECONDS   length of the random phase (default 60)
#   SOAK_SEED      seed of the input sequence (default: random; printed for a rerun)
#   SOAK_RSS_SLACK_KB  allowed growth of the anonymous resident memory, where a leak shows,
#                      over the highest level of the settling time: the first quarter of the
#                      run, at most 5 minutes (default 8192; library pages are left out, as
#                      they only come in as code paths are first used)
. "${KINESIS_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}/tests/e2e/lib_xvfb.sh"

: "${SOAK_SECONDS:=60}"
: "${SOAK_SEED:=$(( $(date +%s) % 100000 ))}"
: "${SOAK_RSS_SLACK_KB:=8192}"
RANDOM=$SOAK_SEED
echo "soak: ${SOAK_SECONDS}s, seed $SOAK_SEED"

rand_sleep() {  # rand_sleep MIN_MS MAX_MS
    local ms=$(( $1 + RANDOM % ($2 - $1 + 1) ))
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
}

stroke() {  # charge with the right button, turning the aim, then strike
    xdotool mousedown 3
    rand_sleep 100 300
    local i
    for i in $(seq 1 $((RANDOM % 4))); do
        xdotool mousemove_relative -- $((RANDOM % 81 - 40)) $((RANDOM % 41 - 20))
        rand_sleep 50 400
    done
    xdotool mouseup 3
}

CAMERA_KEYS=(Up Down Left Right a z s x)
random_action() {
    case $((RANDOM % 10)) in
    0 | 1 | 2) xdotool mousemove_relative -- $((RANDOM % 201 - 100)) $((RANDOM % 201 - 100)) ;;
    3 | 4) stroke ;;
    5 | 6) hold_key "${CAMERA_KEYS[RANDOM % ${#CAMERA_KEYS[@]}]}" "0.$((RANDOM % 8 + 1))" ;;
    7) hold_key Escape 0.15 ;;
    8) click_free_play ;;
    9) rand_sleep 100 800 ;;
    esac
}

LAST_SHOT=
SAME_SHOTS=0
check_health() {  # fails unless the game is alive, not stopped, and its picture moves on
    game_running || { game_wait 1; fail "game exited during the soak (status $GAME_STATUS)"; }
    local state
    state=$(awk '{ print $3 }' "/proc/$GAME_PID/stat" 2>/dev/null)
    case $state in Z | T | t | X) fail "game process is in state $state" ;; esac
    xdotool search --name '^Kinesis 0\.01$' >/dev/null 2>&1 || fail "game window is gone"
    screenshot "$E2E_TMP/now.png" || fail "screenshot failed"
    local sum
    sum=$(md5sum <"$E2E_TMP/now.png")
    if [ "$sum" = "$LAST_SHOT" ]; then
        SAME_SHOTS=$((SAME_SHOTS + 1))
        # The ceiling and the balls turn in every frame: a still picture means no frames.
        [ "$SAME_SHOTS" -lt 2 ] || fail "screen has not changed over three checks"
    else
        SAME_SHOTS=0
    fi
    LAST_SHOT=$sum
}

xvfb_start
game_start
wait_for_window "Kinesis 0.01" 30 >/dev/null || fail "no game window"
wait_until 30 shows_menu || fail "no menu"

# Warm-up: every screen and draw path once, so that later growth is not first-use cost.
enter_free_play || fail "warm-up: the click did not start free play"
stroke
hold_key Up 0.3
hold_key a 0.3
sleep 1  # a second of rolling balls
press_until 30 Escape shows_menu || fail "warm-up: ESC did not return to the menu"
check_health
# Allocator pools and the renderer's caches keep settling for a few minutes of play; the
# highest level in that time is the baseline.
rss_base=$(proc_field RssAnon)
rss_max=$rss_base
echo "soak: anonymous resident after warm-up ${rss_base} kB (all resident $(proc_field VmRSS) kB)"

actions=0
start=$SECONDS
settle=$((SOAK_SECONDS / 4 < 300 ? SOAK_SECONDS / 4 : 300))
next_check=$((SECONDS + 3))
while [ $((SECONDS - start)) -lt "$SOAK_SECONDS" ]; do
    random_action
    actions=$((actions + 1))
    if [ "$SECONDS" -ge "$next_check" ]; then
        check_health
        rss=$(proc_field RssAnon)
        [ "$rss" -gt "$rss_max" ] && rss_max=$rss
        if [ $((SECONDS - start)) -lt "$settle" ] && [ "$rss" -gt "$rss_base" ]; then
            rss_base=$rss
        fi
        next_check=$((SECONDS + 3))
    fi
done
check_health

# Leave everything up, go back to the menu, and quit from there.
xdotool mouseup 1 mouseup 3 2>/dev/null
for k in "${CAMERA_KEYS[@]}"; do xdotool keyup "$k"; done
rss_end=$(proc_field RssAnon)
all_end=$(proc_field VmRSS)
hwm=$(proc_field VmHWM)
press_until 30 Escape shows_menu || fail "ESC did not return to the menu"
quit_game
echo "soak: $actions actions; anonymous resident ${rss_base} kB at most while settling" \
     "(${settle}s), ${rss_end} kB at the end, ${rss_max} kB at most; all resident ${all_end} kB" \
     "at the end, peak ${hwm} kB"
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after ESC, F12"
[ $((rss_end - rss_base)) -le "$SOAK_RSS_SLACK_KB" ] ||
    fail "anonymous resident memory grew by $((rss_end - rss_base)) kB after settling"
echo "soak passed"
