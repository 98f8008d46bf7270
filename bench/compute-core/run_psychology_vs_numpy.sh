#!/bin/sh
# Times the psychology summary's typed entry point and the NumPy reference on one generated
# history of N trades (default 250000) in one run, checks that both flag the same trades and
# prints both times and the reference's time over the core's.
#   bench/compute-core/run_psychology_vs_numpy.sh [BUILD_DIR] [N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
n=${2:-250000}
bench="$build/bench/compute-core/compute_core_psychology_bench"
input=$(mktemp /tmp/kovra-psychology-bench.XXXXXX)
trap 'rm -f "$input"' EXIT
"$bench" write "$input" "$n"
core=$("$bench" time "$input")
# The machine's BLAS tuning variables are for other work; NumPy runs with its own defaults.
numpy=$(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 \
  "$here/psychology_reference.py" "$input")
echo "$core $numpy" | awk -v n="$n" '{
  if ($3 != $6) { print "overconfidence flags differ: core " $3 ", numpy " $6; exit 1 }
  printf "method              core_ms   numpy_ms  numpy/core  flagged  (%d trades)\n", n
  printf "%-18s %8.3f %10.3f %10.2f %8d\n", $1, $2, $5, $5 / $2, $3
}'
