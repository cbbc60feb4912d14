#!/usr/bin/env bash
# The record file under real use on an X server: two copies of the program on one folder each add
# a record, a save over a limit on file sizes, and a save cut short by kill -9; no line of the
# file is ever lost.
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

# A limit on the size of the files that the program writes (prlimit --fsize) that the new content
# passes: the save fails and says so, the file stays as it was, no temporary file is left, and the
# program goes on.
mkdir "$work/limit"
cp "$program" "$work/limit/qinghe"
python3 - "$work/limit/Data.TXT" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"".join(b"site%d|user%d|pass%d\r\n" % (i, i, i) for i in range(1000)))
PY
before=$(sha256sum <"$work/limit/Data.TXT")
printf '#!/bin/sh\nexec prlimit --fsize=%s "%s"\n' "$(stat -c %s "$work/limit/Data.TXT")" \
    "$work/limit/qinghe" >"$work/limited"
chmod +x "$work/limited"
start_program "$work/limited" "$work/limit.log"
limited=$app_pid
show_records
add_record "$limited" "over" "the" "limit"
wait_for 10 window_count_is "$limited" "青禾密码管理器" 2 || fail "the save over the size limit was not told"
xdotool key Return
wait_for 10 window_count_is "$limited" "青禾密码管理器" 1 || fail "the message box did not close"
close_program "$limited"
[ "$(sha256sum <"$work/limit/Data.TXT")" = "$before" ] || fail "the save over the size limit changed the file"
[ -z "$(compgen -G "$work/limit/.Data.TXT.qinghe-save.*")" ] || fail "a temporary file was left"

# A save of a large file killed while it writes: the file stays whole, with the old records or,
# where the save ended before the kill, with the new one too. Killed in time, the save leaves its
# temporary file (holding every password), readable by its owner only and gone at the next start.
mkdir "$work/big"
cp "$program" "$work/big/qinghe"
write_big_records "$work/big/Data.TXT"
chmod 644 "$work/big/Data.TXT"
before=$(sha256sum <"$work/big/Data.TXT")
after=$({ cat "$work/big/Data.TXT"; printf 'cut|short|save\r\n'; } | sha256sum)
size=$(stat -c %s "$work/big/Data.TXT")
start_program "$work/big/qinghe" "$work/big.log"
big=$app_pid
show_records
add_record "$big" "cut" "short" "save"
wait_for_save "$work/big" "$size"
kill -9 "$big"
wait "$big" 2>/dev/null || true
now=$(sha256sum <"$work/big/Data.TXT")
if [ "$now" = "$before" ]; then
    [ -n "$leftover" ] && [ -e "$leftover" ] ||
        fail "the killed save left no temporary file (nothing to clean up)"
    [ "$(stat -c %a "$leftover")" = 600 ] ||
        fail "the temporary file is readable by others: $(stat -c %a "$leftover")"
elif [ "$now" != "$after" ]; then
    fail "the record file is not whole after kill -9"
fi

start_program "$work/big/qinghe" "$work/big2.log"
again=$app_pid
[ -z "$(compgen -G "$work/big/.Data.TXT.qinghe-save.*")" ] ||
    fail "a temporary file is still there after a new start: $(ls -A "$work/big")"
[ "$(sha256sum <"$work/big/Data.TXT")" = "$now" ] || fail "the record file changed at start"
close_program "$again"
echo "record file: 3 passed, 0 failed"
