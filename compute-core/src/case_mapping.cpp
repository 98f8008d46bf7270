// Letter-case mapping of UTF-8 text beyond ASCII.
#include "case_mapping.hpp"

#include "kovra/text.hpp"

namespace kovra::compute {
namespace {

// Maps UTF-8 text to lower or upper case one code point at a time: mapped decodes a character,
// passes it through lower_of or upper_of, and append_utf8 encodes the result. Both mapping
// functions test ranges in turn and return the character itself when none applies. Each mapping
// keeps the encoded length of its letter, so output space reserved at the input's size fits.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Latin Extended-A pairs capital/small on even/odd code points, apart from the ranges that
// pair odd/even and the few letters without a partner there.
bool latin_a_pairs_even(char32_t c) { return in(c, 0x100, 0x137) || in(c, 0x14A, 0x177); }
// Here the capital is odd: 0x139 pairs with 0x13A. 0x138, 0x149, 0x178 and 0x17F lie outside both
// groups.
bool latin_a_pairs_odd(char32_t c) { return in(c, 0x139, 0x148) || in(c, 0x179, 0x17E); }

char32_t lower_of(char32_t c) {
  if (in(c, 'A', 'Z')) return c + 0x20;
  if (in(c, 0xC0, 0xDE) && c != 0xD7) return c + 0x20;
  // Without the exception 0x130, the dotted capital I, would turn into 0x131, the dotless small i,
  // which is a different letter.
  if (latin_a_pairs_even(c) && c % 2 == 0 && c != 0x130) return c + 1;
  if (latin_a_pairs_odd(c) && c % 2 == 1) return c + 1;
  if (c == 0x178) return 0xFF;
  if (in(c, 0x391, 0x3AB) && c != 0x3A2) return c + 0x20;
  if (in(c, 0x386, 0x386)) return 0x3AC;
  if (in(c, 0x388, 0x38A)) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  // The offset takes 0x38E to 0x3CD and 0x38F to 0x3CE.
  if (in(c, 0x38E, 0x38F)) return c + 0x3F;
  if (in(c, 0x410, 0x42F)) return c + 0x20;
  if (in(c, 0x400, 0x40F)) return c + 0x50;
  if (in(c, 0xFF21, 0xFF3A)) return c + 0x20;
  return c;
}

char32_t upper_of(char32_t c) {
  if (in(c, 'a', 'z')) return c - 0x20;
  if (in(c, 0xE0, 0xFE) && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (latin_a_pairs_even(c) && c % 2 == 1 && c != 0x131) return c - 1;
  if (latin_a_pairs_odd(c) && c % 2 == 0) return c - 1;
  if (in(c, 0x3B1, 0x3CB) && c != 0x3C2) return c - 0x20;
  // Final sigma shares its capital with the ordinary sigma, so lowering that capital again gives
  // 0x3C3 and not 0x3C2.
  if (c == 0x3C2) return 0x3A3;
  if (c == 0x3AC) return 0x386;
  if (in(c, 0x3AD, 0x3AF)) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (in(c, 0x3CD, 0x3CE)) return c - 0x3F;
  if (in(c, 0x430, 0x44F)) return c - 0x20;
  if (in(c, 0x450, 0x45F)) return c - 0x50;
  if (in(c, 0xFF41, 0xFF5A)) return c - 0x20;
  return c;
}

template <class Map>
std::string mapped(std::string_view text, Map&& map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t len = decode_at(text, i, c);
    if (len == 0) {
      // A byte that does not decode is copied and skipped alone, so decoding resumes at the very
      // next byte.
      out.push_back(text[i++]);
      continue;
    }
    append_utf8(out, map(c));
    i += len;
  }
  return out;
}

}  // namespace

std::string unicode_lower(std::string_view text) { return mapped(text, lower_of); }
std::string unicode_upper(std::string_view text) { return mapped(text, upper_of); }

}  // namespace kovra::compute
