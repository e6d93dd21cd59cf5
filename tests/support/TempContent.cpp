// A throw-away content root for tests.
// Relies on Resources and std::filesystem.
#include "tests/support/TempContent.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/platform/Paths.h"

namespace aerolune::test {

namespace fs = std::filesystem;

// Points Resources at a fresh temporary folder for as long as the object lives. Write adds files
// below that folder and creates the parent folders they need. The destructor switches the root
// back before it deletes the folder, and it goes to ContentRoot() rather than to whatever root was
// set before, so two of these objects should not overlap.
TempContent::TempContent() {
  std::string tmpl = (fs::temp_directory_path() / "aerolune-content-XXXXXX").string();
  root_ = mkdtemp(tmpl.data());
  engine::Resources::SetRoot(root_);
}

TempContent::~TempContent() {
  engine::Resources::SetRoot(engine::ContentRoot());
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void TempContent::Write(const std::string& relativePath, const std::string& text) const {
  const fs::path file = fs::path(root_) / relativePath;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace aerolune::test
