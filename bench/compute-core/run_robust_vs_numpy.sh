#!/bin/sh
# Times the extended distribution summary (N trades, default 1,000,000), the robustness suite and
# walk-forward at their work caps and the degradation warning (N trades) beside the NumPy/SciPy
# reference on the same generated history in one run, and prints both times and their ratio.
#   bench/compute-core/run_robust_vs_numpy.sh [BUILD_DIR] [N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
n=${2:-1000000}
bench="$build/bench/compute-core/compute_core_robust_bench"
input=$(mktemp /tmp/kovra-robust-bench.XXXXXX)
core_out=$(mktemp /tmp/kovra-robust-core.XXXXXX)
numpy_out=$(mktemp /tmp/kovra-robust-numpy.XXXXXX)
trap 'rm -f "$input" "$core_out" "$numpy_out"' EXIT
"$bench" write "$input" "$n"
"$bench" time "$input" > "$core_out"
# The machine's BLAS tuning variables are for other work; NumPy runs with its own defaults.
env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 "$here/robust_reference.py" \
  "$input" > "$numpy_out"
echo "method                          core_ms   numpy_ms  numpy/core"
join "$core_out" "$numpy_out" | awk '{ printf "%-30s %9.3f %10.3f %10.2f\n", $1, $2, $3, $3 / $2 }'
