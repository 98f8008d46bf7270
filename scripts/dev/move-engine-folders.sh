#!/bin/sh
# Puts the engine's sources in folders by job: the bridge to the compute core in engine/core_bridge/,
# the selection's frame and its helpers in engine/frame/, the handler vocabulary the analyses share
# with the method groups in engine/common/ and engine/store/, so that nothing under analysis/
# includes methods/. Each method group file is named for the one method prefix it holds.
#
#   scripts/dev/move-engine-folders.sh [moves|rewrites]
#
# "moves" only renames files (git mv, no content change); "rewrites" only points every include,
# build path and group function at the new names; with no argument it does both. Each step skips
# what is done already, so the script can run again on a tree that has been merged since.
set -eu
cd "$(git rev-parse --show-toplevel)"

# old path (from engine/) -> new path
MOVES='
analysis/core_families.cpp core_bridge/core_families.cpp
analysis/core_families.hpp core_bridge/core_families.hpp
analysis/core_families core_bridge/core_families
analysis/core_family_parts.cpp core_bridge/core_family_parts.cpp
analysis/core_family_parts.hpp core_bridge/core_family_parts.hpp
analysis/core_params.cpp core_bridge/core_params.cpp
analysis/core_params.hpp core_bridge/core_params.hpp
analysis/core_requests.cpp core_bridge/core_requests.cpp
analysis/core_requests.hpp core_bridge/core_requests.hpp
analysis/core_series.cpp core_bridge/core_series.cpp
analysis/core_series.hpp core_bridge/core_series.hpp
analysis/core_trade_columns.cpp core_bridge/core_trade_columns.cpp
analysis/core_trade_columns.hpp core_bridge/core_trade_columns.hpp
methods/core_bridge.cpp core_bridge/core_bridge.cpp
methods/core_bridge.hpp core_bridge/core_bridge.hpp
methods/through_core.hpp core_bridge/through_core.hpp
analysis/analysis_data.cpp frame/analysis_data.cpp
analysis/analysis_data.hpp frame/analysis_data.hpp
analysis/frame_rows.cpp frame/frame_rows.cpp
analysis/frame_rows.hpp frame/frame_rows.hpp
analysis/frame_work_columns.cpp frame/frame_work_columns.cpp
analysis/frame_work_columns.hpp frame/frame_work_columns.hpp
analysis/fill_rows.hpp frame/fill_rows.hpp
analysis/trade_series.cpp frame/trade_series.cpp
analysis/trade_series.hpp frame/trade_series.hpp
analysis/instrument.cpp frame/instrument.cpp
analysis/instrument.hpp frame/instrument.hpp
analysis/account_clock.cpp frame/account_clock.cpp
analysis/account_clock.hpp frame/account_clock.hpp
methods/account_days.cpp frame/account_days.cpp
methods/account_days.hpp frame/account_days.hpp
methods/over_selection.hpp frame/over_selection.hpp
methods/method_context.hpp common/method_context.hpp
methods/params.hpp common/params.hpp
methods/param_choices.hpp common/param_choices.hpp
methods/store_access.hpp store/store_access.hpp
analysis/test_distributions.cpp analysis/probability_distributions.cpp
analysis/test_distributions.hpp analysis/probability_distributions.hpp
methods/position_sizing_methods.cpp methods/ps_methods.cpp
methods/task_methods.cpp methods/tasks_methods.cpp
'

# A group's function is named for its file: <group>_method_rows().
GROUPS='
position_sizing ps
task tasks
'

moves() {
  echo "$MOVES" | while read -r from to; do
    [ -n "$from" ] || continue
    if [ -e "engine/$from" ] && [ ! -e "engine/$to" ]; then
      mkdir -p "$(dirname "engine/$to")"
      git mv "engine/$from" "engine/$to"
    fi
  done
}

# The files that name engine sources: C++ of the engine, its tests and benches, the build files
# and the developer docs. This script itself is left as it is.
named_files() {
  git ls-files engine tests bench docs CMakeLists.txt |
    grep -E '\.(cpp|hpp|inc|txt|cmake|md)$' || true
}

rewrites() {
  # Longest names first, so that a folder's rule does not take a file of the same stem.
  rules=$(echo "$MOVES" | awk 'NF == 2 { print length($1), $1, $2 }' | sort -rn | cut -d' ' -f2-)
  script=$(echo "$rules" | while read -r from to; do
    [ -n "$from" ] || continue
    # a path only where it stands whole: not inside a longer name
    printf 's#\\([^a-z_]\\)%s\\([^a-z_]\\)#\\1%s\\2#g\n' "$(echo "$from" | sed 's/[.]/[.]/g')" "$to"
  done)
  # The generated list of core families follows its folder.
  script="$script
s#analysis/core_family_list[.]inc#core_bridge/core_family_list.inc#g"
  groups=$(echo "$GROUPS" | while read -r from to; do
    [ -n "$from" ] || continue
    printf 's#\\b%s_method_rows\\b#%s_method_rows#g\n' "$from" "$to"
  done)
  script="$script
$groups"
  tmp=$(mktemp)
  named_files | while read -r f; do
    [ -f "$f" ] || continue
    sed "$script" "$f" >"$tmp"
    # Only a file whose text changes is written, so the build redoes no more than it must.
    if ! cmp -s "$tmp" "$f"; then
      cat "$tmp" >"$f"
      case "$f" in
        # A rewritten include may stand out of order now.
        *.cpp | *.hpp) clang-format -i "$f" ;;
      esac
    fi
  done
  rm -f "$tmp"
}

case "${1:-all}" in
  moves) moves ;;
  rewrites) rewrites ;;
  all) moves && rewrites ;;
  *) echo "usage: $0 [moves|rewrites]" >&2; exit 2 ;;
esac
