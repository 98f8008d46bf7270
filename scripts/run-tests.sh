#!/usr/bin/env bash
# Runs every test: C++ (ctest), front-end unit tests (vitest), end-to-end (headless chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${BUILD:-build}"
JOBS="${JOBS:-$(nproc)}"

echo "== C++ tests"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"

echo "== front-end unit tests"
(cd ui && npx vitest run --passWithNoTests)

if compgen -G "tests/e2e/*.test.mjs" >/dev/null; then
  echo "== end-to-end tests"
  KOVRA_BUILD_DIR="$PWD/$BUILD" node --test --test-concurrency=1 tests/e2e/*.test.mjs
fi
