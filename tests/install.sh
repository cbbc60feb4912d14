#!/usr/bin/env bash
# `cmake --install BUILD --prefix DIR` puts the program straight into DIR, and installing it again
# over a folder that holds records leaves the records byte for byte.
#   install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

folder="$work/my programs/qinghe"
cmake --install "$build" --prefix "$folder" >/dev/null
[ -x "$folder/qinghe" ] || fail "no program in $folder"
cmp -s "$build/qinghe" "$folder/qinghe" || fail "the installed program is not the built one"
[ "$(ls -A "$folder")" = "qinghe" ] || fail "more than the program installed: $(ls -A "$folder")"

# Records with bytes a careless copy would change: GBK, a zero byte, no final line end.
printf '\xd3\xca\xcf\xe4|a|p\r\nx|\x00|y' >"$work/records"
cp "$work/records" "$folder/Data.TXT"
touch -d '2001-02-03 04:05:06' "$folder/qinghe" # an older program: the install replaces it
cmake --install "$build" --prefix "$folder" >/dev/null
cmp -s "$build/qinghe" "$folder/qinghe" || fail "the program was not replaced"
cmp -s "$work/records" "$folder/Data.TXT" || fail "the records changed"
echo "install: 1 passed, 0 failed"
