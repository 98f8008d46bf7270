// Economic events the user records by hand for the trade calendar.
#pragma once

#include <nlohmann/json.hpp>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

// Checks and stores {date, event, impact, currency, notes}; returns the stored event.
Result<nlohmann::json> add_calendar_event(Database& db, const nlohmann::json& params);
// Every recorded event, in date order.
Result<nlohmann::json> list_calendar_events(Database& db);
Status delete_calendar_event(Database& db, std::int64_t id);

}  // namespace kovra::engine::store
