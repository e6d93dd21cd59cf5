// The executable's command line: flags into Options, usage on error.
// Relies on CLI11.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace aerolune {

struct Screenshot {
  int frame = 0;
  std::string path;
};

struct Options {
  bool headless = false;
  std::optional<int> frames;
  std::optional<float> dt;
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::vector<std::pair<std::string, std::string>> settings;
  std::string inputFile;
  std::vector<Screenshot> screenshots;
  std::string summaryPath;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowSet = false;  // --window was given
  bool version = false;
  bool autopilot = false;
  std::string recordFile;
};

struct ParseResult {
  std::optional<Options> options;  // empty when the program should exit
  int exitCode = 0;                // 0 for --help, 2 for a usage error
  std::string message;             // usage or error text for the terminal
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace aerolune
