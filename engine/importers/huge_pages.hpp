// The importers back their large row buffers with huge pages through the compute core's helper.
#pragma once

#include "kovra/huge_pages.hpp"

namespace kovra::engine {

using compute::advise_huge_pages;

}  // namespace kovra::engine
