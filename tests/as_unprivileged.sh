#!/usr/bin/env bash
# Runs a test program as a user that is not root, for the cases that root's rights would hide
# (root reads and writes every file), and fails unless every case it selects ran and passed.
#   as_unprivileged.sh TEST_PROGRAM TEST_FUNCTION...
set -euo pipefail
program=$1
shift

if [ "$(id -u)" -eq 0 ]; then
    # A copy in a folder that the user may enter: the build folder may be closed to it.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    chmod 755 "$work"
    install -m 755 "$program" "$work/"
    mkdir -m 700 "$work/home"
    chown 65534:65534 "$work/home"
    run=(env HOME="$work/home" XDG_RUNTIME_DIR="$work/home"
        setpriv --reuid=65534 --regid=65534 --clear-groups "$work/$(basename "$program")")
else
    run=("$program")
fi

status=0
output=$("${run[@]}" "$@" 2>&1) || status=$?
printf '%s\n' "$output"
[ "$status" -eq 0 ] || exit "$status"
# A case that skipped did not test what it is here for.
if ! printf '%s\n' "$output" | grep -Eq '^Totals: [1-9][0-9]* passed, 0 failed, 0 skipped'; then
    echo "FAIL: not every case ran as a user that is not root" >&2
    exit 1
fi
