#pragma once
// Failures that become a message box with the system's own text. No error code crosses a
// window boundary; these exceptions carry the ready message (UTF-8, not yet translated).

#include <cstring>
#include <stdexcept>
#include <string>

namespace korvex {

/// "Unable to write to %s": a file could not be written; the old file is left whole.
/// The system's reason, when one is known, goes beside it (`reason`), for the message box.
class WriteError : public std::runtime_error {
 public:
  explicit WriteError(const std::string& path, int error = 0)
      : std::runtime_error("Unable to write to " + path), path_(path), error_(error) {}
  const std::string& path() const { return path_; }
  /// errno of the step that failed, 0 when the system gave none (a refusal of our own).
  int error() const { return error_; }
  /// The system's message for error(), empty when there is none.
  std::string reason() const { return error_ ? std::string(std::strerror(error_)) : std::string(); }

 private:
  std::string path_;
  int error_ = 0;
};

/// "Cannot open file %s": a file that exists could not be read whole (not a regular file, too
/// large, refused by the system); nothing of it was taken.
class ReadError : public std::runtime_error {
 public:
  explicit ReadError(const std::string& path) : std::runtime_error("Cannot open file " + path), path_(path) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// "I/O error %d", for example 103 (file not open).
class IoError : public std::runtime_error {
 public:
  explicit IoError(int code) : std::runtime_error("I/O error " + std::to_string(code)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace korvex
