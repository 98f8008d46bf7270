// Number and template formatting for messages. Numbers never go through iostreams or JSON dumps:
// the texts must be byte-identical to the reference messages.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kovra::compute {

// Shortest decimal text that reads back as the same double, fixed notation, no decimal point for
// a whole number (1e15 -> "1000000000000000", 1.0 -> "1", 0.5 -> "0.5"). NaN -> "NaN",
// infinities -> "inf" / "-inf".
std::string num_text(double x);
// Exactly `decimals` digits after the point, correctly rounded from the exact value, ties to even.
std::string num_text_fixed(double x, int decimals);
// As num_text_fixed with a sign always written ("+0.50", "-1.25").
std::string num_text_signed_fixed(double x, int decimals);
std::string int_text(std::int64_t v);
std::string uint_text(std::uint64_t v);

// Fills each "{}" of the template, in order, with the next argument. Surplus placeholders stay.
std::string fill_template(std::string_view tmpl, std::initializer_list<std::string_view> args);

}  // namespace kovra::compute
