#!/usr/bin/env bash
# Start-up, memory, scrolling and saving as a user meets them, under Xvfb, in one run: the bare Qt
# window, the plain QTableView peer over the same record file (bench/table_peer.cpp) and the
# program, each with no record file and with 10 thousand, 100 thousand and 1 million records,
# interleaved over RUNS rounds (at least 11); then a delete and an add at 100 thousand and 1
# million records beside their floor, and the program's check read before the rename beside the
# same floor. Prints the medians and the goals as ratios.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-11}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target qinghe bare_window table_peer startup_probe save_latency >/dev/null

work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

# GBK records: source|account|password CR LF, about 48 bytes each.
make_records() { # FILE COUNT
    python3 - "$1" "$2" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    for i in range(int(sys.argv[2])):
        f.write(("网站%d|user%d@example.com|口令%08d\r\n" % (i, i, i * 7919 % 10**8)).encode("gbk"))
PY
}
sizes=(none 10k 100k 1M)
declare -A counts=([10k]=10000 [100k]=100000 [1M]=1000000)
for size in "${sizes[@]}"; do
    for program in qinghe table_peer; do
        mkdir -p "$work/$size/$program"
        cp "$build/$program" \
            "$work/$size/$program/$program"
    done
    if [ "$size" != none ]; then
        make_records "$work/$size/qinghe/Data.TXT" "${counts[$size]}"
        cp "$work/$size/qinghe/Data.TXT" "$work/$size/table_peer/Data.TXT"
    fi
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
export DISPLAY=$display
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# What each shows once started: the program its count label and welcome text, the others their
# header and first rows. The program's list is shown with "储存密码" before the wheel turns.
qinghe_regions="43,560,120,32+252,133,627,296"
table_regions="0,0,926,150"
specs=("bare window;$table_regions;-;-;$build/bare_window")
for size in "${sizes[@]}"; do
    specs+=("peer $size;$table_regions;-;300,300;$work/$size/table_peer/table_peer")
    specs+=("qinghe $size;$qinghe_regions;100,189;421,301;$work/$size/qinghe/qinghe")
done
"$build/startup_probe" "$runs" "${specs[@]}" | tee "$work/startup.tsv"

echo
for size in 100k 1M; do
    echo "== delete and add at $size records"
    "$build/save_latency" "$work/$size/qinghe" "$runs" | tee "$work/save-$size.txt"
done

echo
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
rows = {}
for line in open(f"{work}/startup.tsv").read().splitlines()[1:]:
    name, paint, peak, wheel = line.split("\t")
    rows[name] = (float(paint), float(peak), float(wheel))
def save(size, what):
    for line in open(f"{work}/save-{size}.txt"):
        parts = line.split("\t")
        if parts[0] == what:
            return float(parts[2].split("x")[0])
per_record = lambda name: (rows[f"{name} 1M"][1] - rows[f"{name} none"][1]) * 2**20 / 1e6
goals = [
    ("first paint, no file / bare window", rows["qinghe none"][0] / rows["bare window"][0], 1.2),
    ("first paint, 100k / peer", rows["qinghe 100k"][0] / rows["peer 100k"][0], 1.15),
    ("first paint, 1M / peer", rows["qinghe 1M"][0] / rows["peer 1M"][0], 2.0),
    ("peak memory, 1M / peer", rows["qinghe 1M"][1] / rows["peer 1M"][1], 1.5),
    ("memory per record, 1M / peer", per_record("qinghe") / per_record("peer"), 1.3),
    ("wheel-step CPU, 1M / peer", rows["qinghe 1M"][2] / rows["peer 1M"][2], 1.2),
    ("delete, file in place, 1M / floor", save("1M", "delete"), 2.5),
    ("add, file in place, 1M / floor", save("1M", "add"), 2.5),
]
# What reading the old file again before the rename (its digest compared) adds to the floor.
for size in ("100k", "1M"):
    print(f"check read before the rename, {size}: {save(size, 'check read'):.2f}x the floor")
print(f"memory per record at 1M: qinghe {per_record('qinghe'):.1f} B, peer {per_record('peer'):.1f} B")
print("goal\tratio\tgoal\tmet")
for name, ratio, goal in goals:
    print(f"{name}\t{ratio:.2f}\t<= {goal}\t{'yes' if ratio <= goal else 'NO'}")
PY
