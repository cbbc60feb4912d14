#!/usr/bin/env bash
# Acts as a person would on a real X server: starts the built program from a folder that holds a
# small GBK record file, clicks at the layout's screen positions with xdotool (the main window
# stands at left 50, top 50), and checks the record file's bytes, the clipboard and the screen.
#   end_to_end.sh PATH_TO_QINGHE
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The record file, in GBK: three records.
cp "$program" "$work/qinghe"
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }
{ gbk "邮箱|alice|p1"; printf '\r\n'; gbk "银行|bob|p2"; printf '\r\n'; gbk "論壇|carol|億東"; printf '\r\n'; } >"$work/Data.TXT"

file_holds() { # true when the record file holds exactly these lines (UTF-8 here, GBK in the file)
    local want=""
    for line in "$@"; do want+="$(gbk "$line" | od -An -tx1 | tr -d ' \n')0d0a"; done
    [ "$(od -An -tx1 "$work/Data.TXT" 2>/dev/null | tr -d ' \n')" = "$want" ]
}

# Waits, up to 10 s, until the command succeeds; fails otherwise with the message, expanded then
# (so that it can show what the screen holds at that moment). The program answers each click in
# its own time, and other tests may share the machine: every check waits for the state it expects
# instead of sleeping a fixed time.
wait_until() { # message, command...
    local message=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.05
    done
    eval "fail \"$message\""
}

# A display of our own: Xvfb takes the first free display number and writes it to us, so that
# tests running at the same time never share one.
# The screen's pixels are read from the frame buffer Xvfb keeps in "$work/Xvfb_screen0" (an X window
# dump file), not with "xwd -root": Qt gives its top-level windows a colormap of their own, which
# sends xwd down its several-visuals path, where it reads an area shared by two windows of the same
# visual and colormap from the lower one; a window standing over another one of ours (the
# add-record window over the main window) then comes out black although it is painted on screen.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -fbdir "$work" 3>"$work/display" \
    >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
xdpyinfo >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=xcb "$work/qinghe" >"$work/out.log" 2>&1 &
app_pid=$!

click() { # screen x, screen y
    xdotool mousemove "$1" "$2" click 1
}
pixel() { # screen x, screen y -> "R G B"
    cp "$work/Xvfb_screen0" "$work/screen.xwd"
    python3 "$here/xwd_pixels.py" "$work/screen.xwd" "$1,$2" | cut -d' ' -f2-
}
pixel_is() { # screen x, screen y, "R G B"
    [ "$(pixel "$1" "$2")" = "$3" ]
}
pixel_is_not() { # screen x, screen y, "R G B"
    local got
    got=$(pixel "$1" "$2")
    [ -n "$got" ] && [ "$got" != "$3" ]
}
shown() { # window name
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}
not_shown() { # window name
    ! shown "$1"
}
clipboard_holds() { # text
    [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}

wait_until "no main window" shown "EX_UI窗口"

# At start: the dark sidebar, the light content area, the toolbar hidden.
wait_until 'sidebar colour: $(pixel 52 350)' pixel_is 52 350 "20 29 38"
wait_until 'page colour: $(pixel 600 600)' pixel_is 600 600 "240 242 239"
wait_until 'the line under the toolbar is not hidden: $(pixel 500 135)' pixel_is 500 135 "240 242 239"

# "储存密码": page 2 with the list, the toolbar fades in until the line under it is black.
click 150 239
wait_until 'the line under the toolbar is not black: $(pixel 500 135)' pixel_is 500 135 "0 0 0"

# Select row 2 (the list stands at 271,151 on the screen; header 30, rows 40) and delete it.
click 420 241
click 565 111
wait_until "record file after the delete" file_holds "邮箱|alice|p1" "論壇|carol|億東"

# Open the add-record window, type a record and press "添加".
click 345 111
wait_until "no add-record window" shown "青禾密码管理器"
add=$(xdotool search --onlyvisible --name "青禾密码管理器" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$add")"
# It is painted over the main window: its light background where the dark sidebar lies beneath,
# its "添加" button not black.
wait_until 'add-record window background: $(pixel $((X + 20)) $((Y + 180)))' \
    pixel_is $((X + 20)) $((Y + 180)) "240 242 239"
wait_until "add-record window's button is black" pixel_is_not $((X + 213)) $((Y + 155)) "0 0 0"
click $((X + 178)) $((Y + 59))
xdotool type --delay 20 "shop"
click $((X + 178)) $((Y + 91))
xdotool type --delay 20 "dave"
click $((X + 178)) $((Y + 123))
xdotool type --delay 20 "s3cret word"
click $((X + 213)) $((Y + 155))
wait_until "record file after the add" file_holds "邮箱|alice|p1" "論壇|carol|億東" "shop|dave|s3cret word"
# Close it with its close button (top-right corner).
click $((X + 281 - 15)) $((Y + 15))
wait_until "add-record window still open" not_shown "青禾密码管理器"

# Copy row 1: the clipboard holds its account and password; a message box (titled as the
# add-record window is) reports it, and Return closes it.
click 420 201
click 675 111
wait_until 'clipboard: $(xclip -o -selection clipboard 2>/dev/null)' clipboard_holds "帐号：alice  密码：p1"
wait_until "no message box" shown "青禾密码管理器"
xdotool key Return
wait_until "the message box stays open" not_shown "青禾密码管理器"

# Close the main window with its close button: the program ends with 0.
click $((50 + 926 - 15)) $((50 + 15))
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end"; fi
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
file_holds "邮箱|alice|p1" "論壇|carol|億東" "shop|dave|s3cret word" || fail "record file at the end"
echo "end-to-end: 1 passed, 0 failed"
