// Reads a game sound file into float samples for the clip checks: WAV parsed by hand, OGG
// through libvorbisfile. Relies on nothing from the engine, so it checks the files independently.
#include "tests/tools/DecodedClip.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace aerolune {

namespace {
// Combines up to four bytes, lowest first, so 0x44 0xAC reads as 0xAC44, which is 44100. The
// bounds check covers every header field, so a format chunk cut off by the end of the file throws.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  if (at + bytes > b.size()) throw std::runtime_error("truncated WAV header");
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

DecodedClip LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error(path + ": not a RIFF/WAVE file");
  DecodedClip clip;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // With this checked first, the sample loop below stays inside the buffer for the whole chunk.
    if (body + size > b.size()) throw std::runtime_error(path + ": chunk runs past the end");
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      if (Le(b, body, 2) != 1 || Le(b, body + 14, 2) != 16)
        throw std::runtime_error(path + ": not 16-bit PCM");
      clip.channels = static_cast<int>(Le(b, body + 2, 2));
      clip.rate = static_cast<int>(Le(b, body + 4, 4));
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!haveFormat) throw std::runtime_error(path + ": data before format");
      // An odd last byte is dropped: a size of 5 gives samples at offsets 0 and 2.
      for (size_t i = 0; i + 1 < size; i += 2) {
        const auto v = static_cast<int16_t>(Le(b, body + i, 2));
        clip.samples.push_back(static_cast<float>(v) / 32768.0f);
      }
      return clip;
    }
    // RIFF pads odd chunks to an even length, so a 5-byte chunk advances by 8 + 5 + 1 = 14 bytes.
    at = body + size + (size & 1);
  }
  throw std::runtime_error(path + ": no data chunk");
}

DecodedClip LoadOgg(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) throw std::runtime_error("cannot decode " + path);
  DecodedClip clip;
  const vorbis_info* info = ov_info(&vf, -1);
  clip.channels = info->channels;
  clip.rate = static_cast<int>(info->rate);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long got = ov_read_float(&vf, &pcm, 4096, &section);
    if (got == 0) break;
    if (got < 0) {
      // The handle has no destructor, so it must be cleared by hand before the throw.
      ov_clear(&vf);
      throw std::runtime_error(path + ": damaged Vorbis stream");
    }
    // Vorbis returns one array per channel, while the clip stores frame by frame, so the channel
    // loop is the inner one.
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < clip.channels; ++c) clip.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return clip;
}
}  // namespace

DecodedClip DecodedClip::Load(const std::string& path) {
  // The match is case-sensitive; other names go to the WAV reader, which rejects them unless they
  // hold RIFF data.
  const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
  return ogg ? LoadOgg(path) : LoadWav(path);
}

std::vector<float> DecodedClip::Mono() const {
  std::vector<float> out(Frames(), 0.0f);
  for (size_t f = 0; f < out.size(); ++f) {
    // Samples of 0.5 and -0.25 average to 0.125. Zero channels means zero frames, so the division
    // below is not reached.
    for (int c = 0; c < channels; ++c) out[f] += At(f, c);
    out[f] /= static_cast<float>(channels);
  }
  return out;
}

}  // namespace aerolune
