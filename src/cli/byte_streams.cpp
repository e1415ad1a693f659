#include "cli/byte_streams.h"

#include <cerrno>
#include <climits>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace velmora::cli {

namespace {

#ifdef _WIN32
// The Windows run-time counts in unsigned int.
constexpr std::size_t kLargestTransfer = INT_MAX;
std::ptrdiff_t ReadDescriptor(int descriptor, char* into, std::size_t capacity) {
  return _read(descriptor, into, static_cast<unsigned>(capacity < kLargestTransfer ? capacity : kLargestTransfer));
}
std::ptrdiff_t WriteDescriptor(int descriptor, const char* data, std::size_t size) {
  return _write(descriptor, data, static_cast<unsigned>(size < kLargestTransfer ? size : kLargestTransfer));
}
#else
std::ptrdiff_t ReadDescriptor(int descriptor, char* into, std::size_t capacity) {
  for (;;) {
    const ssize_t got = read(descriptor, into, capacity);
    if (got >= 0 || errno != EINTR) return got;
  }
}
std::ptrdiff_t WriteDescriptor(int descriptor, const char* data, std::size_t size) {
  for (;;) {
    const ssize_t put = write(descriptor, data, size);
    if (put >= 0 || errno != EINTR) return put;
  }
}
#endif

}  // namespace

std::ptrdiff_t FileSource::Read(char* into, std::size_t capacity) {
  const std::ptrdiff_t got = ReadDescriptor(descriptor_, into, capacity);
  if (got < 0) error_ = errno;
  return got;
}

bool FileSink::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const std::ptrdiff_t put = WriteDescriptor(descriptor_, data, size);
    if (put <= 0) {
      error_ = put < 0 ? errno : EIO;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

NamedFileSource::~NamedFileSource() {
#ifdef _WIN32
  if (descriptor_ >= 0) _close(descriptor_);
#else
  if (descriptor_ >= 0) close(descriptor_);
#endif
}

bool NamedFileSource::Open(const std::string& path) {
#ifdef _WIN32
  descriptor_ = _open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
  descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  if (descriptor_ < 0) error_ = errno;
  return descriptor_ >= 0;
}

std::string ErrorText(int error) { return std::strerror(error); }

bool IsBrokenPipe(int error) { return error == EPIPE; }

void PrepareStandardStreams() {
#ifdef _WIN32
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
#else
  // A parent may have left SIGPIPE ignored; restored, a reader that goes away ends the
  // program at once and quietly, with the status every filter has then.
  signal(SIGPIPE, SIG_DFL);
#endif
}

}  // namespace velmora::cli
