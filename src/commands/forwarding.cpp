// The forwarding command body: one data-driven body for every command that turns its arguments into
// the parameters of one engine method and returns the engine's answer.
#include "commands/forwarding.hpp"

#include "app/app_state.hpp"
#include "commands/input_file.hpp"
#include "engine_link/engine_call.hpp"
#include "kovra/json_depth.hpp"

namespace kovra::commands {

using nlohmann::json;

namespace {

json fill(const ForwardParam& p, const CommandArgs& args) {
  using Fill = ForwardParam::Fill;
  switch (p.fill) {
    case Fill::Value:
      return args.json(p.arg);
    case Fill::Float:
      // An integer argument such as 2500 goes out as 2500.0.
      return args.opt_number(p.arg).value_or(p.number);
    case Fill::Integer:
      if (auto v = args.opt_integer(p.arg)) return *v;
      return static_cast<std::int64_t>(p.number);
    case Fill::Text:
      if (auto v = args.opt_text(p.arg)) return *v;
      return std::string(p.text);
    case Fill::Boolean:
      return args.opt_boolean(p.arg).value_or(p.flag);
    case Fill::JsonText: {
      json v = args.json(p.arg);
      if (!v.is_null()) return v;
      // The generator writes the default as valid JSON; parsed without exceptions all the same.
      json d = compute::parse_bounded_json_or_discarded(p.text);
      return d.is_discarded() ? json() : d;
    }
    case Fill::OnlyWhenTrue:
      return args.opt_boolean(p.arg).value_or(false) ? json(true) : json();
  }
  return json();
}

}  // namespace

Result<json> forward_params(const ForwardRow& row, const CommandArgs& args) {
  if (row.shape == ParamsShape::Null) return json();
  if (row.shape == ParamsShape::Argument) return args.json(0);
  json params = json::object();
  for (const ForwardParam& p : row.params) {
    json value = fill(p, args);
    if (p.fill == ForwardParam::Fill::OnlyWhenTrue && value.is_null()) continue;
    params[std::string(p.key)] = std::move(value);
  }
  if (row.file_rule != nullptr) {
    KOVRA_TRY(const auto canonical,
              validate_input_file(args.text(row.file_rule->arg), row.file_rule->extensions,
                                  row.file_rule->max_bytes));
    for (const ForwardParam& p : row.params) {
      if (p.arg == row.file_rule->arg) params[std::string(p.key)] = canonical.string();
    }
  }
  return params;
}

Result<json> forward(const ForwardRow& row, const CommandContext& ctx) {
  KOVRA_TRY(auto params, forward_params(row, ctx.args));
  return sidecar::call_engine(*ctx.state, row.method, std::move(params));
}

}  // namespace kovra::commands
