#!/usr/bin/env bash
# Start-up to the first painted main window and peak memory, under Xvfb: the program with no
# record file and with 100 thousand records, beside a bare Qt window of the same size with a
# four-column table. Medians of RUNS interleaved runs (default 10).
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-10}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target qinghe bare_window startup_probe >/dev/null

work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/records"
cp "$build/qinghe" "$work/empty/"
cp "$build/qinghe" "$work/records/"
# 100 thousand GBK records: source|account|password CR LF.
python3 - "$work/records/Data.TXT" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    for i in range(100000):
        f.write(("网站%d|user%d@example.com|口令%08d\r\n" % (i, i, i * 7919)).encode("gbk"))
PY

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb_pid=$!
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

DISPLAY=$display "$build/startup_probe" "$runs" \
    "bare window=$build/bare_window" \
    "qinghe, no records=$work/empty/qinghe" \
    "qinghe, 100k records=$work/records/qinghe"
