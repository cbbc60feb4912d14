#!/usr/bin/env bash
# The display goes away under the running program (its X server ends), as when a remote session
# drops: Qt then ends the process with exit(). The program ends without an abort, its threads
# waited for, and a save that runs at that moment finishes: the record file stays whole.
#   display_loss.sh PATH_TO_QINGHE
set -euo pipefail
program=$1
source "$(dirname "$0")/common.bash"

# Ends the X server under the program and waits for the program to end: with an exit code of its
# own, not killed by a signal (an abort is 134), and without "terminate called" in its output.
lose_display() { # pid log
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    wait_for 60 eval "! kill -0 $1" || fail "the program did not end without its display"
    local status=0
    wait "$1" || status=$?
    [ "$status" -lt 128 ] || fail "the program died of signal $((status - 128)): $(cat "$2")"
    if grep -q "terminate called" "$2"; then fail "the program aborted: $(cat "$2")"; fi
}

# The main window shown, the toolbar faded in (its fade thread has ended, nothing joined it).
mkdir "$work/idle"
cp "$program" "$work/idle/qinghe"
{ gbk "邮箱|alice|p1"; printf '\r\n'; } >"$work/idle/Data.TXT"
start_x
start_program "$work/idle/qinghe" "$work/idle.log"
show_records
lose_display "$app_pid" "$work/idle.log"

# A save of a large file under way: it runs to its end, then the program ends.
mkdir "$work/big"
cp "$program" "$work/big/qinghe"
write_big_records "$work/big/Data.TXT"
size=$(stat -c %s "$work/big/Data.TXT")
after=$({ cat "$work/big/Data.TXT"; printf 'cut|short|save\r\n'; } | sha256sum)
start_x
start_program "$work/big/qinghe" "$work/big.log"
show_records
add_record "$app_pid" "cut" "short" "save"
wait_for_save "$work/big" "$size"
lose_display "$app_pid" "$work/big.log"
[ "$(sha256sum <"$work/big/Data.TXT")" = "$after" ] || fail "the save did not finish whole"
[ -z "$(compgen -G "$work/big/.Data.TXT.qinghe-save.*")" ] || fail "a temporary file was left"
echo "display loss: 2 passed, 0 failed"
