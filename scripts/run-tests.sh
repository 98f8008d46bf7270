#!/usr/bin/env bash
# Runs every test: C++ (ctest), front-end unit tests (vitest), end-to-end (headless chromium and
# the desktop window), each stage timed; ends with the times of every stage of the run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${BUILD:-build}"
JOBS="${JOBS:-$(nproc)}"
STAGE=scripts/stage.sh

summary() {
  if [[ -n "${KOVRA_STAGE_TIMES:-}" && -f "$KOVRA_STAGE_TIMES" ]]; then
    echo "== stage times"
    cat "$KOVRA_STAGE_TIMES"
  fi
}
trap summary EXIT

$STAGE ctest ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"

$STAGE vitest sh -c "cd ui && npx vitest run --passWithNoTests --maxWorkers=$JOBS"

if compgen -G "tests/e2e/*.test.mjs" >/dev/null; then
  # Each file starts its own kovra, home, port, browser and display, so files run side by side.
  # Much of their time is spent waiting on a page, so streams outnumber cores on a small machine.
  STREAMS="${E2E_STREAMS:-$((JOBS < 4 ? JOBS + 1 : JOBS / 2 + 1))}"
  KOVRA_BUILD_DIR="$PWD/$BUILD" $STAGE "end-to-end" \
    node --test --test-concurrency="$STREAMS" tests/e2e/*.test.mjs
fi
