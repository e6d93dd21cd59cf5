// Runs a shell command and collects what it printed. Relies on popen.
#include "tests/support/Shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace aerolune::test {

ShellResult RunShell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot start: " + command};
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace aerolune::test
