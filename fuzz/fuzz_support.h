// What the fuzz targets share: a caller's processor floating-point state to run under,
// an independent UTF-8 reading of the input, and the message a rejected text must carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/numeric.h"
#include "support/caller_float_state.h"

namespace velmora::fuzz {

// A broken promise ends the run: libFuzzer keeps the input as a crash artifact.
#define FUZZ_CHECK(condition, ...)                                                      \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "%s:%d: check failed: %s\n  ", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                                \
      std::fprintf(stderr, "\n");                                                       \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)

// The processor's floating-point state as a caller could leave it: the x87 control word
// and exception flags, and SSE's MXCSR. Velmora's arithmetic uses none of it, so every
// outcome must be the same under each, and the state must come back untouched. Elsewhere
// than on x86 there is no such state to vary.
struct FloatState {
  std::uint16_t Control = 0;
  std::uint16_t Flags = 0;
  std::uint32_t Mxcsr = 0;
  friend bool operator==(const FloatState&, const FloatState&) = default;
};

#ifdef VELMORA_TEST_CALLER_FLOAT_STATE
constexpr std::uint16_t kFlagMask = testing::kX87FlagMask;

// Read with the no-wait instructions only, so a pending unmasked exception is not raised.
inline FloatState ReadFloatState() { return {testing::X87Control(), testing::X87Flags(), testing::Mxcsr()}; }

// SSE keeps every exception masked: the fuzzer's own arithmetic runs there.
inline void LoadFloatState(std::uint16_t control, std::uint16_t flags, std::uint32_t mxcsr) {
  testing::LoadCallerState(control, flags, (mxcsr & ~0x3Fu) | 0x1F80u);
}
#else
inline FloatState ReadFloatState() { return {}; }
inline void LoadFloatState(std::uint16_t, std::uint16_t, std::uint32_t) {}
constexpr std::uint16_t kFlagMask = 0x003F;
#endif

inline void ResetFloatState() { LoadFloatState(0x037F, 0, 0x1F80); }

// Settings a caller might run with: the process's default, other precisions and
// roundings, some exceptions unmasked, the projective-infinity bit; beside each an MXCSR
// rounding mode and flush-to-zero setting.
struct CallerSettings {
  std::uint16_t Control;
  std::uint32_t Mxcsr;
};
inline constexpr CallerSettings kCallerSettings[] = {
    {0x037F, 0x1F80},  // the state a process starts with
    {0x133F, 0x1F80},  // 64-bit precision, projective infinity bit
    {0x007F, 0x9FC0},  // 24-bit precision; SSE flushes to zero
    {0x027F, 0x1F80},  // 53-bit precision
    {0x077F, 0x3F80},  // round down
    {0x0B7F, 0x5F80},  // round up
    {0x0F7F, 0x7F80},  // round toward zero
    {0x0372, 0x1F80},  // invalid operation, division by zero and overflow unmasked
    {0x0360, 0x1F80},  // every exception unmasked
    {0x1C7F, 0x7FC0},  // projective infinity bit, round toward zero, 24-bit precision
};

// A deterministic choice from the input, so a kept artifact replays the same way.
inline std::uint32_t HashInput(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// Decimal marks a user's locale can give: the point, the comma, and one outside ASCII
// (U+066B, the Arabic decimal separator) so the multi-byte path is taken.
inline char32_t PickDecimalMark(std::uint32_t hash) {
  switch (hash & 3) {
    case 2: return U',';
    case 3: return U'\u066B';
    default: return U'.';
  }
}

// One code point per well-formed UTF-8 sequence (Unicode's table of well-formed byte
// sequences), and U+FFFD for each byte that does not begin one.
inline std::vector<char32_t> DecodeEachByte(std::string_view text, bool* sawIllFormed = nullptr,
                                           std::vector<std::size_t>* lengths = nullptr) {
  std::vector<char32_t> out;
  if (sawIllFormed != nullptr) *sawIllFormed = false;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) -> unsigned {
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0x100u;
  };
  const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  while (i < text.size()) {
    const unsigned b0 = at(i), b1 = at(i + 1), b2 = at(i + 2), b3 = at(i + 3);
    std::size_t length = 0;
    if (b0 <= 0x7F) {
      length = 1;
    } else if (in(b0, 0xC2, 0xDF) && in(b1, 0x80, 0xBF)) {
      length = 2;
    } else if ((b0 == 0xE0 && in(b1, 0xA0, 0xBF)) || (in(b0, 0xE1, 0xEC) && in(b1, 0x80, 0xBF)) ||
               (b0 == 0xED && in(b1, 0x80, 0x9F)) || (in(b0, 0xEE, 0xEF) && in(b1, 0x80, 0xBF))) {
      if (in(b2, 0x80, 0xBF)) length = 3;
    } else if ((b0 == 0xF0 && in(b1, 0x90, 0xBF)) || (in(b0, 0xF1, 0xF3) && in(b1, 0x80, 0xBF)) ||
               (b0 == 0xF4 && in(b1, 0x80, 0x8F))) {
      if (in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF)) length = 4;
    }
    if (length == 0) {
      if (sawIllFormed != nullptr) *sawIllFormed = true;
      out.push_back(0xFFFD);
      if (lengths != nullptr) lengths->push_back(1);
      ++i;
      continue;
    }
    char32_t c = length == 1 ? b0 : length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (at(i + k) & 0x3F);
    out.push_back(c);
    if (lengths != nullptr) lengths->push_back(length);
    i += length;
  }
  return out;
}

inline bool IsWellFormedUtf8(std::string_view text) {
  bool illFormed;
  DecodeEachByte(text, &illFormed);
  return !illFormed;
}

// The first `count` characters of text, as the bytes they came in.
inline std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::vector<std::size_t> lengths;
  DecodeEachByte(text, nullptr, &lengths);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count && i < lengths.size(); ++i) bytes += lengths[i];
  return text.substr(0, bytes);
}

inline std::string EncodeUtf8(const std::vector<char32_t>& chars) {
  std::string out;
  for (char32_t c : chars) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// "'" + the text's first 255 characters + "' is not a valid floating point value", cut to
// 255 characters; bytes outside well-formed UTF-8 show as U+FFFD.
inline std::string ExpectedConvertMessage(std::string_view text) {
  std::vector<char32_t> chars = DecodeEachByte(text);
  if (chars.size() > 255) chars.resize(255);
  std::vector<char32_t> message{U'\''};
  message.insert(message.end(), chars.begin(), chars.end());
  for (char c : std::string_view("' is not a valid floating point value")) message.push_back(static_cast<char32_t>(c));
  if (message.size() > 255) message.resize(255);
  return EncodeUtf8(message);
}

// A message of at most 255 characters of well-formed UTF-8.
inline void CheckMessageShape(const std::string& message) {
  FUZZ_CHECK(IsWellFormedUtf8(message), "message is not well-formed UTF-8 (%zu bytes)", message.size());
  const std::size_t characters = DecodeEachByte(message).size();
  FUZZ_CHECK(characters <= 255, "message has %zu characters", characters);
}

inline std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char b : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", b);
    out += buffer;
  }
  return out;
}

inline bool SameBits(Extended a, Extended b) { return a.Significand == b.Significand && a.SignExponent == b.SignExponent; }

inline std::string ExtendedHex(Extended v) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X%016llX", static_cast<unsigned>(v.SignExponent),
                static_cast<unsigned long long>(v.Significand));
  return text;
}

}  // namespace velmora::fuzz
