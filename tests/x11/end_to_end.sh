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

# The record file, in GBK: four records.
cp "$program" "$work/qinghe"
for record in "邮箱|alice|p1" "银行|bob|p2" "論壇|carol|億東" "书店|erin|p4"; do
    gbk "$record"
    printf '\r\n'
done >"$work/Data.TXT"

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

# The list stands at 271,151 on the screen (header 30, rows 40); its columns end at x 681, and
# the rows' bands reach on to the window's right edge. Row 2, then row 4: the mark's blue band
# reaches right of the last column on the row clicked last, and none of it stays on row 2.
# Every pixel row of a band is read: a mark is blue on all 40; a row without one is white on 39
# over the grey divider on its last, so a line of an old mark left one pixel high shows.
band() { # row -> its band's colours from the top down, as "y-y R G B" runs, read at x 890 (a
    # click at 900 leaves the pointer drawn right of that)
    local top=$((151 + 30 + ($1 - 1) * 40)) points=() y
    for y in $(seq "$top" $((top + 39))); do points+=("890,$y"); done
    cp "$work/Xvfb_screen0" "$work/band.xwd"
    python3 "$here/xwd_pixels.py" "$work/band.xwd" "${points[@]}" | awk '{
        y = substr($1, 5); $1 = ""; sub(/^ /, "")
        if ($0 != colour) { if (NR > 1) printf "%s-%s %s; ", from, last, colour; colour = $0; from = y }
        last = y
    } END { printf "%s-%s %s\n", from, last, colour }'
}
band_is() { # row colour
    local top=$((151 + 30 + ($1 - 1) * 40)) want
    if [ "$2" = "$white" ]; then
        want="$top-$((top + 38)) $white; $((top + 39))-$((top + 39)) 240 240 240"
    else
        want="$top-$((top + 39)) $2"
    fi
    [ "$(band "$1")" = "$want" ]
}
blue="51 153 255"
white="255 255 255"
click 420 241
wait_for 10 band_is 2 "$blue" || fail "row 2's mark right of the last column: $(band 2)"
click 420 321
wait_for 10 band_is 4 "$blue" || fail "row 4's mark right of the last column: $(band 4)"
wait_for 10 band_is 2 "$white" || fail "row 2 keeps a strip of its mark: $(band 2)"
# Home marks row 1, and the mark leaves row 4 whole.
xdotool key Home
wait_for 10 band_is 1 "$blue" || fail "row 1's mark right of the last column: $(band 1)"
wait_for 10 band_is 4 "$white" || fail "row 4 keeps a strip of its mark: $(band 4)"
# A click on a band right of the last column chooses its row: row 2 again, which is deleted.
click 900 241
wait_for 10 band_is 2 "$blue" || fail "no mark on row 2 after a click on its band: $(band 2)"
wait_for 10 band_is 1 "$white" || fail "row 1 keeps a strip of its mark: $(band 1)"
click 565 111
wait_for 10 file_holds "邮箱|alice|p1" "論壇|carol|億東" "书店|erin|p4" ||
    fail "record file after the delete"

# Open the add-record window, type a record and press "添加".
add_record "$app_pid" "shop" "dave" "s3cret word"
wait_for 10 file_holds "邮箱|alice|p1" "論壇|carol|億東" "书店|erin|p4" "shop|dave|s3cret word" ||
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
# Once the box has closed over the list, row 1 shows its mark whole, and the next click takes
# all of it away.
wait_for 10 band_is 1 "$blue" || fail "row 1's mark after the message box: $(band 1)"
click 420 281
wait_for 10 band_is 3 "$blue" || fail "row 3's mark right of the last column: $(band 3)"
wait_for 10 band_is 1 "$white" || fail "row 1 keeps a strip of its mark: $(band 1)"

# "关于作者" opens the about window over the main window. The seventeen lines of its text show
# whole in their box (window x 0 to 327, y 32 to 279): text in the box's lower part, none in its
# last twelve rows, where a last line cut in half would show.
dark_pixels() { # screen x, y, width, height -> how many of its pixels are dark
    cp "$work/Xvfb_screen0" "$work/screen.xwd"
    python3 "$here/xwd_pixels.py" "$work/screen.xwd" "$1,$2,$3,$4" | cut -d' ' -f2
}
dark_pixels_are() { [ "$(dark_pixels "$@")" "$5" "$6" ]; } # x y width height test value
for _ in $(seq 10); do
    click 150 511
    wait_for 1 window_count_is "$app_pid" "关于作者" 1 && break
done
window_count_is "$app_pid" "关于作者" 1 || fail "no about window"
eval "$(xdotool getwindowgeometry --shell "$(windows_of "$app_pid" "关于作者")")"
wait_for 10 dark_pixels_are "$X" $((Y + 230)) 328 38 -gt 0 ||
    fail "no text in the lower part of the about text's box"
dark_pixels_are "$X" $((Y + 268)) 328 12 -eq 0 ||
    fail "the about text's last line is cut at its box's edge: $(dark_pixels "$X" $((Y + 268)) 328 12) dark pixels"
click $((X + 541 - 15)) $((Y + 15))
wait_for 10 window_count_is "$app_pid" "关于作者" 0 || fail "the about window stays open"

# Close the main window with its close button: the program ends with 0.
close_program "$app_pid"
file_holds "邮箱|alice|p1" "論壇|carol|億東" "书店|erin|p4" "shop|dave|s3cret word" ||
    fail "record file at the end"
echo "end-to-end: 1 passed, 0 failed"
