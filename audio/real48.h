// Turbo Pascal's six-byte Real: an 8-bit exponent and a 40-bit significand (hidden bit
// included). The key shift keeps its resampling position in that precision, so that the
// source frame it picks where the exact position falls on a half is the one the format gives.
// Values here are whole numbers of some fixed unit; rounding them to 40 significant bits
// rounds the value they stand for to the format, as long as the unit is a power of two.
#pragma once

#include <bit>
#include <cstdint>

inline constexpr int kReal48SignificandBits = 40;

// Rounds Value to a multiple of 2^Dropped, to nearest, halves to even.
constexpr uint64_t RoundOffBits(uint64_t Value, int Dropped) {
  if (Dropped <= 0) return Value;
  const uint64_t half = uint64_t{1} << (Dropped - 1);
  const uint64_t odd = (Value >> Dropped) & 1;
  return ((Value + half - 1 + odd) >> Dropped) << Dropped;
}

// Rounds Value to 40 significant bits, to nearest, halves to even.
constexpr uint64_t RoundToReal48(uint64_t Value) {
  return RoundOffBits(Value, std::bit_width(Value) - kReal48SignificandBits);
}

// A sum that grows by a fixed step and is rounded to 40 significant bits after each step. The
// bit it rounds at moves up only when the sum passes a power of two, so it is followed rather
// than found anew at every step; each step gives what RoundToReal48(sum + step) gives.
class TReal48Sum {
 public:
  explicit TReal48Sum(uint64_t Step) : step_(Step) {}

  uint64_t Value() const { return value_; }

  void Advance() {
    const uint64_t next = value_ + step_;
    while (next >= droppedBelow_) {
      ++dropped_;
      droppedBelow_ <<= 1;
    }
    value_ = RoundOffBits(next, dropped_);
  }

 private:
  uint64_t step_;
  uint64_t value_ = 0;
  // Below 2^(40 + dropped_), dropped_ low bits fall away.
  int dropped_ = 0;
  uint64_t droppedBelow_ = uint64_t{1} << kReal48SignificandBits;
};
