#pragma once
// A seeded generator for scenery: the same seed gives the same city on every run and machine
// (the standard distributions are not portable, so the draws are computed here).
#include <cstdint>

namespace mesin {

class Acak {
 public:
  explicit Acak(std::uint64_t benih = 0) { atur_benih(benih); }
  void atur_benih(std::uint64_t benih) {
    _s = benih + 0x9E3779B97F4A7C15ull;
    acak();
  }
  // splitmix64
  std::uint64_t acak() {
    std::uint64_t z = (_s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [a, b).
  double real(double a, double b) { return a + (b - a) * (static_cast<double>(acak() >> 11) * 0x1.0p-53); }
  // Uniform whole number in [a, b], both included.
  std::int64_t bulat(std::int64_t a, std::int64_t b) {
    if (b <= a) return a;
    const std::uint64_t n = static_cast<std::uint64_t>(b - a) + 1;
    return a + static_cast<std::int64_t>(acak() % n);
  }

 private:
  std::uint64_t _s = 0;
};

}  // namespace mesin
