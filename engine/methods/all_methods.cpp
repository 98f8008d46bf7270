#include "methods/all_methods.hpp"

#include "methods/accounts_methods.hpp"
#include "methods/advanced_methods.hpp"
#include "methods/analysis_methods.hpp"
#include "methods/compute_methods.hpp"
#include "methods/imports_methods.hpp"
#include "methods/professional_methods.hpp"
#include "methods/projects_methods.hpp"
#include "methods/system_methods.hpp"
#include "methods/trades_methods.hpp"
#include "methods/workspace_methods.hpp"

namespace kovra::engine::methods {

MethodTable build_method_table() {
  MethodTable table;
  add_system_methods(table);
  add_accounts_methods(table);
  add_imports_methods(table);
  add_trades_methods(table);
  add_projects_methods(table);
  add_metrics_methods(table);
  add_packs_methods(table);
  add_advanced_methods(table);
  add_professional_methods(table);
  add_compute_methods(table);
  add_backup_methods(table);
  add_notes_methods(table);
  add_calendar_methods(table);
  add_report_methods(table);
  add_task_methods(table);
  return table;
}

}  // namespace kovra::engine::methods
