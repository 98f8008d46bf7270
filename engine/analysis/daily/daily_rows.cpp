// The clock every daily row reads its frame through, and the holiday test of calendar events.
#include "analysis/daily/daily_rows.hpp"

#include <cctype>

#include "common/time_text.hpp"
#include "frame/account_days.hpp"

namespace kovra::engine::analysis::daily {

Result<DailyFrame> clock_of(MethodContext& ctx, const AnalysisData& data) {
  KOVRA_TRY(auto offsets, methods::day_offsets(ctx, data.selection.account_ids));
  return DailyFrame(data.frame(), offsets, now_unix_seconds());
}

bool names_holiday(const std::string& name) {
  std::string lower;
  for (char c : name)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower.find("holiday") != std::string::npos ||
         name.find("\xE5\x81\x87") != std::string::npos;  // 假
}

}  // namespace kovra::engine::analysis::daily
