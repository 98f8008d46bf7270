#!/bin/sh
# Times "position_sizing.compare_all" and the NumPy reference of its main figures on one
# generated history of N trades (default 250000) in one run, prints both times, their ratio and
# how far each model's final equity and drawdown lie apart.
#   bench/compute-core/run_sizing_vs_numpy.sh [BUILD_DIR] [N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
n=${2:-250000}
bench="$build/bench/compute-core/compute_core_sizing_bench"
input=$(mktemp /tmp/kovra-sizing-bench.XXXXXX)
core_out=$(mktemp /tmp/kovra-sizing-core.XXXXXX)
numpy_out=$(mktemp /tmp/kovra-sizing-numpy.XXXXXX)
trap 'rm -f "$input" "$core_out" "$numpy_out"' EXIT
"$bench" write "$input" "$n"
"$bench" time "$input" > "$core_out"
# The machine's BLAS tuning variables are for other work; NumPy runs with its own defaults.
env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 "$here/sizing_reference.py" \
  "$input" > "$numpy_out"
core_ms=$(awk '$1 == "time" { print $2 }' "$core_out")
numpy_ms=$(awk '$1 == "time" { print $2 }' "$numpy_out")
echo "model              core final equity     numpy final equity   rel. diff   dd diff"
sort "$core_out" | grep -v '^time' > "$core_out.s"
sort "$numpy_out" | grep -v '^time' > "$numpy_out.s"
join "$core_out.s" "$numpy_out.s" | awk '{
  d = $2 - $4; if (d < 0) d = -d; r = ($4 != 0) ? d / ($4 < 0 ? -$4 : $4) : d;
  dd = $3 - $5; if (dd < 0) dd = -dd;
  printf "%-18s %20.6f %20.6f %11.2e %9.2e\n", $1, $2, $4, r, dd }'
rm -f "$core_out.s" "$numpy_out.s"
echo "ranking core : $(grep -v '^time' "$core_out" | awk '{ printf "%s ", $1 }')"
echo "ranking numpy: $(grep -v '^time' "$numpy_out" | awk '{ printf "%s ", $1 }')"
awk -v c="$core_ms" -v p="$numpy_ms" -v n="$n" 'BEGIN {
  printf "compare_all: core %.3f ms, numpy %.3f ms, core/numpy %.2f (%d trades)\n", c, p, c / p, n }'
