# Shared by the tests that drive the built program on an X server of their own (Xvfb): sourced,
# not run. Sets `work` (a temporary folder removed at exit) and DISPLAY; the main window stands at
# left 50, top 50 on the screen.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
xvfb_pid=
app_pids=()
cleanup() {
    for pid in "${app_pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls until the command succeeds, for at most the given seconds.
wait_for() { # seconds command...
    local seconds=$1
    shift
    local tries=$((seconds * 20))
    for _ in $(seq "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }

# The bytes of the lines given (UTF-8 here, GBK in the file), each ended by CR LF, as hex (od -v:
# every byte, a run of equal lines too).
lines_hex() {
    local want=""
    for line in "$@"; do want+="$(gbk "$line" | od -v -An -tx1 | tr -d ' \n')0d0a"; done
    printf '%s' "$want"
}
file_hex() { od -v -An -tx1 "$1" | tr -d ' \n'; }

# An X server on a display that it picks itself, so that tests run side by side. The screen's
# pixels are read from the frame buffer that Xvfb keeps in "$work/Xvfb_screen0". With -noreset it
# does not restart when its last client leaves (xdpyinfo below), which would refuse a program
# that connects meanwhile.
start_x() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -fbdir "$work" \
        3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(cat "$work/display")
    wait_for 10 xdpyinfo || fail "Xvfb does not answer"
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}

pixel() { # screen x, screen y -> "R G B"
    cp "$work/Xvfb_screen0" "$work/screen.xwd"
    python3 "$here/xwd_pixels.py" "$work/screen.xwd" "$1,$2" | cut -d' ' -f2-
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

click() { # screen x, screen y
    xdotool mousemove "$1" "$2" click 1
}

# Starts the program at the path; its process id goes to `app_pid` once its main window shows.
start_program() { # program [log]
    QT_QPA_PLATFORM=xcb "$1" >"${2:-$work/out.log}" 2>&1 &
    app_pid=$!
    app_pids+=("$app_pid")
    wait_for 60 xdotool search --all --onlyvisible --pid "$app_pid" --name "EX_UI窗口" ||
        fail "no main window"
}

# The visible windows of a process with the given name.
windows_of() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null; }
window_count_is() { [ "$(windows_of "$1" "$2" | wc -l)" -eq "$3" ]; }

# "储存密码" shows the record list and fades the toolbar in; the line under it turns black. A
# window that has just been mapped may not take the first click yet: clicking again is harmless.
show_records() {
    for _ in $(seq 10); do
        click 150 239
        wait_for 1 pixel_is 500 135 "0 0 0" && return 0
    done
    fail "the toolbar did not fade in: $(pixel 500 135)"
}

# "增加记录" opens the add-record window of process `pid`; its geometry goes to X and Y.
open_add_window() { # pid
    local shown=
    for _ in $(seq 10); do
        click 345 111
        wait_for 1 window_count_is "$1" "青禾密码管理器" 1 && shown=1 && break
    done
    [ -n "$shown" ] || fail "no add-record window"
    eval "$(xdotool getwindowgeometry --shell "$(windows_of "$1" "青禾密码管理器")")"
}

# "增加记录", the three texts typed into the add-record window of process `pid`, then "添加".
# The add-record window's geometry goes to X and Y.
add_record() { # pid source account password
    open_add_window "$1"
    click $((X + 178)) $((Y + 59))
    xdotool type --delay 20 "$2"
    click $((X + 178)) $((Y + 91))
    xdotool type --delay 20 "$3"
    click $((X + 178)) $((Y + 123))
    xdotool type --delay 20 "$4"
    click $((X + 213)) $((Y + 155))
}

# Closes the main window with its close button and waits for the process to end with 0.
close_program() { # pid
    click $((50 + 926 - 15)) $((50 + 15))
    wait_for 10 eval "! kill -0 $1" || fail "the program did not end"
    local status=0
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status"
}

# A record file of two million records (about 80 MB), whose save takes long enough to be seen.
write_big_records() { # path
    python3 - "$1" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"".join(b"site%d|user%d@example.com|pass%08d\r\n" % (i, i, i * 7919)
                     for i in range(2000000)))
PY
}

# Waits, looking without a pause, until a save of the record file in the folder is seen: by its
# temporary file, whose path goes to `leftover`, or by the file it has already replaced (its size
# no longer the one given; the save adds a record). Fails when none is seen within a minute.
wait_for_save() { # folder size_before
    leftover=
    local deadline=$((SECONDS + 60)) f
    until [ -n "$leftover" ] || [ "$(stat -c %s "$1/Data.TXT")" -ne "$2" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no save was seen"
        for f in "$1"/.Data.TXT.qinghe-save.*; do
            [ -e "$f" ] && leftover=$f && break
        done
    done
}
