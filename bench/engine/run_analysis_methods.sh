#!/bin/sh
# Every engine method of the analysis commands (the rows of analysis_methods.tsv) through
# JSON-RPC beside "metrics.basic" on the same selection, in one engine, at N trades (default
# 250000): calls 2 to 4 after a first call, min and median, and the ratio to metrics.basic.
#   bench/engine/run_analysis_methods.sh [BUILD_DIR] [N]
set -eu
build=${1:-build}
n=${2:-250000}
here=$(dirname "$0")
bench="$build/bench/engine/kovra_engine_rpc_bench"
analyzer=${KOVRA_ANALYZER:-$build/bin/kovra-analyzer}
work=${KOVRA_BENCH_WORK:-/tmp/kovra-rpc-bench}
mkdir -p "$work"
"$bench" workspace "$work/n$n" "$n"
"$bench" table "$analyzer" "$work/n$n" "$here/analysis_methods.tsv"
