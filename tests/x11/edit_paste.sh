#!/usr/bin/env bash
# A middle click pastes the X11 selection into an edit box, on a real X server (only there has the
# clipboard a selection): a text one character past a box's limit is refused whole and told, one
# with a line break and one exactly at the limit are taken whole, as the record file then shows.
#   edit_paste.sh PATH_TO_QINGHE
set -euo pipefail
program=$1
source "$(dirname "$0")/common.bash"
start_x

cp "$program" "$work/qinghe"
{ gbk "邮箱|alice|p1"; printf '\r\n'; } >"$work/Data.TXT"
start_program "$work/qinghe"
show_records
open_add_window "$app_pid"

# The longest text a box takes, and one character more.
limit=8192
at_limit=$(python3 -c "print('禾' * $limit, end='')")
python3 -c "print('禾' * ($limit + 1), end='')" >"$work/past.txt"
printf '%s' "$at_limit" >"$work/at.txt"
printf 'abc\r\ndef' >"$work/lines.txt"

# Offers the file's text as the X11 selection, as a program in which it was selected does; xclip
# serves it until another program takes the selection.
selection_holds() { cmp -s <(xclip -o -selection primary) "$1"; }
select_text() { # file
    xclip -selection primary -quiet -i "$1" >/dev/null 2>&1 &
    app_pids+=($!)
    wait_for 10 selection_holds "$1" || fail "the selection does not hold $1"
}
middle_click() { # screen x, screen y
    xdotool mousemove "$1" "$2" click 2
}

# One past the limit into the empty first box: a message box (titled as the add-record window is)
# says so, and Return closes it.
select_text "$work/past.txt"
middle_click $((X + 178)) $((Y + 59))
wait_for 10 window_count_is "$app_pid" "青禾密码管理器" 2 || fail "the refused paste was not told"
xdotool key Return
wait_for 10 window_count_is "$app_pid" "青禾密码管理器" 1 || fail "the message box stays open"

# A line break becomes a space; the longest text is taken whole.
select_text "$work/lines.txt"
middle_click $((X + 178)) $((Y + 91))
select_text "$work/at.txt"
middle_click $((X + 178)) $((Y + 123))
click $((X + 213)) $((Y + 155))
want=$(lines_hex "邮箱|alice|p1" "|abc def|$at_limit")
file_holds_want() { [ "$(file_hex "$work/Data.TXT")" = "$want" ]; }
wait_for 20 file_holds_want ||
    fail "record file after the add, $(wc -c <"$work/Data.TXT") bytes: $(head -c 60 "$work/Data.TXT" | od -c | head -4)"
window_count_is "$app_pid" "青禾密码管理器" 1 || fail "a message box for a paste that was taken"

close_program "$app_pid"
echo "edit paste: 1 passed, 0 failed"
