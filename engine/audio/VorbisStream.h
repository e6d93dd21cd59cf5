// A long Ogg Vorbis file decoded a few thousand samples at a time, for music that
// would take seconds to decode and megabytes to hold whole. Relies on libvorbisfile
// and SDL's audio streams for files not at the clip rate; no audio device needed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OggVorbis_File;
struct _SDL_AudioStream;

namespace engine {

class VorbisStream {
 public:
  struct Header {
    int channels = 0;    // as the file has them
    int frequency = 0;   // as the file has it
    int64_t frames = 0;  // sample frames per channel, from the file's last page
  };

  // The longest stream and the highest rate believed: a last page that claims more is damage,
  // and such numbers would overflow the conversion to the clip rate.
  static constexpr int64_t kMaxSeconds = 24 * 3600;
  static constexpr long kMaxFrequency = 768000;

  // The stream's layout and length without decoding a single packet.
  // Throws ContentError naming fileName for a file that is not Ogg Vorbis, or whose layout or
  // length is beyond the bounds above.
  static Header ReadHeader(const std::string& file, const std::string& fileName);

  // Ready to decode from the start; throws ContentError naming fileName.
  VorbisStream(const std::string& file, const std::string& fileName, bool loop);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // The clip format's channel count (1 or 2); samples come at the clip rate.
  int channels() const { return channels_; }
  // Fills `out` with up to `frames` interleaved sample frames; a looping stream
  // wraps to its first sample with no gap, so it always fills. Returns the
  // frames written: fewer only once a stream that does not loop has ended.
  int Read(int16_t* out, int frames);
  // Why the stream fell silent before its file's end ("" while it plays, or once it ended as
  // its file does): a decoding fault, or no sound decoding from it at all.
  const std::string& fault() const { return fault_; }
  const std::string& fileName() const { return fileName_; }

 private:
  // Decodes straight from the file; -1 on a decoding fault, 0 at the end.
  long Decode(char* out, int bytes);
  int ReadConverted(int16_t* out, int frames);

  std::unique_ptr<OggVorbis_File> file_;
  std::string fileName_;
  bool loop_;
  bool ended_ = false;
  bool decodedAny_ = false;  // since the start, so a loop of nothing is told from a short loop
  std::string fault_;
  int fileChannels_ = 0;
  int channels_ = 0;
  _SDL_AudioStream* convert_ = nullptr;  // only when the file is not at the clip rate
  std::vector<char> scratch_;
};

}  // namespace engine
