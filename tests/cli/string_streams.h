// Byte streams over strings, for running velmora-solve's parts in the test's own process.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "cli/byte_streams.h"

namespace velmora::cli::testing {

// Hands out its text in pieces of at most `piece` bytes, as a pipe might; then, if asked,
// fails with `error` instead of ending.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string text, std::size_t piece = std::string::npos, int errorAtEnd = 0)
      : text_(std::move(text)), piece_(piece), errorAtEnd_(errorAtEnd) {}
  std::ptrdiff_t Read(char* into, std::size_t capacity) override {
    if (position_ == text_.size() && errorAtEnd_ != 0) return -1;
    const std::size_t take = std::min({capacity, piece_, text_.size() - position_});
    std::memcpy(into, text_.data() + position_, take);
    position_ += take;
    return static_cast<std::ptrdiff_t>(take);
  }
  int Error() const override { return errorAtEnd_; }
  bool IsTerminal() const override { return terminal; }
  bool ReadyToRead() const override { return ready; }
  std::size_t Position() const { return position_; }
  bool terminal = false;
  bool ready = false;  // whether a read returns at once, as from a file

 private:
  std::string text_;
  std::size_t piece_;
  int errorAtEnd_;
  std::size_t position_ = 0;
};

// Keeps what is written; with a limit, fails with `error` once more would be written.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::size_t limit = std::string::npos, int error = 0) : limit_(limit), error_(error) {}
  bool Write(const char* data, std::size_t size) override {
    if (size > limit_ - std::min(limit_, text.size())) return false;
    text.append(data, size);
    ++writes;
    return true;
  }
  int Error() const override { return error_; }
  std::string text;
  int writes = 0;

 private:
  std::size_t limit_;
  int error_;
};

}  // namespace velmora::cli::testing
