// The error classes of Velmora. Each carries only its message, and what() is exactly it.
#pragma once

#include <exception>
#include <string>

namespace velmora {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EMathError : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidOp : public EMathError {
 public:
  using EMathError::EMathError;
};
class EZeroDivide : public EMathError {
 public:
  using EMathError::EMathError;
};
class EOverflow : public EMathError {
 public:
  using EMathError::EMathError;
};
class EUnderflow : public EMathError {
 public:
  using EMathError::EMathError;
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
