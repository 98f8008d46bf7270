// Joins the rows every analysis file declares at its end into one list for the method table.
#include "analysis/analysis_rows.hpp"

#include <iterator>

namespace kovra::engine::analysis {

MethodRows analysis_method_rows() {
  MethodRows all;
  const auto join = [&all](MethodRows rows) {
    all.insert(all.end(), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  };
#define KOVRA_ANALYSIS(stem) join(stem##_analysis_rows());
#include "analysis/analysis_list.inc"
#undef KOVRA_ANALYSIS
  return all;
}

}  // namespace kovra::engine::analysis
