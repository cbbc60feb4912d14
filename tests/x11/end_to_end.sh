#!/usr/bin/env bash
# Acts as a person would on a real X server: starts the built program from a folder that holds a
# small GBK record file, clicks at the layout's screen positions with xdotool (the main window
# stands at left 50, top 50), and checks the record file's bytes, the clipboard and the screen.
# Every check waits for the state it expects instead of sleeping a fixed time: the program answers
# each click in its own time, and other tests may share the machine.
#   end_to_end.sh PATH_TO_QINGHE
set -euo pipefail
program=$1
source "$(dirname "$0")/common.bash"
start_x

# The record file, in GBK: three records.
cp "$program" "$work/qinghe"
{ gbk "邮箱|alice|p1"; printf '\r\n'; gbk "银行|bob|p2"; printf '\r\n'; gbk "論壇|carol|億東"; printf '\r\n'; } >"$work/Data.TXT"

file_holds() { [ "$(file_hex "$work/Data.TXT")" = "$(lines_hex "$@")" ]; }
pixel_is_not() { local got; got=$(pixel "$1" "$2") && [ -n "$got" ] && [ "$got" != "$3" ]; }
clipboard_holds() { [ "$(xclip -o -selection clipboard)" = "$1" ]; }

start_program "$work/qinghe"

# At start: the dark sidebar, the light content area, the toolbar hidden.
wait_for 10 pixel_is 52 350 "20 29 38" || fail "sidebar colour: $(pixel 52 350)"
wait_for 10 pixel_is 600 600 "240 242 239" || fail "page colour: $(pixel 600 600)"
wait_for 10 pixel_is 500 135 "240 242 239" ||
    fail "the line under the toolbar is not hidden: $(pixel 500 135)"

# "储存密码": page 2 with the list, the toolbar fades in until the line under it is black.
show_records

# Select row 2 (the list stands at 271,151 on the screen; header 30, rows 40) and delete it.
click 420 241
click 565 111
wait_for 10 file_holds "邮箱|alice|p1" "論壇|carol|億東" || fail "record file after the delete"

# Open the add-record window, type a record and press "添加".
add_record "$app_pid" "shop" "dave" "s3cret word"
wait_for 10 file_holds "邮箱|alice|p1" "論壇|carol|億東" "shop|dave|s3cret word" ||
    fail "record file after the add"
# It is painted over the main window: its light background where the dark sidebar lies beneath,
# its "添加" button not black.
wait_for 10 pixel_is $((X + 20)) $((Y + 180)) "240 242 239" ||
    fail "add-record window background: $(pixel $((X + 20)) $((Y + 180)))"
wait_for 10 pixel_is_not $((X + 213)) $((Y + 155)) "0 0 0" || fail "add-record window's button is black"
# Close it with its close button (top-right corner).
click $((X + 281 - 15)) $((Y + 15))
wait_for 10 window_count_is "$app_pid" "青禾密码管理器" 0 || fail "add-record window still open"

# Copy row 1: the clipboard holds its account and password; a message box (titled as the
# add-record window is) reports it, and Return closes it.
click 420 201
click 675 111
wait_for 10 clipboard_holds "帐号：alice  密码：p1" ||
    fail "clipboard: $(xclip -o -selection clipboard 2>/dev/null)"
wait_for 10 window_count_is "$app_pid" "青禾密码管理器" 1 || fail "no message box"
xdotool key Return
wait_for 10 window_count_is "$app_pid" "青禾密码管理器" 0 || fail "the message box stays open"

# Close the main window with its close button: the program ends with 0.
close_program "$app_pid"
file_holds "邮箱|alice|p1" "論壇|carol|億東" "shop|dave|s3cret word" || fail "record file at the end"
echo "end-to-end: 1 passed, 0 failed"
