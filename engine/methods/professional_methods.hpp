// The engine's professional-analysis methods: statistical evidence of an edge.
#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// professional.statistical_evidence
void add_professional_methods(MethodTable& table);

}  // namespace kovra::engine::methods
