#!/bin/sh
# The engine's analysis calls through JSON-RPC beside their NumPy references, in one run:
# "metrics.basic" and "packs.core" at N trades (default 250000), calls 2 to 4 after the first and
# the steady state, each in three fresh engines, with NumPy keeping the memory it frees as the
# engine does (the basic reference also checks each of its figures beside the engine's reply);
# then 100 mixed analysis calls at M trades
# (default 1000000) with the engine's resident size per trade, beside NumPy holding the same
# columns over as many calls (mixed_memory_reference.py). Every engine runs under
# `/usr/bin/time -v` and `perf stat -e page-faults`; their totals are printed after each part.
#   bench/engine/run_rpc_vs_numpy.sh [BUILD_DIR] [N] [M]
set -eu
build=${1:-build}
n=${2:-250000}
m=${3:-1000000}
bench="$build/bench/engine/kovra_engine_rpc_bench"
analyzer=${KOVRA_ANALYZER:-$build/bin/kovra-analyzer}
work=${KOVRA_BENCH_WORK:-/tmp/kovra-rpc-bench}
wrap=$(mktemp -d /tmp/kovra-rpc-wrap.XXXXXX)
trap 'rm -rf "$wrap"' EXIT
mkdir -p "$work"

totals() {
  for f in "$wrap"/round-*.time; do
    [ -f "$f" ] || continue
    r=${f%.time}
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$f")
    faults=$(grep page-faults "$r.perf" | cut -d, -f1)
    echo "  engine ${r##*/}: max RSS $((rss / 1024)) MiB, page faults $faults (perf stat)"
  done
  rm -f "$wrap"/round-*
}

"$bench" workspace "$work/n$n" "$n"
for method in metrics.basic packs.core; do
  KOVRA_BENCH_WRAP="$wrap" "$bench" calls "$analyzer" "$work/n$n" "$method" 20 3
  totals
  echo
done
if [ "$m" -gt 0 ]; then
  "$bench" workspace "$work/n$m" "$m"
  KOVRA_BENCH_WRAP="$wrap" "$bench" mixed "$analyzer" "$work/n$m" 100
  totals
fi
