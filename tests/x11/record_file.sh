#!/usr/bin/env bash
# The record file under real use on an X server: two copies of the program on one folder each add
# a record, and a save cut short by kill -9; no line of the file is ever lost.
#   record_file.sh PATH_TO_QINGHE
set -euo pipefail
program=$1
source "$(dirname "$0")/common.bash"
start_x

# Two copies of the program on one folder. B adds a record and ends; A, which read the file before
# B wrote it, then adds one too: its save fails and says so, and B's record stays in the file.
mkdir "$work/two"
cp "$program" "$work/two/qinghe"
{ gbk "邮箱|alice|p1"; printf '\r\n'; gbk "銀行|bob|億東"; printf '\r\n'; } >"$work/two/Data.TXT"
start_program "$work/two/qinghe" "$work/a.log"
a=$app_pid
start_program "$work/two/qinghe" "$work/b.log"
b=$app_pid
# B's window, shown last, is in front.
show_records
add_record "$b" "from B" "b" "pb"
with_b=$(lines_hex "邮箱|alice|p1" "銀行|bob|億東" "from B|b|pb")
wait_for 10 eval '[ "$(file_hex "$work/two/Data.TXT")" = "$with_b" ]' || fail "B's record was not saved"
close_program "$b"

show_records
add_record "$a" "from A" "a" "pa"
# The add-record window and the message box.
wait_for 10 window_count_is "$a" "青禾密码管理器" 2 || fail "A's failed save was not told"
[ "$(file_hex "$work/two/Data.TXT")" = "$with_b" ] || fail "A's save overwrote B's record"
xdotool key Return
wait_for 10 window_count_is "$a" "青禾密码管理器" 1 || fail "the message box did not close"
close_program "$a"
[ "$(file_hex "$work/two/Data.TXT")" = "$with_b" ] || fail "the record file changed at the end"
[ -z "$(ls -A "$work/two" | grep qinghe-save || true)" ] || fail "a temporary file was left"

# A save of a large file killed while it writes: the old file stays whole, and the temporary file
# it leaves (holding every password) is gone at the next start.
mkdir "$work/big"
cp "$program" "$work/big/qinghe"
python3 - "$work/big/Data.TXT" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"".join(b"site%d|user%d@example.com|pass%08d\r\n" % (i, i, i * 7919)
                     for i in range(2000000)))
PY
chmod 644 "$work/big/Data.TXT"
before=$(sha256sum <"$work/big/Data.TXT")
start_program "$work/big/qinghe" "$work/big.log"
big=$app_pid
show_records
add_record "$big" "cut" "short" "save"
leftover=
for _ in $(seq 200000); do
    for f in "$work"/big/.Data.TXT.qinghe-save.*; do
        [ -e "$f" ] && leftover=$f && break 2
    done
done
[ -n "$leftover" ] || fail "no save in progress was seen"
kill -9 "$big"
wait "$big" 2>/dev/null || true
[ "$(sha256sum <"$work/big/Data.TXT")" = "$before" ] || fail "the record file is not whole after kill -9"
[ -e "$leftover" ] || fail "the killed save left no temporary file (nothing to clean up)"
[ "$(stat -c %a "$leftover")" = 600 ] || fail "the temporary file is readable by others: $(stat -c %a "$leftover")"

start_program "$work/big/qinghe" "$work/big2.log"
again=$app_pid
[ ! -e "$leftover" ] || fail "the temporary file is still there after a new start"
[ "$(sha256sum <"$work/big/Data.TXT")" = "$before" ] || fail "the record file changed at start"
close_program "$again"
echo "record file: 2 passed, 0 failed"
