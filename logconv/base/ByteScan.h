// Finding bytes in a line or a block many bytes at a time. The line reader looks for line
// stops this way, the contact-line rewrite for field separators, and the copy back to the log
// for any line end that is not a CR LF pair; all of them are rare low bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// LOGCONV_NO_SIMD builds the eight-byte and byte-by-byte forms alone, so that they can be
// tested where the machine has the registers.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(LOGCONV_NO_SIMD)
#include <emmintrin.h>
#define LOGCONV_SCAN_16 1
#endif

namespace logconv {

// The bytes that end a line (CR, LF, CR LF) or the text of a file (Ctrl-Z).
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1A';

inline bool IsLineStop(char c) {
  return c == kCr || c == kLf || c == kCtrlZ;
}

#ifdef LOGCONV_SCAN_16
// Whether any of 16 bytes is at or below Ctrl-Z, the highest line stop; few bytes of a log are.
inline bool HoldsByteUpToCtrlZ(__m128i bytes) {
  const __m128i highestStop = _mm_set1_epi8(kCtrlZ);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, highestStop), bytes)) != 0;
}
#endif

// The first byte in [p, end) whose value is below limit (1 to 0x80), or end, eight bytes a
// step: where there are no 16-byte registers, the searches below fall back on it.
inline const char* FindByteBelow(const char* p, const char* end, unsigned char limit) {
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

// The first CR, LF or Ctrl-Z in [p, end), or end; it may look at up to 15 bytes after end,
// which must be there to be read, but never takes one of them.
inline const char* FindLineStopReadingPastEnd(const char* p, const char* end) {
#ifdef LOGCONV_SCAN_16
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i lf = _mm_set1_epi8(kLf);
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (; p < end; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Most steps hold no line stop, which one comparison tells.
    if (!HoldsByteUpToCtrlZ(bytes)) continue;
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                     _mm_cmpeq_epi8(bytes, ctrlZ));
    const int mask = _mm_movemask_epi8(stops);
    if (mask != 0) {
      const char* const stop = p + std::countr_zero(static_cast<unsigned>(mask));
      return stop < end ? stop : end;
    }
  }
  return end;
#else
  return FindFirstBelow(p, end, kCtrlZ + 1, IsLineStop);
#endif
}

// The bytes of a run of at most 16 that equal a or b: bit i stands for p[i].
inline std::uint32_t MaskOfEither(const char* p, std::size_t size, char a, char b) {
#ifdef LOGCONV_SCAN_16
  char padded[16];
  if (size < 16) {
    // Never a load past the run: the bytes after it may not be there at all.
    std::memset(padded, 0, sizeof padded);
    std::memcpy(padded, p, size);
    p = padded;
  }
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i either = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b)));
  const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(either));
  return size < 16 ? mask & ((1u << size) - 1) : mask;
#else
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i] == a || p[i] == b) mask |= 1u << i;
  }
  return mask;
#endif
}

// The same for a run of at most 64 bytes: bit i stands for p[i].
inline std::uint64_t MaskOfEither64(const char* p, std::size_t size, char a, char b) {
  char padded[64];
  if (size < 64) {
    std::memset(padded, 0, sizeof padded);
    std::memcpy(padded, p, size);
    p = padded;
  }
  std::uint64_t mask = 0;
  for (std::size_t at = 0; at < 64; at += 16) {
    mask |= static_cast<std::uint64_t>(MaskOfEither(p + at, 16, a, b)) << at;
  }
  return size < 64 ? mask & ((std::uint64_t{1} << size) - 1) : mask;
}

// The first byte in [p, end) that ends a line or the text other than as part of a CR LF pair
// lying wholly in the range: a Ctrl-Z, a lone LF, a CR without an LF after it, or a CR that
// is the last byte of the range; end when there is none.
inline const char* FindLineStopOtherThanCrLf(const char* p, const char* end) {
#ifdef LOGCONV_SCAN_16
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i lf = _mm_set1_epi8(kLf);
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  // Whether the last byte of the step before was a CR, whose LF must open this step.
  std::uint32_t crBefore = 0;
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (HoldsByteUpToCtrlZ(bytes) || crBefore != 0) {
      const auto crs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
      const auto lfs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
      const int ctrlZs = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ctrlZ));
      // Every LF right after a CR and every CR right before an LF, and no Ctrl-Z; otherwise
      // the byte walk below finds which byte it was.
      if (ctrlZs != 0 || lfs != (((crs << 1) | crBefore) & 0xFFFF)) break;
      crBefore = crs >> 15;
    }
    p += 16;
  }
  // A CR that closed the last step is judged again with the byte after it.
  if (crBefore != 0) --p;
#endif
  while (p != end) {
    const char c = *p;
    if (c == kCtrlZ || c == kLf) return p;
    if (c == kCr) {
      if (end - p < 2 || p[1] != kLf) return p;
      ++p;
    }
    ++p;
  }
  return end;
}

}  // namespace logconv
