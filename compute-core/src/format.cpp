// Number and template formatting for messages.
#include "kovra/format.hpp"

#include <charconv>
#include <cmath>
#include <vector>

namespace kovra::compute {
namespace {

std::string non_finite_text(double x) {
  if (std::isnan(x)) return "NaN";
  return x < 0 ? "-inf" : "inf";
}

}  // namespace

std::string num_text(double x) {
  if (!std::isfinite(x)) return non_finite_text(x);
  // Fixed notation of 1.8e308 needs 309 digits.
  char buf[400];
  // Without a precision, to_chars writes the fewest digits that read back as the same double, so
  // 0.1 gives "0.1" and 1e21 is written out in full with no exponent.
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string num_text_fixed(double x, int decimals) {
  if (!std::isfinite(x)) return non_finite_text(x);
  if (decimals < 0) decimals = 0;
  // The 400 covers a sign, up to 309 integer digits and the point, so only the requested decimals
  // have to be added.
  std::vector<char> buf(static_cast<std::size_t>(decimals) + 400);
  auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
  return std::string(buf.data(), r.ptr);
}

std::string num_text_signed_fixed(double x, int decimals) {
  std::string s = num_text_fixed(x, decimals);
  // The minus follows the sign bit, not the rounded digits: -0.001 at two decimals stays "-0.00",
  // while 0 becomes "+0.00".
  if (s.empty() || s[0] == '-') return s;
  if (std::isnan(x)) return s;
  return "+" + s;
}

std::string int_text(std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string uint_text(std::uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string fill_template(std::string_view tmpl, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(tmpl.size() + 32);
  auto arg = args.begin();
  std::size_t i = 0;
  while (i < tmpl.size()) {
    // Arguments are used left to right, and inserted text is not scanned again. Once they run out,
    // a further "{}" is copied literally: "{} {}" with only "a" gives "a {}".
    if (arg != args.end() && tmpl.compare(i, 2, "{}") == 0) {
      out.append(*arg++);
      i += 2;
    } else {
      out.push_back(tmpl[i++]);
    }
  }
  return out;
}

}  // namespace kovra::compute
