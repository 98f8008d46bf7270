// A demonstration history for a new user: one year of plausible trades, the same every time.
#pragma once

#include "importers/imported_report.hpp"

namespace kovra::engine::imports {

importers::ImportedReport sample_report();

}  // namespace kovra::engine::imports
