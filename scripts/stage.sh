#!/usr/bin/env bash
# Runs one stage of the build or the tests and says how long it took. With KOVRA_STAGE_TIMES set,
# the time is also added to that file, from which `make test` prints its summary at the end.
set -uo pipefail
name="$1"
shift
echo "== $name"
start=$(date +%s%N)
"$@"
status=$?
seconds=$(( ($(date +%s%N) - start) / 1000000 ))
line=$(printf '%-22s %6d.%01d s%s' "$name" $((seconds / 1000)) $(((seconds % 1000) / 100)) \
  "$([[ $status -ne 0 ]] && echo "  (failed, exit $status)")")
echo "-- $line"
if [[ -n "${KOVRA_STAGE_TIMES:-}" ]]; then
  mkdir -p "$(dirname "$KOVRA_STAGE_TIMES")"
  echo "$line" >>"$KOVRA_STAGE_TIMES"
fi
exit $status
