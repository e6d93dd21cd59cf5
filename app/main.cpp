// Entry point of the aerolune executable: parse the command line, run the game.
// Relies on CommandLine and Application.
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's address carried the options: what is wrong shows on the page itself.
// clang-format off
EM_JS(void, aerolune_page_fail, (const char* message), {
  Module.aeroluneFail(UTF8ToString(message));
});
// clang-format on
#endif

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  const aerolune::ParseResult parsed = aerolune::ParseCommandLine(argc, argv);
  if (!parsed.options) {
#ifdef __EMSCRIPTEN__
    aerolune_page_fail(parsed.message.c_str());
#endif
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  if (parsed.options->version) {
    std::printf("aerolune %s\n", AEROLUNE_VERSION);
    return 0;
  }
  // In the browser a start that fails has shown its own error line on the page.
  return aerolune::RunApplication(*parsed.options);
}
