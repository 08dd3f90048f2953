// The integer rules every geometric subsystem shares: 32-bit sums and products that wrap,
// 64-bit products shifted back to 32 bits, two's-complement magnitudes and map cells.
// Right shifts of signed values are arithmetic (C++20), so they round toward minus infinity.
#pragma once

#include <cstdint>

// 32-bit sum, difference and product that wrap like the hardware instead of overflowing:
// the arithmetic is done on uint32_t and converted back, which C++20 defines as modular.
constexpr int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrap_sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The full 64-bit product shifted right (arithmetically) by shift, low 32 bits kept.
constexpr int32_t mul_shift(int32_t a, int32_t b, int32_t shift) {
  return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> shift);
}
// The same for unsigned operands: 64-bit unsigned product, logical shift, low 32 bits.
constexpr uint32_t mul_shift_u(uint32_t a, uint32_t b, int32_t shift) {
  return static_cast<uint32_t>((static_cast<uint64_t>(a) * b) >> shift);
}

// |v| as the two's-complement magnitude, so INT32_MIN gives 0x80000000 rather than UB.
constexpr uint32_t abs_u32(int32_t v) {
  return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// A map cell is 64 map units square: position to cell, and cell to its centre position.
constexpr int32_t cell_of(int32_t position) { return position >> 6; }
constexpr int32_t cell_centre(int32_t cell) { return wrap_add(wrap_mul(cell, 64), 32); }
