// Where the game finds its content and keeps the player's data.
// Relies on the environment, /proc/self/exe and the AEROLUNE_SOURCE_CONTENT build definition.
#pragma once

#include <string>

namespace engine {

// First match wins: $AEROLUNE_CONTENT (non-empty); a root given to SetContentRoot;
// <executable dir>/../share/aerolune/content when that exists (an installed game); else the
// source tree's content/ folder baked in at build time.
std::string ContentRoot();
// Remembers an explicit root (e.g. from the command line); "" forgets it. The remembered path
// is process-wide state, documented here as the one place that holds it.
void SetContentRoot(const std::string& root);

// $XDG_DATA_HOME/aerolune when that is an absolute path, else $HOME/.local/share/aerolune
// (home from the password database when HOME is unset). The folder is not created here.
std::string DefaultDataDir();

}  // namespace engine
