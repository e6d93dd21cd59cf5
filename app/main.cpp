// Entry point of the aerolune executable: parse the command line, run the game.
// Relies on CommandLine and Application.
#include <cstdio>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  const aerolune::ParseResult parsed = aerolune::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  if (parsed.options->version) {
    std::printf("aerolune %s\n", AEROLUNE_VERSION);
    return 0;
  }
  return aerolune::RunApplication(*parsed.options);
}
