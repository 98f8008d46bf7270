// One optional figure of every row of a frame (prices, stops, targets, pips, excursions): the
// value where the row holds the field and 0 where it does not (the row's flags tell which). Many
// reports carry no take-profits, pips or excursions at all; a column whose every row reads 0
// holds no memory, where a vector would spend 8 bytes a row on zeros.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace kovra::engine::store {

class FigureColumn {
 public:
  double operator[](std::size_t i) const { return values_.empty() ? 0.0 : values_[i]; }
  std::size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  // The memory held: none while every row reads 0.
  std::size_t capacity() const { return values_.capacity(); }

  // Rows expected: kept in mind for when the column first needs memory.
  void reserve(std::size_t rows) {
    expected_ = rows;
    if (!values_.empty()) values_.reserve(rows);
  }
  void push_back(double v) {
    // Only +0 reads back as it came; -0 and every other value make the column hold its rows.
    if (values_.empty() && std::bit_cast<std::uint64_t>(v) == 0) {
      ++rows_;
      return;
    }
    hold();
    values_.push_back(v);
    ++rows_;
  }
  void append(const FigureColumn& other) {
    if (values_.empty() && other.values_.empty()) {
      rows_ += other.rows_;
      return;
    }
    hold();
    if (other.values_.empty()) {
      values_.resize(values_.size() + other.rows_, 0.0);
    } else {
      values_.insert(values_.end(), other.values_.begin(), other.values_.end());
    }
    rows_ += other.rows_;
  }

 private:
  // Writes out the zeros of the rows so far, so that the next rows can be told apart from them.
  void hold() {
    if (!values_.empty()) return;
    values_.reserve(expected_ > rows_ ? expected_ : rows_ + 1);
    values_.assign(rows_, 0.0);
  }

  std::vector<double> values_;
  std::size_t rows_ = 0;
  std::size_t expected_ = 0;
};

}  // namespace kovra::engine::store
