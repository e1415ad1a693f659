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

// The most bytes one UTF-8 character takes.
constexpr std::size_t kMostCharacterBytes = 4;

// A field is read as its first kShortTextLength characters: this many bytes hold them
// whatever the text, with one character to spare.
constexpr std::size_t kFieldBytesKept = kMostCharacterBytes * (kShortTextLength + 1);

// The fields that matter are the first three; the others are only counted.
constexpr std::size_t kFieldsKept = 3;

// One line: the bytes before its line feed, without a carriage return just before it.
struct Line {
  std::uint64_t number = 0;      // from 1
  std::uint64_t fieldCount = 0;  // tabs + 1: an empty line has one field, and it is empty
  std::string_view fields[kFieldsKept];  // the first kFieldBytesKept bytes of each field
};

// Splits one line into its fields, from as many pieces as it comes in. A field that lies
// whole in one piece is seen where it lies; one that spans pieces, or whose piece is about
// to be overwritten (Keep), is gathered in the splitter's own room.
class FieldSplitter {
 public:
  FieldSplitter() { Start(); }
  // A new line.
  void Start();
  // Takes the line's bytes from `begin` up to its line feed or to `end`, whichever comes
  // first, and returns where it stopped: at the line feed, or at `end`. After a piece that
  // stopped at `end`, Keep comes before the next piece.
  const char* Take(const char* begin, const char* end);
  // The pieces taken so far are about to be overwritten.
  void Keep();
  // Whether the line has no byte yet.
  bool Empty() const { return !anyByte_; }
  // The line's fields, valid until the next Start or Take.
  void Finish(Line& line);

 private:
  void AddToField(const char* begin, const char* end);

  char kept_[kFieldsKept][kFieldBytesKept];
  const char* data_[kFieldsKept];
  std::size_t size_[kFieldsKept];
  bool gathered_[kFieldsKept];
  std::uint64_t lastFieldSize_;  // the whole of the field being read, kept or not
  std::uint64_t fieldCount_;
  bool anyByte_;
  char lastByte_;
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

// Hands each line that ends in [begin, end) to the handler, numbering on from line.number;
// the first continues the line the splitter holds, and the bytes after the last line feed
// stay in the splitter. False when the handler stopped the reading.
bool SplitLines(FieldSplitter& splitter, const char* begin, const char* end, Line& line, LineHandler& handler);

enum class ReadOutcome { EndOfInput, ReadError, Stopped };

class LineReader {
 public:
  LineReader(ByteSource& source, std::size_t blockSize);
  ReadOutcome ReadAll(LineHandler& handler);

 private:
  ByteSource& source_;
  std::unique_ptr<char[]> block_;
  std::size_t blockSize_;
  FieldSplitter splitter_;
};

}  // namespace velmora::cli
