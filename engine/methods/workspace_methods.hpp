// The workspace's own methods beside the analyses: backups, journal notes, the trade calendar,
// anomaly detection, background tasks and rendered reports.
#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// backup.create, backup.list, backup.delete, backup.restore
void add_backup_methods(MethodTable& table);

// notes.create, notes.list, notes.get, notes.update, notes.delete, notes.templates
void add_notes_methods(MethodTable& table);

// calendar.daily_pnl, calendar.day_trades, calendar.events, calendar.add_event,
// calendar.delete_event, anomaly.detect
void add_calendar_methods(MethodTable& table);

// tasks.run, tasks.cancel, tasks.result, tasks.list
void add_task_methods(MethodTable& table);

// reports.render
void add_report_methods(MethodTable& table);

}  // namespace kovra::engine::methods
