// A calendar day as the pages show it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/time_text.hpp"

namespace kovra::engine {

// "YYYY-MM-DD" of a day counted from 1970-01-01.
inline std::string format_day(std::int64_t epoch_day) {
  const CivilDate c = civil_from_days(epoch_day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", c.year, c.month, c.day);
  return buf;
}

}  // namespace kovra::engine
