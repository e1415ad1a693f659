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

void FieldSplitter::Start() {
  for (std::size_t i = 0; i < kFieldsKept; ++i) {
    data_[i] = kept_[i];
    size_[i] = 0;
    gathered_[i] = false;
  }
  lastFieldSize_ = 0;
  fieldCount_ = 1;
  anyByte_ = false;
  lastByte_ = 0;
}

void FieldSplitter::AddToField(const char* begin, const char* end) {
  const auto size = static_cast<std::size_t>(end - begin);
  lastFieldSize_ += size;
  if (fieldCount_ > kFieldsKept || size == 0) return;
  const std::size_t field = fieldCount_ - 1;
  const std::size_t room = kFieldBytesKept - size_[field];
  const std::size_t take = size < room ? size : room;
  if (!gathered_[field]) {
    data_[field] = begin;  // seen where it lies: a field comes in one piece until Keep
  } else {
    std::memcpy(kept_[field] + size_[field], begin, take);
  }
  size_[field] += take;
}

const char* FieldSplitter::Take(const char* begin, const char* end) {
  const char* p = begin;
  for (;;) {
    const char* const stop = FindTabOrFeed(p, end);
    AddToField(p, stop);
    if (stop == end || *stop == '\n') {
      if (stop != begin) {
        anyByte_ = true;
        lastByte_ = stop[-1];
      }
      return stop;
    }
    ++fieldCount_;
    lastFieldSize_ = 0;
    p = stop + 1;
  }
}

void FieldSplitter::Keep() {
  for (std::size_t i = 0; i < kFieldsKept; ++i) {
    if (!gathered_[i] && size_[i] > 0) std::memmove(kept_[i], data_[i], size_[i]);
    data_[i] = kept_[i];
    gathered_[i] = true;
  }
}

void FieldSplitter::Finish(Line& line) {
  // The carriage return of a CRLF line end belongs to no field. It is the last byte of the
  // last field, and it was kept only if the whole field was.
  if (anyByte_ && lastByte_ == '\r' && fieldCount_ <= kFieldsKept && lastFieldSize_ <= kFieldBytesKept) {
    --size_[fieldCount_ - 1];
  }
  line.fieldCount = fieldCount_;
  for (std::size_t i = 0; i < kFieldsKept; ++i) line.fields[i] = std::string_view(data_[i], size_[i]);
}

bool SplitLines(FieldSplitter& splitter, const char* begin, const char* end, Line& line, LineHandler& handler) {
  for (;;) {
    const char* const feed = splitter.Take(begin, end);
    if (feed == end) {
      splitter.Keep();  // the line goes on in the next piece
      return true;
    }
    ++line.number;
    splitter.Finish(line);
    if (!handler.OnLine(line)) return false;
    splitter.Start();
    begin = feed + 1;
  }
}

LineReader::LineReader(ByteSource& source, std::size_t blockSize)
    : source_(source), block_(std::make_unique_for_overwrite<char[]>(blockSize)), blockSize_(blockSize) {}

ReadOutcome LineReader::ReadAll(LineHandler& handler) {
  Line line;
  splitter_.Start();
  for (;;) {
    if (!handler.OnInputDrained()) return ReadOutcome::Stopped;
    const std::ptrdiff_t got = source_.Read(block_.get(), blockSize_);
    if (got < 0) return ReadOutcome::ReadError;
    if (got == 0) {
      // A last line without its line feed is a line all the same.
      if (!splitter_.Empty()) {
        ++line.number;
        splitter_.Finish(line);
        if (!handler.OnLine(line)) return ReadOutcome::Stopped;
      }
      return ReadOutcome::EndOfInput;
    }
    if (!SplitLines(splitter_, block_.get(), block_.get() + got, line, handler)) return ReadOutcome::Stopped;
  }
}

}  // namespace velmora::cli
