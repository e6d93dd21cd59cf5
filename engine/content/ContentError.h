// Errors in content files: every message names the file and the field path,
// such as "content/Prefabs/Game/Ring.json: components[2].centerPoints: expected integer".
// Relies only on the standard library.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& path, const std::string& message)
      : std::runtime_error(file + ": " + (path.empty() ? "" : path + ": ") + message),
        file_(file),
        path_(path),
        message_(message) {}
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_, path_, message_;
};

// Thrown while reading one value; the reader above it prefixes where the value sits.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string path, const std::string& message)
      : std::runtime_error(message), path(std::move(path)), message(message) {}
  // Adds an outer step: ".name" for a member, "[3]" for an element.
  static FieldError Within(const FieldError& inner, const std::string& step) {
    std::string p = inner.path;
    if (!p.empty() && p.front() != '[') p = "." + p;
    std::string s = step;
    if (!s.empty() && s.front() == '.') s.erase(0, 1);
    return FieldError(s + p, inner.message);
  }
  std::string path;
  std::string message;
};

}  // namespace engine
