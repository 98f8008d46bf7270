// Newline-delimited JSON-RPC 2.0 over a pair of streams.
#include "rpc/server.hpp"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <exception>
#include <istream>
#include <ostream>

#include "kovra/error_code.hpp"
#include "kovra/json_depth.hpp"
#include "rpc/token_check.hpp"

namespace kovra::engine::rpc {

using nlohmann::json;

namespace {

constexpr std::string_view kTokenKey = "__kovra_rpc_token";

// Deeply nested values would exhaust the stack when copied or destroyed; no request of ours
// nests more than a few levels, so such a line is refused before it is parsed.
constexpr std::size_t kMaxNesting = compute::kMaxRpcLineNesting;

bool valid_id(const json& id) {
  return id.is_number_integer() || id.is_number_unsigned() || id.is_string();
}

// The top-level id of a line refused for its nesting, so the caller can still match the refusal.
// Every nested container is skipped while parsing, which keeps the kept value flat: the one
// parse of a line past the nesting bound, since nothing nested is built.
json shallow_id(std::string_view line) {
  // json-depth: flat parse
  const json flat = json::parse(
      line,
      [](int depth, json::parse_event_t event, json&) {
        return depth == 0 || (event != json::parse_event_t::object_start &&
                              event != json::parse_event_t::array_start);
      },
      /*allow_exceptions=*/false);
  if (!flat.is_object()) return nullptr;
  auto it = flat.find("id");
  return it != flat.end() && valid_id(*it) ? *it : json(nullptr);
}

}  // namespace

Server::Server(const methods::MethodTable& table, methods::MethodContext context, std::ostream& out,
               std::ostream& diag, ServerOptions options)
    : table_(table),
      context_(std::move(context)),
      out_(out),
      diag_(diag),
      options_(std::move(options)),
      pool_(std::make_unique<asio::thread_pool>(
          options_.worker_threads == 0 ? 1 : options_.worker_threads)) {
  // A diagnostic stream tied to the reply stream would flush it outside the write lock.
  if (diag_.tie() == &out_) diag_.tie(nullptr);
  if (!context_.notify) {
    context_.notify = [this](const std::string& method, json params) {
      notify(method, std::move(params));
    };
  }
}

Server::~Server() {
  // Background tasks notify through this server: they stop before it goes.
  if (context_.tasks) {
    std::lock_guard lock(context_.tasks->mutex);
    context_.tasks->runner.reset();
  }
  drain();
  pool_->join();
}

void Server::run(std::istream& in) {
  // Reading must never flush the reply stream: only write_line does, under its lock.
  in.tie(nullptr);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > options_.max_line_bytes) {
      answer(nullptr, make_failure(ErrorCode::RpcInvalidRequest, "request line too long"));
      continue;
    }
    handle_line(line);
  }
  drain();
}

void Server::handle_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;

  auto parsed = compute::parse_bounded_json(line, nullptr, kMaxNesting);
  if (!parsed && parsed.error().too_deep) {
    answer(shallow_id(line),
           make_failure(ErrorCode::RpcInvalidRequest, "request nests too deeply"));
    return;
  }
  if (!parsed) {
    log("unreadable request line (" + std::to_string(line.size()) + " bytes)");
    answer(nullptr, make_failure(ErrorCode::RpcParseError, "request is not valid JSON"));
    return;
  }
  json request = std::move(*parsed);
  if (!request.is_object()) {
    answer(nullptr, make_failure(ErrorCode::RpcInvalidRequest, "request must be a JSON object"));
    return;
  }
  auto id_it = request.find("id");
  json id = id_it != request.end() ? std::move(*id_it) : json(nullptr);
  if (!valid_id(id)) {
    answer(nullptr,
           make_failure(ErrorCode::RpcInvalidRequest, "request id must be a number or a string"));
    return;
  }
  auto method_it = request.find("method");
  if (method_it == request.end() || !method_it->is_string()) {
    answer(id, make_failure(ErrorCode::RpcInvalidRequest, "request method must be a string"));
    return;
  }
  std::string method = std::move(method_it->get_ref<std::string&>());
  // The parameters are moved out of the request, never copied: they can be many megabytes.
  auto params_it = request.find("params");
  json params = params_it != request.end() ? std::move(*params_it) : json::object();
  if (params.is_null()) params = json::object();
  if (!params.is_object()) {
    answer(id, make_failure(ErrorCode::RpcInvalidParams, "params must be an object"));
    return;
  }

  if (!options_.token.empty()) {
    auto token_it = params.find(kTokenKey);
    const bool token_ok = token_it != params.end() && token_it->is_string() &&
                          tokens_equal(options_.token, token_it->get_ref<const std::string&>());
    if (!token_ok) {
      log("request refused: missing or wrong request token");
      answer(id, make_failure(ErrorCode::RpcUnauthorized, "request token missing or wrong"));
      return;
    }
  }
  params.erase(std::string(kTokenKey));

  const methods::MethodEntry* entry = table_.find(method);
  if (entry == nullptr) {
    answer(id, make_failure(ErrorCode::RpcMethodNotFound, "unknown method: " + method));
    return;
  }
  dispatch(std::move(id), *entry, std::move(params), std::move(method));
}

void Server::dispatch(json id, const methods::MethodEntry& entry, json params, std::string method) {
  auto run_one = [this, &entry, id = std::move(id), params = std::move(params),
                  method = std::move(method)]() mutable {
    Result<json> outcome = make_failure(ErrorCode::Internal, "method did not complete");
    try {
      methods::MethodContext ctx = context_;
      outcome = entry.handler(ctx, params);
    } catch (const json::exception& e) {
      log(method + ": bad parameter: " + e.what());
      outcome =
          make_failure(ErrorCode::RpcInvalidParams, std::string("invalid parameters: ") + e.what());
    } catch (const std::exception& e) {
      log(method + " failed: " + e.what());
      outcome = make_failure(ErrorCode::Internal, std::string("internal error: ") + e.what());
    }
    answer(id, std::move(outcome));
  };

  if (entry.lane == methods::Lane::Inline) {
    run_one();
    return;
  }
  {
    std::lock_guard lock(inflight_mutex_);
    ++inflight_;
  }
  asio::post(*pool_, [this, run_one = std::move(run_one)]() mutable {
    run_one();
    bool idle = false;
    {
      std::lock_guard lock(inflight_mutex_);
      idle = --inflight_ == 0;
      if (idle) inflight_cv_.notify_all();
    }
    if (idle && options_.on_idle) options_.on_idle();
  });
}

void Server::drain() {
  std::unique_lock lock(inflight_mutex_);
  inflight_cv_.wait(lock, [this] { return inflight_ == 0; });
}

void Server::answer(const json& id, Result<json> outcome) {
  json reply = json::object();
  reply["jsonrpc"] = "2.0";
  reply["id"] = id;
  if (outcome.has_value()) {
    reply["result"] = std::move(outcome).value();
  } else {
    Failure f = outcome.take_error();
    json error = {{"code", std::move(f.code)}, {"message", std::move(f.message)}};
    if (!f.data.is_null()) error["data"] = std::move(f.data);
    reply["error"] = std::move(error);
  }
  write_line(reply);
}

void Server::notify(const std::string& method, json params) {
  write_line(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void Server::write_line(const json& message) {
  // The line is written straight into the reply stream, never held whole beside the reply: an
  // analysis reply can be megabytes. Texts from report files may hold invalid UTF-8; it is
  // replaced rather than failing the reply. The whole line and its flush happen under the lock,
  // so replies written by different threads never share a line.
  std::lock_guard lock(write_mutex_);
  nlohmann::detail::serializer<json> writer(nlohmann::detail::output_adapter<char>(out_), ' ',
                                            json::error_handler_t::replace);
  writer.dump(message, false, false, 0);
  out_.put('\n');
  out_.flush();
}

void Server::log(std::string_view text) {
  std::lock_guard lock(diag_mutex_);
  diag_ << "[kovra-analyzer] " << text << '\n';
  diag_.flush();
}

}  // namespace kovra::engine::rpc
