// Decoding of Ogg Vorbis files into the clip format.
// Relies on libvorbisfile for the stream and SDL's byte order for 16-bit output.
#include "engine/audio/OggDecoder.h"

#include <SDL_audio.h>
#include <SDL_endian.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <vector>

#include "engine/audio/VorbisError.h"
#include "engine/content/ContentError.h"

namespace engine {

namespace {
struct VorbisFile {
  OggVorbis_File file{};
  bool open = false;
  // Closes the file on each way out of the decoder, thrown errors included. ov_clear runs only if
  // ov_fopen has succeeded, which is what open records.
  ~VorbisFile() {
    if (open) ov_clear(&file);
  }
};
}  // namespace

Pcm DecodeOgg(const std::string& file, const std::string& fileName) {
  VorbisFile vf;
  if (int rc = ov_fopen(file.c_str(), &vf.file); rc != 0)
    throw ContentError(fileName, "", std::string("cannot decode OGG: ") + VorbisError(rc));
  vf.open = true;
  const vorbis_info* info = ov_info(&vf.file, -1);
  if (!info) throw ContentError(fileName, "", "cannot decode OGG: no stream information");
  const int channels = info->channels;
  const int frequency = static_cast<int>(info->rate);

  std::vector<uint8_t> bytes;
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  char chunk[16384];
  int section = 0;
  for (;;) {
    // Asks for signed 16-bit samples (word size 2, signed 1) in the machine's byte order, which is
    // what AUDIO_S16SYS below expects. A read may return less than a full chunk, so got alone says
    // how much to keep.
    const long got = ov_read(&vf.file, chunk, sizeof chunk, bigEndian, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data; the rest still plays
    if (got < 0)
      throw ContentError(fileName, "",
                         std::string("cannot decode OGG: ") + VorbisError(static_cast<int>(got)));
    // section is the logical stream the samples came from. Chained streams are joined only when
    // channels and rate match the first, since the conversion below takes one format for the whole
    // buffer.
    const vorbis_info* now = ov_info(&vf.file, section);
    if (now && (now->channels != channels || now->rate != info->rate))
      throw ContentError(fileName, "", "cannot decode OGG: chained streams change format");
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return ConvertToClipFormat(AUDIO_S16SYS, channels, frequency, bytes.data(), bytes.size(),
                             fileName);
}

}  // namespace engine
