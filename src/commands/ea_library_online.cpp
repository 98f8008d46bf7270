// The EA library through the maker's web API: the catalogue list and detail (written through to
// meta.sqlite unless previewed), view-pack tickets, opening a published run from its signed view
// pack, analysis requests and the revocation check.
#include "app/app_state.hpp"
#include "commands/command_bodies.hpp"
#include "commands/ea_library_client.hpp"
#include "commands/ea_library_store.hpp"
#include "component_update/component_download.hpp"
#include "component_update/release_manifest.hpp"
#include "crypto/sha256.hpp"
#include "engine_link/engine_call.hpp"
#include "kovra/error_code.hpp"
#include "kovra/json_depth.hpp"
#include "kovra/text.hpp"

namespace kovra::commands {

using namespace ea_library;

namespace {

// Blank text counts as absent, as in the offline filters, but the case is kept because the value
// is sent to the web API.
std::optional<std::string> trim_non_empty(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string t(compute::trim_unicode_whitespace(*text));
  if (t.empty()) return std::nullopt;
  return t;
}

// An absent flag is false, so without it a request is not a preview and its reply may be stored.
bool flag(const CommandArgs& a, std::size_t i) { return a.opt_boolean(i).value_or(false); }

// An absent argument or one that is not an array gives an empty list. The elements must be
// strings, since get<std::string> throws on any other kind.
std::vector<std::string> text_list(const CommandArgs& a, std::size_t i) {
  std::vector<std::string> out;
  if (a.has(i) && a.json(i).is_array())
    for (const auto& v : a.json(i)) out.push_back(v.get<std::string>());
  return out;
}

// A missing, negative, fractional or text value gives 0, the same number used when a run states no
// content version.
std::uint64_t u64_arg(const CommandArgs& a, std::size_t i) {
  return a.has(i) && a.json(i).is_number_unsigned() ? a.json(i).get<std::uint64_t>() : 0;
}

// Shared by the plain ticket request and by opening a run, so both ask for tickets with the same
// fields.
json ticket_body(const std::string& run_id, std::uint64_t version,
                 const std::vector<std::string>& packages, bool preview) {
  return json{
      {"contentVersion", version}, {"packages", packages}, {"preview", preview}, {"runId", run_id}};
}

// A text member counts when it is a non-blank string; an integer member as json_first_u64 reads.
std::string text_member(const json& v, std::initializer_list<const char*> keys) {
  return json_first_string(v, keys).value_or("");
}

// A view pack refused for its signature or for files that do not match their digest. The code
// lets the page say which in its own language; the text stays the fixed one, without digests.
AppError viewpack_refusal(std::string text, const char* reason) {
  return AppError::refused(ErrorCode::EaLibraryViewpackRejected, std::move(text),
                           json{{"reason", reason}});
}

// The signed view-pack manifest and the files it names. The signature is required: a view pack
// is data the engine loads as an account, so an unsigned or altered one is refused outright.
Result<void> verify_viewpack(const json& data, const json& run, const std::string& run_id) {
  // The signature object may come under either of two names, the first winning when both are
  // objects. With neither, the block stays empty and the signature fields below go unset into the
  // required check.
  json block = json::object();
  if (auto it = data.find("signature"); it != data.end() && it->is_object()) {
    block = *it;
  } else if (auto m = data.find("manifestSignature"); m != data.end() && m->is_object()) {
    block = *m;
  }
  // The reply's own version comes first, then the run's, then 0. The number is one of the signed
  // fields, so a wrong choice here makes the signature fail.
  const auto version =
      json_first_u64(data, {"contentVersion", "content_version"})
          .value_or(json_first_u64(run, {"contentVersion", "content_version"}).value_or(0));
  const std::string files_digest = text_member(data, {"filesDigest", "files_digest"});
  // The run id is the one that was asked for, not one read from the reply, so a pack signed for
  // another run does not pass for this one.
  const sidecar::ManifestFields fields = {
      {"runId", run_id},
      {"contentVersion", std::to_string(version)},
      {"filesDigest", files_digest},
      {"engineVersion", text_member(data, {"engineVersion", "engine_version"})},
      {"algorithmVersion", text_member(data, {"algorithmVersion", "algorithm_version"})}};
  sidecar::ReleaseSignature sig;
  sig.key_id = json_first_string(block, {"keyId", "key_id"});
  sig.signed_at = json_first_string(block, {"signedAt", "signed_at"});
  sig.signature = json_first_string(block, {"signature"});
  // The signature covers filesDigest but not the files themselves, so it is checked first, and the
  // digest comparison below then ties the contents to it. Dropping either step would leave the
  // files unproved.
  if (auto signed_ok = sidecar::verify_release_manifest("ea-viewpack", fields, sig, true);
      !signed_ok)
    return viewpack_refusal(std::move(signed_ok.error().text), "signature");
  // A missing digest arrives here as an empty text and is refused before anything is compared with
  // it.
  if (!crypto::is_sha256_hex(files_digest))
    return viewpack_refusal("ea-viewpack 清单缺少有效的 filesDigest", "digest");
  auto files = data.find("files");
  if (files == data.end() || !files->is_object())
    return viewpack_refusal("ea-viewpack 结果包缺少文件内容", "digest");
  // The digest is taken over the files object written out again as compact JSON. That text must be
  // byte for byte what the signer hashed, so a change in key order, escaping or number format
  // would refuse packs whose contents are unaltered.
  const std::string actual = crypto::sha256_hex(compact_json(*files));
  if (!crypto::equals_ignore_ascii_case(actual, files_digest))
    return viewpack_refusal("ea-viewpack 结果包文件摘要校验失败，已拒绝打开", "digest");
  return {};
}

// Prefers the message and falls back to the code when the message is missing, blank or not a
// string. A blank message with the code "NO_PACK" gives "NO_PACK". With neither, the caller
// supplies its own text.
std::optional<std::string> refusal_text(const json& data) {
  for (const char* k : {"message", "code"}) {
    auto it = data.find(k);
    if (it != data.end() && it->is_string()) {
      std::string t(compute::trim_unicode_whitespace(it->get_ref<const std::string&>()));
      if (!t.empty()) return t;
    }
  }
  return std::nullopt;
}

}  // namespace

// Sends just the filters that are set, then returns the unwrapped reply. The same unwrapped data
// is stored, so a later offline hit does not have to deal with the envelope.
Result<CommandValue> kovra_ea_library_list(const CommandContext& ctx) {
  const auto& a = ctx.args;
  const bool preview = flag(a, 8);
  const auto page = a.opt_integer(5);
  const auto per_page = a.opt_integer(6);
  std::vector<std::pair<std::string, std::string>> query;
  const std::pair<const char*, std::size_t> texts[] = {
      {"q", 0}, {"category", 1}, {"riskLevel", 2}, {"symbol", 3}, {"timeframe", 4}, {"sort", 7}};
  for (auto [key, i] : texts)
    if (auto t = trim_non_empty(a.opt_text(i))) query.emplace_back(key, *t);
  if (preview) query.emplace_back("preview", "1");
  // Page 0 and page size 0 are left out like absent ones, which leaves the choice to the web API.
  if (page && *page != 0) query.emplace_back("page", std::to_string(*page));
  if (per_page && *per_page != 0) query.emplace_back("perPage", std::to_string(*per_page));

  KOVRA_TRY(const auto options, ea_library_client());
  EaRequest req;
  req.url = web_api_base() + "/kovra/ea-library";
  if (!query.empty()) req.url += "?" + form_encode(query);
  // A failure to attach the session ends the command before any request is sent.
  KOVRA_TRY(req.bearer, attach_session(*ctx.state, preview));
  KOVRA_TRY(json reply, send_ea_request(options, req, "读取 EA 测评库失败"));
  json data = sidecar::unwrap_data_envelope(reply);
  // Preview replies are not stored, because the offline list would later show them as ordinary
  // ones.
  if (!preview) {
    const auto u32 = [](std::optional<std::int64_t> v) -> std::optional<std::uint32_t> {
      if (!v) return std::nullopt;
      return static_cast<std::uint32_t>(*v);
    };
    // Built from the raw arguments and not from the trimmed query, because the offline list builds
    // its key from the raw ones.
    const std::string key =
        list_cache_key(a.opt_text(0), a.opt_text(1), a.opt_text(2), a.opt_text(3), a.opt_text(4),
                       a.opt_text(7), u32(page), u32(per_page));
    write_ea_library_cache(meta_db_path(ctx.state->data_dir()->path), "list", key, data);
  }
  return CommandValue(std::move(data));
}

// The id is encoded for the path, so a slash or a question mark in it cannot change which address
// is called. The cache key keeps the plain id, as the offline detail looks it up.
Result<CommandValue> kovra_ea_library_detail(const CommandContext& ctx) {
  const std::string ea_id = ctx.args.text(0);
  const bool preview = flag(ctx.args, 1);
  KOVRA_TRY(json data,
            call_web_api(*ctx.state, "GET", "/kovra/ea-library/" + encode_path_segment(ea_id),
                         preview, std::nullopt, "读取 EA 测评详情失败"));
  if (!preview) {
    write_ea_library_cache(meta_db_path(ctx.state->data_dir()->path), "detail",
                           detail_cache_key(ea_id), data);
  }
  return CommandValue(std::move(data));
}

// Passes the web API's answer on as it is. No pack is opened here and no signature is checked.
Result<CommandValue> kovra_ea_library_viewpack_tickets(const CommandContext& ctx) {
  const auto& a = ctx.args;
  const bool preview = flag(a, 3);
  return command_value(call_web_api(*ctx.state, "POST", "/kovra/ea-library/viewpack-tickets",
                                    preview,
                                    ticket_body(a.text(0), u64_arg(a, 1), text_list(a, 2), preview),
                                    "获取 EA 测评结果包票据失败"));
}

// Checks what the run itself tells first, then asks for tickets, verifies the signed pack and only
// then calls the engine. Any failure returns before the engine has seen the pack.
Result<CommandValue> kovra_ea_library_open_remote_run(const CommandContext& ctx) {
  const auto& a = ctx.args;
  const json& run = a.json(0);
  const bool preview = flag(a, 2);
  const auto run_id = json_first_string(run, {"id", "runId", "run_id"});
  if (!run_id) return AppError::internal("EA 测评远程 Run 缺少 run id");
  // Comparing as JSON values means a "revoked" of another type is simply unequal, where reading it
  // as a bool would throw.
  if (run.is_object() && run.value("revoked", json(false)) == json(true))
    return AppError::internal("该 EA 测评 Run 已被官方撤回，无法打开");
  bool has_pack = false;
  if (run.is_object()) {
    auto h = run.find("hasViewPack");
    if (h != run.end() && h->is_boolean()) {
      // A boolean hasViewPack decides alone, so false wins even when a viewPack object is present.
      // The object is looked at when the flag is missing or not a boolean.
      has_pack = h->get<bool>();
    } else {
      auto v = run.find("viewPack");
      has_pack = v != run.end() && v->is_object();
    }
  }
  if (!has_pack)
    return AppError::internal("EA 测评 Run 尚未配置远程结果包，无法以远程只读方式打开");
  const std::uint64_t version =
      json_first_u64(run, {"contentVersion", "content_version"}).value_or(0);
  KOVRA_TRY(json data,
            call_web_api(*ctx.state, "POST", "/kovra/ea-library/viewpack-tickets", preview,
                         ticket_body(*run_id, version, text_list(a, 1), preview),
                         "获取 EA 测评远程结果包票据失败"));
  // Just an explicit false is a refusal by the web API; a reply without "ok" goes on to
  // verification.
  if (data.is_object() && data.value("ok", json(true)) == json(false))
    return AppError::internal(refusal_text(data).value_or("EA 测评远程结果包尚未配置"));
  // A reply that is not an object can carry no signature, so it gets the same refusal reason as an
  // unsigned pack.
  if (!data.is_object()) return viewpack_refusal("ea-viewpack 清单缺少发布签名", "signature");
  KOVRA_TRY_VOID(verify_viewpack(data, run, *run_id));
  // The engine receives the very data that was verified, so nothing may alter it between the two
  // calls.
  return command_value(sidecar::call_engine(*ctx.state, "ea_library.register_remote_run",
                                            json{{"run", run}, {"viewpack", data}}));
}

// Returns the web API's answer, and when that is ready with a ticket, hands the ticket to the
// engine on the way.
Result<CommandValue> kovra_ea_library_analyze(const CommandContext& ctx) {
  const auto& a = ctx.args;
  const std::string run_id = a.text(0);
  const bool preview = flag(a, 4);
  const json body = {{"contentVersion", u64_arg(a, 3)},
                     {"metric", a.text(1)},
                     {"paramsHash", a.opt_text(2).value_or("")},
                     {"preview", preview},
                     {"runId", run_id}};
  KOVRA_TRY(json data, call_web_api(*ctx.state, "POST", "/kovra/ea-library/analyze", preview, body,
                                    "EA 测评分析请求失败"));
  // The null default lets a missing status compare unequal without throwing, so anything but the
  // text "ready" skips the ticket.
  if (data.is_object() && data.value("status", json(nullptr)) == json("ready")) {
    auto ticket = data.find("ticket");
    if (ticket != data.end() && ticket->is_object()) {
      // The web API's answer stands whatever the engine makes of the ticket.
      (void)sidecar::call_engine(*ctx.state, "ea_library.add_viewpack_ticket",
                                 json{{"run_id", run_id}, {"ticket", *ticket}});
    }
  }
  return CommandValue(std::move(data));
}

// Sends the request itself instead of using call_web_api, because the HTTP status is part of the
// answer: 404 means the run is gone.
Result<CommandValue> kovra_ea_library_revocation_check(const CommandContext& ctx) {
  const std::string run_id = ctx.args.text(0);
  const bool preview = flag(ctx.args, 1);
  KOVRA_TRY(const auto options, ea_library_client());
  KOVRA_TRY(std::string url,
            ea_library_url("/kovra/ea-library/runs/" + encode_path_segment(run_id), preview));
  EaRequest req;
  req.url = std::move(url);
  KOVRA_TRY(req.bearer, attach_session(*ctx.state, preview));
  auto sent = send_ea(options, req, kMaxApiReplyBytes);
  if (!sent)
    return transport_failure(sent.error(), "EA 测评撤回检查请求失败: " + sent.error().message);
  const EaReply& r = *sent;
  // These values stand unless the reply says otherwise, so an unclear answer does not cost the
  // user a stored run.
  bool exists = true;
  bool revoked = false;
  if (r.status >= 200 && r.status <= 299) {
    if (r.too_large)
      return AppError::internal("EA 测评撤回检查响应读取失败: the reply is too large");
    // A reply that does not parse, or nests too deeply to be read, counts as not revoked.
    const json v = compute::parse_bounded_json_or_discarded(r.body);
    if (!v.is_discarded()) {
      json data = sidecar::unwrap_data_envelope(v);
      // The run may be nested under "run" or be the reply itself. The pointer refers into data,
      // which must therefore stay alive and unchanged while it is used.
      const json* target = &data;
      if (data.is_object()) {
        auto it = data.find("run");
        if (it != data.end() && it->is_object()) target = &*it;
      }
      if (target->is_object()) {
        auto rv = target->find("revoked");
        // Nothing but a boolean true counts; 1 or the text "true" leaves the run as not revoked.
        revoked = rv != target->end() && rv->is_boolean() && rv->get<bool>();
      }
    }
  } else if (r.status == 404) {
    exists = false;
  } else {
    // Any other status, such as 500, says nothing about the run. The engine is not called, so a
    // server outage cannot invalidate local runs.
    return CommandValue(json{{"ok", false},
                             {"runId", run_id},
                             {"exists", true},
                             {"revoked", false},
                             {"invalidated", false},
                             {"status", r.status}});
  }
  bool invalidated = false;
  // The reason tells the two cases apart: "revoked" for a run that is still listed but withdrawn,
  // "tombstoned" for a 404. They cannot overlap, since revoked is set just from a 2xx reply.
  if (revoked || !exists) {
    auto answer = sidecar::call_engine(
        *ctx.state, "ea_library.invalidate_run",
        json{{"run_id", run_id}, {"reason", revoked ? "revoked" : "tombstoned"}});
    // If the engine fails or answers in another form, invalidated stays false and the check still
    // succeeds, so the page can see that the local copy was not dropped.
    if (answer && answer->is_object()) {
      auto it = answer->find("invalidated");
      invalidated = it != answer->end() && it->is_boolean() && it->get<bool>();
    }
  }
  // Here ok means that the check got an answer, not that the run is valid. A revoked or missing
  // run also returns ok true.
  return CommandValue(json{{"ok", true},
                           {"runId", run_id},
                           {"exists", exists},
                           {"revoked", revoked},
                           {"invalidated", invalidated}});
}

}  // namespace kovra::commands
