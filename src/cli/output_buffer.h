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
      : sink_(sink), data_(std::make_unique<char[]>(capacity)), capacity_(capacity) {}

  void Append(std::string_view text) {
    if (text.size() <= capacity_ - used_) {
      std::memcpy(data_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      AppendPastEnd(text);
    }
  }
  void Append(char c) { Append(std::string_view(&c, 1)); }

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
