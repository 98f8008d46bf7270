// What the compute-core benchmarks share: the columns of a generated trade history written to
// and read from the input file (raw 8-byte values, one column after another, so the NumPy
// reference reads them with frombuffer), the median wall time of a call, and the "write FILE N |
// time FILE" command line every benchmark takes.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::bench {

template <class T>
void write_all(std::ofstream& out, const std::vector<T>& v) {
  static_assert(sizeof(T) == 8);
  out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * 8));
}

template <class T>
void read_all(std::ifstream& in, std::vector<T>& v, std::size_t n) {
  static_assert(sizeof(T) == 8);
  v.resize(n);
  in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n * 8));
}

// Median wall time of `runs` calls, in milliseconds; -1 when a call fails.
inline double median_ms(int runs, const std::function<compute::JsonResult()>& call) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    compute::JsonResult r = call();
    const auto t1 = std::chrono::steady_clock::now();
    if (!r) {
      std::fprintf(stderr, "failed: %s\n", r.error().message.c_str());
      return -1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// `write FILE N` writes a generated input of N trades; `time FILE` times the core on it.
inline int write_or_time(int argc, char** argv, int (*write_file)(const char*, std::size_t),
                         int (*time_file)(const char*)) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 4) return write_file(argv[2], std::stoull(argv[3]));
  if (mode == "time" && argc == 3) return time_file(argv[2]);
  std::fprintf(stderr, "usage: %s write FILE N | time FILE\n", argv[0]);
  return 2;
}

}  // namespace kovra::bench
