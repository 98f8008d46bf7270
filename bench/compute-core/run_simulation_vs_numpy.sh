#!/bin/sh
# Times the Monte Carlo paths (5,000 paths × N trades, default 1000) and the risk-of-ruin
# estimate at its 20,000,000 path-step cap, in the core and in vectorised NumPy, on one trade
# list in one run; prints both times, their ratio and whether both computed the same figure.
#   bench/compute-core/run_simulation_vs_numpy.sh [BUILD_DIR] [N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
n=${2:-1000}
bench="$build/bench/compute-core/compute_core_simulation_bench"
input=$(mktemp /tmp/kovra-sim-bench.XXXXXX)
core_out=$(mktemp /tmp/kovra-sim-core.XXXXXX)
numpy_out=$(mktemp /tmp/kovra-sim-numpy.XXXXXX)
trap 'rm -f "$input" "$core_out" "$numpy_out"' EXIT
"$bench" write "$input" "$n"
"$bench" time "$input" > "$core_out"
env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 "$here/simulation_reference.py" \
  "$input" > "$numpy_out"
echo "case                     core_ms   numpy_ms  numpy/core  same   ($n trades)"
join "$core_out" "$numpy_out" | awk '{ printf "%-24s %8.3f %10.3f %10.1f  %s\n", $1, $2, $4, $4 / $2, ($3 == $5 ? "yes" : "NO") }'
