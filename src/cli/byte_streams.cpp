#include "cli/byte_streams.h"

#include <cerrno>
#include <climits>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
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
// Straight to the system, whose reasons are kept: the run-time's _write reports a pipe
// whose reader has gone as EINVAL, or as nothing at all.
std::ptrdiff_t WriteDescriptor(int descriptor, const char* data, std::size_t size) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  DWORD put = 0;
  if (handle != INVALID_HANDLE_VALUE &&
      WriteFile(handle, data, static_cast<DWORD>(size < kLargestTransfer ? size : kLargestTransfer), &put, nullptr)) {
    return static_cast<std::ptrdiff_t>(put);
  }
  switch (handle == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : GetLastError()) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      errno = EPIPE;
      break;
    case ERROR_INVALID_HANDLE:
      errno = EBADF;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
  }
  return -1;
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
  // The path is UTF-8, as the arguments are; the system takes every name in UTF-16.
  const int size = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(size > 0 ? static_cast<std::size_t>(size) : 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), size);
  descriptor_ = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
#else
  descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  if (descriptor_ < 0) error_ = errno;
  return descriptor_ >= 0;
}

#ifdef _WIN32
bool FileSource::IsTerminal() const { return descriptor_ >= 0 && _isatty(descriptor_) != 0; }

bool InputIsOutput(int input, int output) {
  const auto in = reinterpret_cast<HANDLE>(_get_osfhandle(input));
  const auto out = reinterpret_cast<HANDLE>(_get_osfhandle(output));
  BY_HANDLE_FILE_INFORMATION inInfo, outInfo;
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE || GetFileType(out) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(in, &inInfo) || !GetFileInformationByHandle(out, &outInfo)) {
    return false;
  }
  if (inInfo.dwVolumeSerialNumber != outInfo.dwVolumeSerialNumber || inInfo.nFileIndexHigh != outInfo.nFileIndexHigh ||
      inInfo.nFileIndexLow != outInfo.nFileIndexLow) {
    return false;
  }
  return _lseeki64(input, 0, SEEK_CUR) < _filelengthi64(input);
}

// A file on disk never keeps a reader waiting; a pipe does when it holds nothing.
bool FileSource::ReadyToRead() const {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
  if (handle == INVALID_HANDLE_VALUE) return true;  // the read fails at once
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_DISK) return true;
  DWORD waiting = 0;
  return type == FILE_TYPE_PIPE && PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
}
#else
bool FileSource::IsTerminal() const { return descriptor_ >= 0 && isatty(descriptor_) == 1; }

// A regular file never keeps a reader waiting; a pipe, a socket or a terminal does when it
// holds nothing.
bool FileSource::ReadyToRead() const {
  struct stat status {};
  if (fstat(descriptor_, &status) != 0 || S_ISREG(status.st_mode)) return true;
  pollfd ready{descriptor_, POLLIN, 0};
  return poll(&ready, 1, 0) == 1;
}

bool InputIsOutput(int input, int output) {
  struct stat in {}, out {};
  if (input < 0 || output < 0 || fstat(input, &in) != 0 || fstat(output, &out) != 0) return false;
  if (!S_ISREG(out.st_mode) || in.st_dev != out.st_dev || in.st_ino != out.st_ino) return false;
  return lseek(input, 0, SEEK_CUR) < in.st_size;
}
#endif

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
