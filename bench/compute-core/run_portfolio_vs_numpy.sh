#!/bin/sh
# Times the portfolio search at its combination cap (10000 sampled four-account combinations of
# 30 accounts over 500 days) and its NumPy reference on the same file in one run, and prints
# both times, their ratio and each side's best portfolio.
#   bench/compute-core/run_portfolio_vs_numpy.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
bench="$build/bench/compute-core/compute_core_portfolio_bench"
input=$(mktemp /tmp/kovra-portfolio-bench.XXXXXX)
core_out=$(mktemp /tmp/kovra-portfolio-core.XXXXXX)
numpy_out=$(mktemp /tmp/kovra-portfolio-numpy.XXXXXX)
trap 'rm -f "$input" "$core_out" "$numpy_out"' EXIT
"$bench" write "$input"
"$bench" time "$input" > "$core_out"
env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 "$here/portfolio_reference.py" \
  "$input" > "$numpy_out"
echo "case                          core_ms   numpy_ms  core/numpy"
join -a 1 "$core_out" "$numpy_out" |
  awk '{ if (NF == 3) printf "%-28s %8.3f %10.3f %10.2f\n", $1, $2, $3, $2 / $3;
         else printf "%-28s %8.3f %10s %10s\n", $1, $2, "-", "-" }'
