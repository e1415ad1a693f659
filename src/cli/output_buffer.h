// Output gathered in one block of memory and written in large pieces.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "cli/byte_streams.h"

namespace velmora::cli {

class OutputBuffer {
 public:
  OutputBuffer(ByteSink& sink, std::size_t capacity)
      : sink_(sink), data_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

  void Append(std::string_view text) {
    if (text.size() <= capacity_ - used_) {
      std::memcpy(data_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      AppendPastEnd(text);
    }
  }
  void Append(char c) { Append(std::string_view(&c, 1)); }
  // first, between, second, end: the one line of every solved equation, in one step.
  void AppendPair(std::string_view first, char between, std::string_view second, char end) {
    const std::size_t size = first.size() + second.size() + 2;
    if (size > capacity_ - used_) {
      Append(first), Append(between), Append(second), Append(end);
      return;
    }
    char* to = data_.get() + used_;
    std::memcpy(to, first.data(), first.size());
    to[first.size()] = between;
    std::memcpy(to + first.size() + 1, second.data(), second.size());
    to[size - 1] = end;
    used_ += size;
  }

  // Writes what is gathered. Once the sink has failed nothing more is written, and this
  // and Failed() say so.
  bool Flush();
  bool Failed() const { return failed_; }
  int Error() const { return sink_.Error(); }

 private:
  void AppendPastEnd(std::string_view text);

  ByteSink& sink_;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace velmora::cli
