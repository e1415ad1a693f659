// The error classes of Velmora. Each carries its message, and what() is exactly it.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace velmora {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  // The class's own name, as an error report names the kind of error.
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

// A text that is not a number. Its message quotes the text, and where the quote stands is
// kept beside it, so that whoever shows the message can set the user's text apart from the
// fixed words without reading them.
class EConvertError : public Exception {
 public:
  // "'<text>' is not a valid floating point value", quoting the text's first 255
  // characters, the whole cut to 255 characters, never inside one.
  static EConvertError NotANumber(std::string_view text);
  const char* ClassName() const noexcept override { return "EConvertError"; }

  // The part of Message() that is the user's text, as far as the cut message holds it.
  std::string_view QuotedText() const noexcept { return std::string_view(Message()).substr(quotedBegin_, quotedLength_); }
  // Where QuotedText() begins in Message(), in bytes.
  std::size_t QuotedBegin() const noexcept { return quotedBegin_; }

 private:
  EConvertError(std::string message, std::size_t quotedBegin, std::size_t quotedLength)
      : Exception(std::move(message)), quotedBegin_(quotedBegin), quotedLength_(quotedLength) {}
  std::size_t quotedBegin_;
  std::size_t quotedLength_;
};

class EMathError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EMathError"; }
};
class EInvalidOp : public EMathError {
 public:
  using EMathError::EMathError;
  const char* ClassName() const noexcept override { return "EInvalidOp"; }
};
class EZeroDivide : public EMathError {
 public:
  using EMathError::EMathError;
  const char* ClassName() const noexcept override { return "EZeroDivide"; }
};
class EOverflow : public EMathError {
 public:
  using EMathError::EMathError;
  const char* ClassName() const noexcept override { return "EOverflow"; }
};
// Never raised by a calculation: underflow is no fault, and a six-byte real too small becomes 0.
class EUnderflow : public EMathError {
 public:
  using EMathError::EMathError;
  const char* ClassName() const noexcept override { return "EUnderflow"; }
};

// The program's string table: the fixed messages, under their identifiers.
enum class StringId : unsigned {
  InvalidFloatValue = 65409,  // "'%s' is not a valid floating point value"
  InvalidOp = 65428,
  ZeroDivide = 65429,
  Overflow = 65430,
  Underflow = 65431,
};
const char* LoadString(StringId id);

}  // namespace velmora
