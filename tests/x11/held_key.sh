#!/usr/bin/env bash
# A key held down in the add-record window, as the X server repeats it: Enter held in a box, and
# Space held on the focused "添加", each add one record, not one per repeat.
#   held_key.sh PATH_TO_QINGHE
set -euo pipefail
program=$1
source "$(dirname "$0")/common.bash"
start_x

cp "$program" "$work/qinghe"
{ gbk "邮箱|alice|p1"; printf '\r\n'; } >"$work/Data.TXT"
file_holds() { [ "$(file_hex "$work/Data.TXT")" = "$(lines_hex "$@")" ]; }
last_line_is() { [ "$(tail -n1 "$work/Data.TXT" | tr -d '\r')" = "$1" ]; }
# The server repeats a held key from 2/3 s on, 25 times a second: two seconds bring dozens.
hold() { # key
    xdotool keydown "$1"
    sleep 2
    xdotool keyup "$1"
}

start_program "$work/qinghe"
show_records
add_record "$app_pid" "a" "b" "c"
wait_for 10 file_holds "邮箱|alice|p1" "a|b|c" || fail "the first record was not saved"
eval "$(xdotool getwindowgeometry --shell "$(windows_of "$app_pid" "青禾密码管理器")")"

# Enter held in the password box. Then one more letter and one press: its record comes after
# every repeat of the held key, so once it is in the file the held key has done all it will.
click $((X + 178)) $((Y + 123))
hold Return
xdotool type "1"
xdotool key Return
wait_for 20 last_line_is "a|b|c1" || fail "the closing record was not saved"
file_holds "邮箱|alice|p1" "a|b|c" "a|b|c" "a|b|c1" ||
    fail "Enter held added one record per repeat: $(cat -A "$work/Data.TXT")"

# Space held on "添加", which has the focus after a click on it.
click $((X + 213)) $((Y + 155))
wait_for 10 file_holds "邮箱|alice|p1" "a|b|c" "a|b|c" "a|b|c1" "a|b|c1" ||
    fail "the click on 添加 was not saved"
hold space
click $((X + 178)) $((Y + 123))
xdotool type "2"
xdotool key Return
wait_for 20 last_line_is "a|b|c12" || fail "the closing record was not saved"
file_holds "邮箱|alice|p1" "a|b|c" "a|b|c" "a|b|c1" "a|b|c1" "a|b|c1" "a|b|c12" ||
    fail "Space held added one record per repeat: $(wc -l <"$work/Data.TXT") lines"
close_program "$app_pid"
echo "held key: 2 passed, 0 failed"
