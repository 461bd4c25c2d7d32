// Finding the next byte below a limit, eight bytes at a time. The line reader looks for line
// stops this way and the contact-line rewrite for field ends; both are rare low bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LOGCONV_SCAN_16 1
#endif

namespace logconv {

// The first byte in [p, end) whose value is below limit (1 to 0x80), or end.
inline const char* FindByteBelow(const char* p, const char* end, unsigned char limit) {
#ifdef LOGCONV_SCAN_16
  // Sixteen bytes a step where the processor has the registers for it (every x86-64 does):
  // a byte is below limit exactly when it is its own minimum with limit - 1.
  const __m128i highest = _mm_set1_epi8(static_cast<char>(limit - 1));
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int below = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, highest), bytes));
    if (below != 0) return p + std::countr_zero(static_cast<unsigned>(below));
    p += 16;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  // Borrows run from the low-order byte up, which is the first byte in memory only on a
  // little-endian machine; elsewhere the plain walk below does all the work.
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      // Flags the high bit of every byte below limit. A borrow may flag a later byte falsely,
      // but never one before the first true one.
      const std::uint64_t below = (word - kOnes * limit) & ~word & kHighBits;
      if (below != 0) return p + std::countr_zero(below) / 8;
      p += 8;
    }
  }
  while (p != end && static_cast<unsigned char>(*p) >= limit) ++p;
  return p;
}

// The first byte in [p, end) that is below limit and that accept takes, or end. Every byte
// accept could take must be below limit.
template <typename Accept>
const char* FindFirstBelow(const char* p, const char* end, unsigned char limit, Accept accept) {
  for (;;) {
    p = FindByteBelow(p, end, limit);
    if (p == end || accept(*p)) return p;
    ++p;
  }
}

}  // namespace logconv
