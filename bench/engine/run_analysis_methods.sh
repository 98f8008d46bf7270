#!/bin/sh
# Every engine method of the bench table (`kovra-analyzer --bench-table`, read from the method
# rows) through
# JSON-RPC beside "metrics.basic" on the same selection, in one engine, at N trades (default
# 250000): calls 2 to 4 after a first call, min and median, and the ratio to metrics.basic.
#   bench/engine/run_analysis_methods.sh [BUILD_DIR] [N]
set -eu
build=${1:-build}
n=${2:-250000}
bench="$build/bench/engine/kovra_engine_rpc_bench"
analyzer=${KOVRA_ANALYZER:-$build/bin/kovra-analyzer}
work=${KOVRA_BENCH_WORK:-/tmp/kovra-rpc-bench}
mkdir -p "$work"
"$bench" workspace "$work/n$n" "$n"
"$analyzer" --bench-table >"$work/bench-table.tsv"
"$bench" table "$analyzer" "$work/n$n" "$work/bench-table.tsv"
