// The notes the engine writes for people to read. Each goes out as its Simplified Chinese text,
// where a result's key holds a text, and beside it as a code with its figures, which the page
// translates into the reader's language. The codes, their wording and a verdict's tone are one
// catalogue (common/messages/messages.json), from which the build writes kovra/message_code.hpp.
#pragma once

#include <kovra/message_code.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovra::engine {

// One note: its code, the figures its wording carries, and its Simplified Chinese text.
struct Message {
  MessageCode code;
  nlohmann::json params = nlohmann::json::object();
  std::string text;
};

inline Message message(MessageCode code, std::string text,
                       nlohmann::json params = nlohmann::json::object()) {
  return Message{code, std::move(params), std::move(text)};
}

// {code, params} as the page reads it, and a verdict's tone beside them so the page need not
// guess it from the text.
inline nlohmann::json message_json(const Message& m) {
  nlohmann::json out{{"code", std::string(message_code_text(m.code))}, {"params", m.params}};
  if (const std::string_view tone = message_code_tone(m.code); !tone.empty()) {
    out["tone"] = std::string(tone);
  }
  return out;
}

// A list of notes as the texts a result's key holds and, beside it, as their codes.
inline nlohmann::json message_texts(const std::vector<Message>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& m : list) out.push_back(m.text);
  return out;
}
inline nlohmann::json message_codes(const std::vector<Message>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& m : list) out.push_back(message_json(m));
  return out;
}

}  // namespace kovra::engine
