// A throw-away content root for tests that need files of their own; the real
// content root comes back when it goes out of scope. Relies on Resources.
#pragma once

#include <string>

namespace aerolune::test {

class TempContent {
 public:
  TempContent();
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // Writes content/<relativePath> under the temporary root.
  void Write(const std::string& relativePath, const std::string& text) const;
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace aerolune::test
