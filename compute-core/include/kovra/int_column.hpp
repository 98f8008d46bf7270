// A read-only column of whole numbers in the width its holder keeps them: 64 bits as the JSON
// form decodes them, fewer where a caller holds small calendar values (weekdays, hours, months)
// for many trades and would otherwise spend eight bytes on each. Read element by element; the
// values are the same whatever the width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <type_traits>

namespace kovra::compute {

class IntColumn {
 public:
  IntColumn() = default;
  // Any contiguous range of signed integers (a vector, a span), read in place.
  template <std::ranges::contiguous_range R>
  requires std::is_integral_v<std::ranges::range_value_t<R>> &&
      std::is_signed_v<std::ranges::range_value_t<R>> &&
      (!std::is_same_v<std::remove_cvref_t<R>, IntColumn>)
          IntColumn(const R& values)  // NOLINT: a column converts implicitly
      : data_(std::ranges::data(values)),
        size_(std::ranges::size(values)),
        width_(sizeof(std::ranges::range_value_t<R>)) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int64_t operator[](std::size_t i) const {
    switch (width_) {
      case 1:
        return static_cast<const std::int8_t*>(data_)[i];
      case 2:
        return static_cast<const std::int16_t*>(data_)[i];
      case 4:
        return static_cast<const std::int32_t*>(data_)[i];
      default:
        return static_cast<const std::int64_t*>(data_)[i];
    }
  }

 private:
  const void* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t width_ = sizeof(std::int64_t);
};

}  // namespace kovra::compute
