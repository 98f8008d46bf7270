// Reading a request's Accept-Encoding: whether the client takes a given content coding.
#include "shell/content_coding.hpp"

#include <cstdlib>
#include <string>

#include "kovra/text.hpp"

namespace kovra::shell {
namespace {

using compute::trim_unicode_whitespace;

bool same_name(std::string_view a, std::string_view b) {
  return compute::ascii_lower(a) == compute::ascii_lower(b);
}

// The quality of one list element's parameters ("q=0.5"); 1 when none is given, 0 when it
// cannot be read (a malformed weight is no consent).
double quality(std::string_view params) {
  while (!params.empty()) {
    const auto semi = params.find(';');
    const auto param = trim_unicode_whitespace(params.substr(0, semi));
    params = semi == std::string_view::npos ? std::string_view{} : params.substr(semi + 1);
    const auto eq = param.find('=');
    if (eq == std::string_view::npos ||
        !same_name(trim_unicode_whitespace(param.substr(0, eq)), "q"))
      continue;
    const std::string value(trim_unicode_whitespace(param.substr(eq + 1)));
    char* end = nullptr;
    const double q = std::strtod(value.c_str(), &end);
    return end != value.c_str() && *end == '\0' && q > 0 ? q : 0;
  }
  return 1;
}

}  // namespace

bool accepts_coding(std::optional<std::string_view> accept_encoding, std::string_view coding) {
  if (!accept_encoding) return false;
  std::string_view list = *accept_encoding;
  // An explicit entry wins over the wildcard, whatever their order.
  std::optional<double> named, wildcard;
  while (!list.empty()) {
    const auto comma = list.find(',');
    const auto item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    const auto semi = item.find(';');
    const auto name = trim_unicode_whitespace(item.substr(0, semi));
    const double q = semi == std::string_view::npos ? 1 : quality(item.substr(semi + 1));
    if (same_name(name, coding))
      named = q;
    else if (name == "*")
      wildcard = q;
  }
  if (named) return *named > 0;
  return wildcard && *wildcard > 0;
}

}  // namespace kovra::shell
