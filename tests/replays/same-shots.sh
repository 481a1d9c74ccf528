#!/bin/sh
# same-shots.sh PROGRAM DIR REPLAY: plays REPLAY headless twice, with pictures
# decoded ahead on worker threads and decoded on demand, and fails unless
# every screenshot of the two runs is the same file, byte for byte.
set -eu
program=$1 dir=$2 replay=$3
rm -rf "$dir"
for mode in on off; do
  mkdir -p "$dir/$mode"
  "$program" --headless --decode-ahead "$mode" --replay "$replay" --store "$dir/$mode/store.sqlite" --seed 1 \
    --now 2026-12-22T09:00:00 --shots "$dir/$mode/shots" --log "$dir/$mode/events.jsonl" >"$dir/$mode/out.txt"
done
count=0
for shot in "$dir/on/shots"/*.png; do
  name=$(basename "$shot")
  if ! cmp -s "$shot" "$dir/off/shots/$name"; then
    echo "$name differs between decoding ahead and on demand" >&2
    exit 1
  fi
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "the replay took no screenshots" >&2; exit 1; }
[ "$(ls "$dir/off/shots" | wc -l)" -eq "$count" ] || { echo "the runs took different screenshots" >&2; exit 1; }
echo "$count screenshots, the same with and without decoding ahead"
