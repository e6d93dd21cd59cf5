// Writes a Signal as a 16-bit PCM WAV file at the synthesiser's rate.
// Relies on <fstream>; the header is written little-endian by hand.
#include "tools/synth/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "tools/synth/Constants.h"

namespace aerolune::synth {

namespace {
void Put(std::ofstream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

void WriteWav(const std::string& path, const Signal& s) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  const uint32_t channels = static_cast<uint32_t>(s.Channels());
  const uint32_t dataBytes = static_cast<uint32_t>(s.Samples().size() * 2);
  out.write("RIFF", 4);
  Put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, channels, 2);
  Put(out, kSampleRate, 4);
  Put(out, kSampleRate * channels * 2, 4);
  Put(out, channels * 2, 2);
  Put(out, 16, 2);
  out.write("data", 4);
  Put(out, dataBytes, 4);
  for (float v : s.Samples()) {
    const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    Put(out, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace aerolune::synth
