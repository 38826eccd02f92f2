#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

// An ad that could not be loaded. Shows report it in their result rather than throwing it.
class OrvAdLoadException : public std::runtime_error {
 public:
  OrvAdLoadException() : std::runtime_error("The ad could not be loaded.") {}
  explicit OrvAdLoadException(const std::string& message) : std::runtime_error(message) {}
  OrvAdLoadException(const std::string& message, std::exception_ptr innerException)
      : std::runtime_error(message), inner_(std::move(innerException)) {}

  // The failure behind this one, or null.
  const std::exception_ptr& InnerException() const { return inner_; }

 private:
  std::exception_ptr inner_;
};
