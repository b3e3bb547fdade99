#!/bin/sh
# The autopilot's outcome of every level index 0-11 for seeds 1-20, one line per run
# ("level seed result coins endFrame saveCoins"), four runs at a time.
# usage: tools/winrates/outcome_table.sh BUILD_DIR > table.txt
set -e
build=${1:-build/release}
for level in 0 1 2 3 4 5 6 7 8 9 10 11; do
  for seed in $(seq 1 20); do echo "$level $seed"; done
done | xargs -P 4 -n 2 sh -c '"$0"/tools/winrates/outcome --level "$1" --seed "$2" 2>/dev/null' "$build" | sort -n -k1,1 -k2,2
