#include "cli/line_reader.h"

#include <cstring>

namespace velmora::cli {

LineReader::LineReader(ByteSource& source, std::size_t blockSize)
    : source_(source), block_(std::make_unique<char[]>(blockSize)), blockSize_(blockSize) {}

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
    while (next < end) {
      const auto* feed = static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
      if (feed == nullptr) {
        assembly_.Append(next, end);
        break;
      }
      assembly_.Append(next, feed);
      ++line.number;
      assembly_.Finish(line);
      if (!handler.OnLine(line)) return ReadOutcome::Stopped;
      assembly_.Start();
      next = feed + 1;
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
