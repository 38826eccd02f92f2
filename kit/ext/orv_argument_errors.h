#pragma once
// Argument errors that name the offending parameter. what() is the message alone;
// ParamName() is the parameter's name:
//
//   try { OrvStringExt::IndexOfNth("a,b,c", ',', 6, 1); }
//   catch (const OrvArgumentOutOfRangeError& e) { e.ParamName(); /* "startIndex" */ }
//
// A null argument is an OrvArgumentNullError (a std::invalid_argument); a value out of its
// range an OrvArgumentOutOfRangeError (a std::out_of_range).

#include <stdexcept>
#include <string>

class OrvArgumentNullError : public std::invalid_argument {
 public:
  explicit OrvArgumentNullError(std::string paramName, const std::string& message = "Value cannot be null.")
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

class OrvArgumentOutOfRangeError : public std::out_of_range {
 public:
  OrvArgumentOutOfRangeError(std::string paramName, const std::string& message)
      : std::out_of_range(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};
