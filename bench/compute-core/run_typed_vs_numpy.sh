#!/bin/sh
# Times the core's typed entry points and the NumPy reference on one generated history of N
# trades (default 250000) in one run, and prints both times and their ratio.
#   bench/compute-core/run_typed_vs_numpy.sh [BUILD_DIR] [N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
n=${2:-250000}
bench="$build/bench/compute-core/compute_core_typed_bench"
input=$(mktemp /tmp/kovra-typed-bench.XXXXXX)
core_out=$(mktemp /tmp/kovra-typed-core.XXXXXX)
numpy_out=$(mktemp /tmp/kovra-typed-numpy.XXXXXX)
trap 'rm -f "$input" "$core_out" "$numpy_out"' EXIT
"$bench" write "$input" "$n"
"$bench" time "$input" > "$core_out"
# The machine's BLAS tuning variables are for other work; NumPy runs with its own defaults.
env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 "$here/typed_road_reference.py" \
  "$input" > "$numpy_out"
echo "method                   core_ms   numpy_ms  core/numpy   ($n trades)"
join "$core_out" "$numpy_out" | awk '{ printf "%-24s %8.3f %10.3f %10.2f\n", $1, $2, $3, $2 / $3 }'
