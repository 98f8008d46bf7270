// A stand-in engine for the tests: newline-delimited JSON-RPC on stdio. Its behaviour is read
// from the file "fake-engine-mode" in its workspace folder (and its "system.version" answer, when
// the file "fake-engine-version" there holds one, is that file's JSON value):
//   echo     answers every request (default)
//   silent   reads requests and never answers
//   exit     ends at once
//   reverse  answers "system.ping" at once, other requests in pairs, the later one first
//   exit-on-ping  ends, unanswered, when it reads a "system.ping"
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// Answers JSON-RPC requests read line by line from standard input, with replies written line by
// line to standard output. The mode is read once at start and decides in main whether a request is
// dropped, held back or handed to answer. There the request token is checked before the method is
// looked at, so even an echo needs it. A few method names then trigger set behaviour, such as
// stray output, a late reply or a sudden end; other names get their own request back.
extern char** environ;

using nlohmann::json;

namespace {

// The flush matters because output to a pipe is otherwise held in a buffer, and the reader would
// wait for a reply already made. dump() without an indent writes no line breaks, so one message
// stays one line.
void send(const json& j) { std::cout << j.dump() << "\n" << std::flush; }

json reply(const json& id, json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

// A null `data` leaves the member out of the error altogether instead of sending it as null.
json error_reply(const json& id, const std::string& code, const std::string& message, json data) {
  json e = {{"code", code}, {"message", message}};
  if (!data.is_null()) e["data"] = std::move(data);
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", e}};
}

std::string read_mode() {
  const char* ws = std::getenv("KOVRA_WORKSPACE_DIR");
  if (ws == nullptr) return "echo";
  std::ifstream in(std::string(ws) + "/fake-engine-mode");
  std::string mode;
  // Only the first line counts. A missing file leaves `mode` empty, which ends up as "echo" just
  // like an empty one.
  std::getline(in, mode);
  return mode.empty() ? "echo" : mode;
}

void answer(const json& req, const std::string& raw) {
  const json id = req.value("id", json());
  const std::string method = req.value("method", "");
  const json params = req.value("params", json::object());
  const char* token = std::getenv("KOVRA_RPC_TOKEN");
  // The null test comes first because comparing a string with a null pointer is undefined.
  // Parameters without a token read as "", which fails against any non-empty token.
  if (token == nullptr || params.value("__kovra_rpc_token", "") != token) {
    send(error_reply(id, "AUTH.TOKEN_MISMATCH", "request token mismatch", nullptr));
    return;
  }
  // Three shapes of answer, chosen by the method asked about: parameters with a list of numbers,
  // the same with text in place of the list, and an object with no "method" at all.
  if (method == "computecore.snapshot_params") {
    const std::string wanted = params.value("method", "");
    if (wanted == "metrics.distribution") {
      send(reply(id, {{"method", "distribution.compute"},
                      {"params", {{"values", {1.0, 2.0, 3.0, 4.0}}}}}));
    } else if (wanted == "metrics.monthly_returns") {
      send(
          reply(id, {{"method", "distribution.compute"}, {"params", {{"values", "not numbers"}}}}));
    } else {
      send(reply(id, {{"params", {{"anything", 1}}}}));
    }
    return;
  }
  if (method == "system.version") {
    const char* ws = std::getenv("KOVRA_WORKSPACE_DIR");
    std::ifstream version(std::string(ws ? ws : ".") + "/fake-engine-version");
    // Without the version file this falls through the chain below and "system.version" is echoed
    // like an ordinary method.
    if (version) {
      send(reply(id, json::parse(version)));
      return;
    }
  }
  if (method == "test.error") {
    send(error_reply(id, "RPC.INVALID_PARAMS", "bad parameters", json{{"field", "seed"}}));
  } else if (method == "test.env") {
    json env = json::object();
    for (char** e = environ; *e != nullptr; ++e) {
      std::string kv = *e;
      // Splits at the first '=' only, so "A=b=c" gives the name "A" and the value "b=c".
      auto eq = kv.find('=');
      env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    char cwd[4096];
    send(reply(id, {{"env", env}, {"cwd", getcwd(cwd, sizeof cwd) ? cwd : ""}}));
  } else if (method == "test.notify") {
    // Four lines come ahead of the reply: a full notification, one without "jsonrpc", one with a
    // space in its method name, and plain text. A reader must get past them all to find the reply.
    std::cout
        << R"({"jsonrpc":"2.0","method":"task.progress","params":{"task_id":"t1","done":3,"total":10}})"
        << "\n"
        << R"({"method":"system.ready"})"
        << "\n"
        << R"({"jsonrpc":"2.0","method":"bad name","params":1})"
        << "\n"
        << "not json at all\n"
        << std::flush;
    send(reply(id, "notified"));
  } else if (method == "test.stderr") {
    std::cerr << "engine warning one\r\n\nengine warning two\n" << std::flush;
    send(reply(id, "logged"));
  } else if (method == "test.hang") {
    // no answer
  } else if (method == "test.late") {
    // The id is captured by value because answer returns long before the thread wakes. Meanwhile
    // the main loop goes on reading, so later requests can be answered before this one.
    std::thread([id] {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      send(reply(id, "late"));
    }).detach();
  } else if (method == "test.exit") {
    std::exit(0);
  } else if (method == "test.badutf8") {
    // The byte 0xff cannot occur in UTF-8, so this line is no valid JSON text; no reply with the
    // request's id follows it.
    std::cout << "\xff\xfe broken\n" << std::flush;
  } else {
    send(reply(id, {{"method", method}, {"params", params}, {"raw", raw}}));
  }
}

}  // namespace

int main() {
  const std::string mode = read_mode();
  if (mode == "exit") return 0;
  std::vector<std::pair<json, std::string>> held;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (mode == "silent") continue;
    // With exceptions turned off, a line that is not JSON comes back as discarded and is skipped
    // without an answer.
    json req = json::parse(line, nullptr, false);
    if (req.is_discarded()) continue;
    if (mode == "exit-on-ping" && req.value("method", "") == "system.ping") return 0;
    if (mode == "reverse" && req.value("method", "") != "system.ping") {
      held.emplace_back(req, line);
      // Requests 1 and 2 are answered as 2, then 1. A lone request waits here until another
      // arrives, and is dropped if the input ends first.
      if (held.size() == 2) {
        answer(held[1].first, held[1].second);
        answer(held[0].first, held[0].second);
        held.clear();
      }
      continue;
    }
    answer(req, line);
  }
  return 0;
}
