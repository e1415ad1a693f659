// Input as lines of tab-separated fields, read in large blocks. Only the first bytes of
// each field are kept, so a line of any length passes through a fixed amount of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "cli/byte_streams.h"
#include "numeric/short_text.h"

namespace velmora::cli {

// A field is read as its first kShortTextLength characters; a UTF-8 character has at most
// four bytes, so this many bytes hold them whatever the text.
constexpr std::size_t kFieldBytesKept = 4 * kShortTextLength + 4;

// The fields that matter are the first three; the others are only counted.
constexpr std::size_t kFieldsKept = 3;

// One line: the bytes before its line feed, without a carriage return just before it.
struct Line {
  std::uint64_t number = 0;      // from 1
  std::uint64_t fieldCount = 0;  // tabs + 1: an empty line has one field, and it is empty
  std::string_view fields[kFieldsKept];  // the first kFieldBytesKept bytes of each field
};

class LineHandler {
 public:
  virtual ~LineHandler() = default;
  // Each line, in order. False stops the reading.
  virtual bool OnLine(const Line& line) = 0;
  // Every line read so far has been handled and the reader is about to wait for more
  // input: the moment to pass on what has been produced. False stops the reading.
  virtual bool OnInputDrained() = 0;
};

enum class ReadOutcome { EndOfInput, ReadError, Stopped };

class LineReader {
 public:
  LineReader(ByteSource& source, std::size_t blockSize);
  ReadOutcome ReadAll(LineHandler& handler);

 private:
  // The line being read, gathered from as many blocks as it spans.
  class Assembly {
   public:
    void Start();
    void Append(const char* begin, const char* end);
    bool Empty() const { return !anyByte_; }
    void Finish(Line& line);

   private:
    char kept_[kFieldsKept][kFieldBytesKept];
    std::size_t keptSize_[kFieldsKept];
    std::uint64_t fullSize_[kFieldsKept];
    std::uint64_t fieldCount_;
    bool anyByte_;
    char lastByte_;
  };

  ByteSource& source_;
  std::unique_ptr<char[]> block_;
  std::size_t blockSize_;
  Assembly assembly_;
};

}  // namespace velmora::cli
