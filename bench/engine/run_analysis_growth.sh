#!/bin/sh
# Every engine method of the bench table (`kovra-analyzer --bench-table`, read from the method
# rows) beside "metrics.basic" at 100k, 250k and 1M stored
# trades (or the sizes given), one engine a size: calls 2 to 4 after a first call, each method's
# ratio to metrics.basic of the same engine and its growth exponent from the first size to the
# last. Targets: linear methods within 5x metrics.basic, capped ones within 50x, growth at most
# n^1.15.
#   bench/engine/run_analysis_growth.sh [BUILD_DIR] [N...]
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-100000 250000 1000000}
bench="$build/bench/engine/kovra_engine_rpc_bench"
analyzer=${KOVRA_ANALYZER:-$build/bin/kovra-analyzer}
work=${KOVRA_BENCH_WORK:-/tmp/kovra-rpc-bench}
mkdir -p "$work"
dirs=""
for n in $sizes; do
  "$bench" workspace "$work/n$n" "$n"
  dirs="$dirs $work/n$n"
done
"$analyzer" --bench-table >"$work/bench-table.tsv"
# shellcheck disable=SC2086
"$bench" growth "$analyzer" "$work/bench-table.tsv" $dirs
