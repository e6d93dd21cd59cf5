// Runs a shell command and collects what it printed, for the tests that drive the built
// executable and the scripts end to end. Relies on popen.
#pragma once

#include <string>

namespace aerolune::test {

struct ShellResult {
  int status;  // the exit status, or -1 when the command did not exit normally
  std::string output;
};

ShellResult RunShell(const std::string& command);

}  // namespace aerolune::test
