#include "line_reader.h"

#include <bit>
#include <cstring>

namespace velmora::cli {

namespace {

// The first tab or line feed from `p` on, or `end`. Eight bytes at a time: a field is a
// few bytes long, too short for the C library's searches to pay for their start.
const char* FindTabOrFeed(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t tabs = word ^ (kOnes * '\t');
    const std::uint64_t feeds = word ^ (kOnes * '\n');
    // The high bit of each byte that was zero, that is a tab or a line feed; the lowest
    // one marked is always a true one.
    const std::uint64_t found = (((tabs - kOnes) & ~tabs) | ((feeds - kOnes) & ~feeds)) & kHighBits;
    if (found != 0) {
      if constexpr (std::endian::native == std::endian::little) return p + (std::countr_zero(found) >> 3);
      for (;; ++p) {
        if (*p == '\t' || *p == '\n') return p;
      }
    }
    p += 8;
  }
  while (p < end && *p != '\t' && *p != '\n') ++p;
  return p;
}

}  // namespace

LineReader::LineReader(ByteSource& source, std::size_t blockSize)
    : source_(source), block_(std::make_unique_for_overwrite<char[]>(blockSize)), blockSize_(blockSize) {}

ReadOutcome LineReader::ReadAll(LineHandler& handler) {
  Line line;
  assembly_.Start();
  for (;;) {
    if (!handler.OnInputDrained()) return ReadOutcome::Stopped;
    const std::ptrdiff_t got = source_.Read(block_.get(), blockSize_);
    if (got < 0) return ReadOutcome::ReadError;
    if (got == 0) {
      // A last line without its line feed is a line all the same.
      if (!assembly_.Empty()) {
        ++line.number;
        assembly_.Finish(line);
        if (!handler.OnLine(line)) return ReadOutcome::Stopped;
      }
      return ReadOutcome::EndOfInput;
    }
    const char* next = block_.get();
    const char* const end = next + got;
    // The rest of a line that began in an earlier block.
    if (!assembly_.Empty()) {
      const auto* feed = static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
      if (feed == nullptr) {
        assembly_.Append(next, end);
        continue;
      }
      assembly_.Append(next, feed);
      ++line.number;
      assembly_.Finish(line);
      if (!handler.OnLine(line)) return ReadOutcome::Stopped;
      assembly_.Start();
      next = feed + 1;
    }
    // Lines wholly inside the block are taken where they lie, in one pass over their bytes.
    while (next < end) {
      const char* tabs[kFieldsKept];
      std::uint64_t tabCount = 0;
      const char* p = next;
      while ((p = FindTabOrFeed(p, end)) != end && *p == '\t') {
        if (tabCount < kFieldsKept) tabs[tabCount] = p;
        ++tabCount;
        ++p;
      }
      if (p == end) {
        assembly_.Append(next, end);
        break;
      }
      const char* lineEnd = p > next && p[-1] == '\r' ? p - 1 : p;
      ++line.number;
      line.fieldCount = tabCount + 1;
      const char* fieldStart = next;
      for (std::size_t i = 0; i < kFieldsKept; ++i) {
        if (i > tabCount) {
          line.fields[i] = {};
          continue;
        }
        const char* const fieldEnd = i < tabCount ? tabs[i] : lineEnd;
        const auto size = static_cast<std::size_t>(fieldEnd - fieldStart);
        line.fields[i] = std::string_view(fieldStart, size < kFieldBytesKept ? size : kFieldBytesKept);
        fieldStart = fieldEnd + 1;
      }
      if (!handler.OnLine(line)) return ReadOutcome::Stopped;
      next = p + 1;
    }
  }
}

void LineReader::Assembly::Start() {
  for (std::size_t i = 0; i < kFieldsKept; ++i) keptSize_[i] = fullSize_[i] = 0;
  fieldCount_ = 1;
  anyByte_ = false;
  lastByte_ = 0;
}

void LineReader::Assembly::Append(const char* begin, const char* end) {
  if (begin == end) return;
  anyByte_ = true;
  lastByte_ = end[-1];
  while (begin < end) {
    const auto* tab = static_cast<const char*>(std::memchr(begin, '\t', static_cast<std::size_t>(end - begin)));
    const char* const fieldEnd = tab != nullptr ? tab : end;
    if (fieldCount_ <= kFieldsKept) {
      const std::size_t field = fieldCount_ - 1;
      const auto size = static_cast<std::size_t>(fieldEnd - begin);
      const std::size_t room = kFieldBytesKept - keptSize_[field];
      const std::size_t take = size < room ? size : room;
      std::memcpy(kept_[field] + keptSize_[field], begin, take);
      keptSize_[field] += take;
      fullSize_[field] += size;
    }
    if (tab == nullptr) break;
    ++fieldCount_;
    begin = tab + 1;
  }
}

void LineReader::Assembly::Finish(Line& line) {
  // The carriage return of a CRLF line end belongs to no field. It is the last byte of the
  // last field, and it was kept only if the whole field was.
  if (anyByte_ && lastByte_ == '\r' && fieldCount_ <= kFieldsKept) {
    const std::size_t field = fieldCount_ - 1;
    if (fullSize_[field] <= kFieldBytesKept) --keptSize_[field];
  }
  line.fieldCount = fieldCount_;
  for (std::size_t i = 0; i < kFieldsKept; ++i) line.fields[i] = std::string_view(kept_[i], keptSize_[i]);
}

}  // namespace velmora::cli
