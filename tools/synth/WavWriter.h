// Writes a Signal as a 16-bit PCM WAV file at the synthesiser's rate.
// Relies on <fstream>; the header is written little-endian by hand.
#pragma once

#include <string>

#include "tools/synth/Signal.h"

namespace aerolune::synth {

// Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::string& path, const Signal& s);

}  // namespace aerolune::synth
