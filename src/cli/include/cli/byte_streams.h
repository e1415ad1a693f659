// Where velmora-solve reads its bytes from and writes them to: the standard streams and a
// named file in the program, strings in its tests.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::cli {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads what is there, up to `capacity` bytes, waiting only when nothing is. Returns the
  // number of bytes read, 0 at the end, or -1 on an error (then Error() tells which).
  virtual std::ptrdiff_t Read(char* into, std::size_t capacity) = 0;
  virtual int Error() const = 0;
  // The system's descriptor it reads, or -1 when it reads none.
  virtual int Descriptor() const { return -1; }
  // Whether it reads what a person types.
  virtual bool IsTerminal() const { return false; }
  // Whether the next Read returns at once; false when it may wait.
  virtual bool ReadyToRead() const { return false; }
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of it; false on an error (then Error() tells which).
  virtual bool Write(const char* data, std::size_t size) = 0;
  virtual int Error() const = 0;
  // The system's descriptor it writes, or -1 when it writes none.
  virtual int Descriptor() const { return -1; }
};

// A file descriptor of the operating system (the standard streams are 0, 1 and 2).
class FileSource : public ByteSource {
 public:
  explicit FileSource(int descriptor) : descriptor_(descriptor) {}
  std::ptrdiff_t Read(char* into, std::size_t capacity) override;
  int Error() const override { return error_; }
  int Descriptor() const override { return descriptor_; }
  bool IsTerminal() const override;
  bool ReadyToRead() const override;

 protected:
  int descriptor_;
  int error_ = 0;
};

class FileSink final : public ByteSink {
 public:
  explicit FileSink(int descriptor) : descriptor_(descriptor) {}
  bool Write(const char* data, std::size_t size) override;
  int Error() const override { return error_; }
  int Descriptor() const override { return descriptor_; }

 private:
  int descriptor_;
  int error_ = 0;
};

// A file opened by name for reading, closed with the object.
class NamedFileSource final : public FileSource {
 public:
  NamedFileSource() : FileSource(-1) {}
  NamedFileSource(const NamedFileSource&) = delete;
  NamedFileSource& operator=(const NamedFileSource&) = delete;
  ~NamedFileSource() override;
  // False when it cannot be opened (then Error() tells why).
  bool Open(const std::string& path);
};

// The text of an error number, as the C library words it.
std::string ErrorText(int error);

// Whether the output descriptor writes the very regular file the input descriptor reads,
// with some of it still to be read: every line written would be read again, without end.
bool InputIsOutput(int input, int output);

// Whether a write failed because the reader of a pipe has gone.
bool IsBrokenPipe(int error);

// Binary standard streams (no newline translation where the system does it), and a broken
// pipe that ends the program as it ends any other filter.
void PrepareStandardStreams();

}  // namespace velmora::cli
