#!/usr/bin/env bash
# The program where the system cannot tell it which file it runs from (no /proc, as in a container
# or a chroot without it): it knows no folder of its own, so it says that the records could not
# be read, refuses every save, and writes no Data.TXT anywhere: not beside itself, not in the
# folder it was started from, not in the root folder. Needs the right to mount (run as root).
#   program_folder.sh PATH_TO_QINGHE
set -euo pipefail
program=$1
source "$(dirname "$0")/common.bash"

if ! unshare --mount sh -c 'mount -t tmpfs none /proc' 2>/dev/null; then
    echo "program folder: skipped (cannot hide /proc here)"
    exit 0
fi
[ ! -e /Data.TXT ] || { echo "program folder: skipped (a /Data.TXT stands already)"; exit 0; }

mkdir "$work/app" "$work/current"
cp "$program" "$work/app/qinghe"
{ gbk "邮箱|alice|p1"; printf '\r\n'; } >"$work/app/Data.TXT"
{ gbk "銀行|bob|p2"; printf '\r\n'; } >"$work/current/Data.TXT"
beside=$(file_hex "$work/app/Data.TXT")
current=$(file_hex "$work/current/Data.TXT")
# The program in a mount namespace of its own whose /proc is an empty file system.
cat >"$work/hidden_proc" <<SH
#!/bin/sh
cd "$work/current"
exec unshare --mount sh -c 'mount -t tmpfs none /proc && exec "\$0"' "$work/app/qinghe"
SH
chmod +x "$work/hidden_proc"

start_x
start_program "$work/hidden_proc" "$work/out.log"
pid=$app_pid
wait_for 10 window_count_is "$pid" "青禾密码管理器" 1 || fail "the failed read was not told"
xdotool key Return
wait_for 10 window_count_is "$pid" "青禾密码管理器" 0 || fail "the message box did not close"
show_records
add_record "$pid" "new" "n" "p"
# The add-record window and the message box.
wait_for 10 window_count_is "$pid" "青禾密码管理器" 2 || fail "the refused save was not told"
xdotool key Return
wait_for 10 window_count_is "$pid" "青禾密码管理器" 1 || fail "the message box did not close"
close_program "$pid"

written_in_root=
[ ! -e /Data.TXT ] || { written_in_root=1; rm -f /Data.TXT; }
[ -z "$written_in_root" ] || fail "the records went to /Data.TXT"
[ "$(file_hex "$work/app/Data.TXT")" = "$beside" ] || fail "the file beside the program changed"
[ "$(file_hex "$work/current/Data.TXT")" = "$current" ] || fail "the file in the current folder changed"
[ "$(ls -A "$work/app" | tr '\n' ' ')" = "Data.TXT qinghe " ] || fail "beside the program: $(ls -A "$work/app")"
[ "$(ls -A "$work/current")" = "Data.TXT" ] || fail "in the current folder: $(ls -A "$work/current")"
echo "program folder: 1 passed, 0 failed"
