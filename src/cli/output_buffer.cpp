/*
 * Passes gathered bytes to the sink, in pieces when a text exceeds the room left.
 */
#include "output_buffer.h"

namespace velmora::cli {

bool OutputBuffer::Flush() {
  if (!failed_ && used_ > 0) failed_ = !sink_.Write(data_.get(), used_);
  used_ = 0;
  return !failed_;
}

void OutputBuffer::AppendPastEnd(std::string_view text) {
  // With capacity 8 and 6 used, 5 bytes go in as 2, a flush, then 3.
  while (!text.empty()) {
    if (used_ == capacity_ && !Flush()) return;
    const std::size_t take = text.size() < capacity_ - used_ ? text.size() : capacity_ - used_;
    std::memcpy(data_.get() + used_, text.data(), take);
    used_ += take;
    text.remove_prefix(take);
  }
}

}  // namespace velmora::cli
