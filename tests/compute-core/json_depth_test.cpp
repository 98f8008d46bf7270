// Tests of nesting-depth bounds on JSON from outside.
#include "kovra/json_depth.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::compute {
namespace {

// nested(3) is "[[[]]]". nested(0) is empty text, which is not valid JSON, so callers that parse
// the result need another text for depth 0.
std::string nested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

// The scan works on raw text that need not be valid JSON, and the bound is strict: a depth equal
// to the limit passes.
TEST(JsonDepth, TextScanCountsOnlyBracketsOutsideStrings) {
  struct Case {
    const char* label;
    std::string text;
    std::size_t limit;
    bool exceeds;
  };
  // In the escaped backslash cases the string closes after its two backslashes, so the brackets
  // behind it count and the depth is 3. In the escaped quote case the string stays open and only
  // the outer array counts. For "]]]][[" the count must stop at zero: carried to -4 it would end
  // at -2 and miss the two levels opened afterwards.
  const Case cases[] = {
      {"empty text", "", 0, false},
      {"a scalar has no depth", "42", 0, false},
      {"one level over a zero limit", "{}", 0, true},
      {"exactly at the limit", nested(3), 3, false},
      {"one over the limit", nested(4), 3, true},
      {"mixed objects and arrays", R"({"a":[{"b":[1]}]})", 4, false},
      {"mixed objects and arrays, one over", R"({"a":[{"b":[1]}]})", 3, true},
      {"siblings do not add up", "[[1],[2],[3]]", 2, false},
      {"brackets inside a string", R"(["[[[[{{{{"])", 1, false},
      {"an escaped quote keeps the string open", R"(["\"[[[["])", 1, false},
      {"an escaped backslash ends before the quote", R"(["\\",[[]]])", 2, true},
      {"escaped backslash, within the limit", R"(["\\",[[]]])", 3, false},
      {"stray closing brackets never go below zero", "]]]][[", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(json_text_nests_deeper_than(c.text, c.limit), c.exceeds);
  }
}

TEST(JsonDepth, ParsedValueFollowsTheSameBound) {
  // Levels sit on and beside the limits below, so an error of one in either function shows up.
  for (std::size_t levels : {0u, 1u, 5u, 255u, 256u, 257u}) {
    SCOPED_TRACE(levels);
    // Depth 0 needs a scalar, because nested(0) is empty and the parse would throw.
    const std::string text = levels == 0 ? "1" : nested(levels);
    const auto value = nlohmann::json::parse(text);
    for (std::size_t limit : {0u, 1u, 4u, 5u, 255u, 256u}) {
      // The walk over a parsed value and the scan of its text must give the same answer for each
      // pair.
      EXPECT_EQ(json_nests_deeper_than(value, limit), levels > limit) << "limit " << limit;
      EXPECT_EQ(json_text_nests_deeper_than(text, limit), levels > limit) << "limit " << limit;
    }
  }
  // Only structured members count, wherever they sit.
  const auto deep_member = nlohmann::json::parse(R"({"a":1,"b":"[[[","c":{"d":[true]}})");
  // The outer object, the one at "c" and the array at "d" make 3 levels. The brackets in "b" are
  // string content and add nothing.
  EXPECT_FALSE(json_nests_deeper_than(deep_member, 3));
  EXPECT_TRUE(json_nests_deeper_than(deep_member, 2));
}

// `levels` containers, objects and arrays taking turns from the outside in (objects first when
// `object_first`), around one number.
std::string mixed(std::size_t levels, bool object_first) {
  std::string open, close;
  for (std::size_t i = 0; i < levels; ++i) {
    // Even positions take the kind asked for and odd ones the other: mixed(2, true) is {"k":[1]}
    // and mixed(3, false) is [{"k":[1]}].
    const bool object = (i % 2 == 0) == object_first;
    open += object ? "{\"k\":" : "[";
    close += object ? '}' : ']';
  }
  // The closers were collected in opening order, so they are reversed to close the innermost
  // container first.
  return open + "1" + std::string(close.rbegin(), close.rend());
}

// `levels` objects, each the only member of the one outside it.
std::string objects(std::size_t levels) {
  std::string open;
  // objects(2) gives {"k":{"k":null}}, and objects(0) just null, which is valid JSON.
  for (std::size_t i = 0; i < levels; ++i) open += "{\"k\":";
  return open + "null" + std::string(levels, '}');
}

TEST(JsonDepth, TheSharedReaderRefusesTextOverTheBoundBeforeBuildingIt) {
  constexpr std::size_t bound = kMaxJsonNesting;
  // The refusal message expected further down spells out 128, so a changed bound stops the build
  // here first.
  static_assert(bound == 128, "the IPC bridge's bound");
  struct Case {
    const char* label;
    std::string text;
    // When false, too_deep tells the two kinds of refusal apart: text over the bound, and text
    // that is not JSON.
    bool read;
    bool too_deep;
  };
  // The unclosed text is both too deep and malformed, and must be reported as too deep. "[1," and
  // the empty text are within the bound, so they fail as plain syntax errors.
  const Case cases[] = {
      {"arrays at the bound", nested(bound), true, false},
      {"arrays one over", nested(bound + 1), false, true},
      {"arrays 100,000 levels (200 KB)", nested(100000), false, true},
      {"objects at the bound", objects(bound), true, false},
      {"objects one over", objects(bound + 1), false, true},
      {"objects and arrays at the bound, objects outside", mixed(bound, true), true, false},
      {"objects and arrays at the bound, arrays outside", mixed(bound, false), true, false},
      {"objects and arrays one over", mixed(bound + 1, true), false, true},
      {"arrays and objects one over", mixed(bound + 1, false), false, true},
      {"objects and arrays 100,000 levels", mixed(100000, true), false, true},
      {"unclosed 100,000 levels", std::string(100000, '['), false, true},
      {"brackets in a string are text", "[\"" + std::string(100000, '[') + "\"]", true, false},
      {"a scalar", "42", true, false},
      {"not JSON", "[1,", false, false},
      {"empty text", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto v = parse_bounded_json(c.text);
    // Has to be an ASSERT, since the code below reads either the value or the error, and error()
    // is valid only when there is no value.
    ASSERT_EQ(v.has_value(), c.read);
    if (v) {
      EXPECT_FALSE(json_nests_deeper_than(*v, bound));
      // Accepted text must give the same value as nlohmann's own parse; the bound may refuse but
      // not alter.
      EXPECT_EQ(v->dump(), nlohmann::json::parse(c.text).dump());
      continue;
    }
    EXPECT_EQ(v.error().too_deep, c.too_deep);
    EXPECT_FALSE(v.error().message.empty());
    if (c.too_deep) {
      EXPECT_EQ(v.error().message, "JSON nests deeper than 128 levels");
    }
    // The other forms agree: a discarded value, and the same refusal for key-ordered values.
    EXPECT_TRUE(parse_bounded_json_or_discarded(c.text).is_discarded());
    // The reader is a template on the value type, so the key-ordered form is checked for the same
    // verdict separately.
    const auto ordered = parse_bounded_json<nlohmann::ordered_json>(c.text);
    ASSERT_FALSE(ordered.has_value());
    EXPECT_EQ(ordered.error().too_deep, c.too_deep);
  }
}

TEST(JsonDepth, TheSharedReaderTakesABoundACallbackAndKeyOrder) {
  // A bound passed by the caller replaces the default: 256 levels are read here although the
  // default stops at 128. The null callback means no filtering.
  EXPECT_TRUE(parse_bounded_json(nested(256), nullptr, kMaxRpcLineNesting));
  EXPECT_FALSE(parse_bounded_json(nested(257), nullptr, kMaxRpcLineNesting));
  EXPECT_EQ(parse_bounded_json(nested(4), nullptr, 3).error().message,
            "JSON nests deeper than 3 levels");
  // The callback sees the events and may discard members, as with nlohmann's own parse.
  std::size_t keys = 0;
  // Returning false at a key event drops that key together with its value. The counter goes up
  // before the decision, so "b" is counted even though it is discarded: 3 keys seen, 2 kept.
  nlohmann::json::parser_callback_t cb = [&](int, nlohmann::json::parse_event_t ev,
                                             nlohmann::json& v) {
    if (ev == nlohmann::json::parse_event_t::key) ++keys;
    return !(ev == nlohmann::json::parse_event_t::key && v == "b");
  };
  const auto v = parse_bounded_json(R"({"a":1,"b":[2],"c":[3]})", cb);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->dump(), R"({"a":1,"c":[3]})");
  EXPECT_EQ(keys, 3u);
  // Key order is the text's for ordered values.
  const auto o = parse_bounded_json<nlohmann::ordered_json>(R"({"b":1,"a":2})");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->dump(), R"({"b":1,"a":2})");
}

// Every JSON text the back end and the engine read goes through the shared reader: no other
// nlohmann parse is left in their sources (the engine's shallow read of an over-deep request
// line, which builds nothing nested, is the one marked exception).
TEST(JsonDepth, NoOtherParseOfJsonTextIsLeftInTheBackEndOrTheEngine) {
  namespace fs = std::filesystem;
  // The :: before the function name is required, so calls to parse_bounded_json do not match.
  const std::regex parse_call(
      R"(\b(json|Json|ordered_json|nlohmann::json|nlohmann::ordered_json)::(parse|sax_parse|from_cbor|from_msgpack|from_bson|from_ubjson)\s*\()");
  // Stream extraction also parses JSON but names no function, so it is recognised by common
  // variable names for the target. Unrelated code that extracts into a variable named v or value
  // is reported too.
  const std::regex stream_in(R"(>>\s*(j|json|v|value|doc)\s*;)");
  std::vector<std::string> found;
  std::size_t files = 0;
  for (const char* dir : {"src", "engine"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(KOVRA_SOURCE_DIR) / dir)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
      ++files;
      std::ifstream in(e.path());
      std::string line, previous;
      // previous is updated in the loop header so that the continue statements below do not skip
      // it.
      for (std::size_t n = 1; std::getline(in, line); ++n, previous = line) {
        if (!std::regex_search(line, parse_call) && !std::regex_search(line, stream_in)) continue;
        // The marker excuses a call only when it stands on the line directly above it.
        if (previous.find("json-depth: flat parse") != std::string::npos) continue;
        found.push_back(e.path().lexically_relative(KOVRA_SOURCE_DIR).string() + ":" +
                        std::to_string(n) + ": " + line);
      }
    }
  }
  // Guards against a pass that comes from scanning the wrong or a nearly empty tree.
  EXPECT_GT(files, 100u);
  // Hits are gathered first, so one failure lists them all by file and line.
  std::ostringstream all;
  for (const auto& f : found) all << f << "\n";
  EXPECT_TRUE(found.empty()) << all.str();
}

}  // namespace
}  // namespace kovra::compute
