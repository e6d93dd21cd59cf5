// Chunked Ogg Vorbis decoding with a gapless loop.
// Relies on libvorbisfile, and on SDL_AudioStream where the file is not in the clip format.
#include "engine/audio/VorbisStream.h"

#include <SDL_audio.h>
#include <SDL_endian.h>
#include <SDL_error.h>
#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisError.h"
#include "engine/content/ContentError.h"

namespace engine {

namespace {
// Decodes an Ogg Vorbis file piece by piece into 16-bit samples, mono or stereo, at the clip rate.
// ReadHeader opens a file just long enough to check its layout and length, while the constructor
// opens one that stays open until the destructor. Read pulls from Decode, directly when the file
// already fits the clip format and otherwise through an SDL audio stream that converts it. Decode
// alone handles the end: it rewinds a loop, or sets ended_ and, on trouble, fault_.
constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
constexpr int kChunkBytes = 8192;

// Once this returns, the caller must ov_clear vf; a failed open throws and leaves nothing to
// clear. A file that cannot be opened gives -1, which VorbisError words as "unreadable stream".
void OpenFile(OggVorbis_File& vf, const std::string& file, const std::string& fileName) {
  if (int rc = ov_fopen(file.c_str(), &vf); rc != 0)
    throw ContentError(fileName, "", std::string("cannot decode OGG: ") + VorbisError(rc));
}

// Empty when the stream's channels and rate can be played; otherwise why not.
std::string LayoutProblem(const vorbis_info* info) {
  if (!info) return "no stream information";
  // 255 is the most that fits the Uint8 channel count passed to SDL_NewAudioStream.
  if (info->channels < 1 || info->channels > 255)
    return fmt::format("{} channels is not a sound layout", info->channels);
  if (info->rate <= 0 || info->rate > VorbisStream::kMaxFrequency)
    return fmt::format("a rate of {} Hz is not a sound rate", info->rate);
  return "";
}
}  // namespace

VorbisStream::Header VorbisStream::ReadHeader(const std::string& file,
                                              const std::string& fileName) {
  OggVorbis_File vf{};
  OpenFile(vf, file, fileName);
  const vorbis_info* info = ov_info(&vf, -1);
  const std::string layout = LayoutProblem(info);
  Header h;
  if (layout.empty()) {
    h.channels = info->channels;
    h.frequency = static_cast<int>(info->rate);
  }
  h.frames = ov_pcm_total(&vf, -1);
  // info points into vf, so its values are copied before this, and the checks that throw come
  // after it so that the file is closed on each path.
  ov_clear(&vf);
  if (!layout.empty()) throw ContentError(fileName, "", "cannot decode OGG: " + layout);
  if (h.frames < 0)
    throw ContentError(fileName, "", "cannot decode OGG: no stream length in the header");
  // Whole seconds are compared: at 44100 Hz, 3810284100 frames are 86401 seconds and are refused.
  // LayoutProblem has already ruled out a zero frequency.
  if (h.frames / h.frequency > kMaxSeconds)
    throw ContentError(fileName, "",
                       fmt::format("cannot decode OGG: its last page claims {} samples, more "
                                   "than {} hours at {} Hz",
                                   h.frames, kMaxSeconds / 3600, h.frequency));
  return h;
}

VorbisStream::VorbisStream(const std::string& file, const std::string& fileName, bool loop)
    : file_(std::make_unique<OggVorbis_File>()), fileName_(fileName), loop_(loop) {
  OpenFile(*file_, file, fileName);
  const vorbis_info* info = ov_info(file_.get(), -1);
  if (const std::string layout = LayoutProblem(info); !layout.empty()) {
    // The destructor does not run when a constructor throws, so each failure after the open clears
    // the file here.
    ov_clear(file_.get());
    throw ContentError(fileName, "", "cannot decode OGG: " + layout);
  }
  fileChannels_ = info->channels;
  // Mono stays mono and anything wider becomes stereo, so a six-channel file needs the converter
  // even at the clip rate.
  channels_ = fileChannels_ >= 2 ? 2 : 1;
  if (fileChannels_ != channels_ || info->rate != AudioClip::kFrequency) {
    convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(fileChannels_),
                                  static_cast<int>(info->rate), AUDIO_S16SYS,
                                  static_cast<Uint8>(channels_), AudioClip::kFrequency);
    if (!convert_) {
      ov_clear(file_.get());
      throw ContentError(fileName, "", std::string("cannot convert: ") + SDL_GetError());
    }
    scratch_.resize(kChunkBytes);
  }
}

VorbisStream::~VorbisStream() {
  if (convert_) SDL_FreeAudioStream(convert_);
  ov_clear(file_.get());
}

long VorbisStream::Decode(char* out, int bytes) {
  if (ended_) return 0;
  // wrapped counts the rewinds of this call only, so a loop may rewind again in later calls and
  // repeat without end.
  for (int wrapped = 0;;) {
    int section = 0;
    const long got = ov_read(file_.get(), out, bytes, kBigEndian, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the data; the rest still plays
    if (got > 0) {
      decodedAny_ = true;
      return got;
    }
    // At the end (or on a fault) a loop goes back to the first sample: ov_pcm_seek
    // decodes the overlap, so the seam is sample-exact. A file that yields nothing
    // even from the start ends instead of spinning.
    if (got < 0 || !loop_ || wrapped++ > 0 || ov_pcm_seek(file_.get(), 0) != 0) {
      // From here on each call returns 0 at once, so a fault is not retried.
      ended_ = true;
      if (got < 0)
        fault_ = std::string("a decoding fault (") + VorbisError(static_cast<int>(got)) + ")";
      else if (!decodedAny_)
        fault_ = "no sound decodes from it";
      return got < 0 ? -1 : 0;
    }
  }
}

int VorbisStream::Read(int16_t* out, int frames) {
  if (convert_) return ReadConverted(out, frames);
  const int frameBytes = channels_ * static_cast<int>(sizeof(int16_t));
  char* to = reinterpret_cast<char*>(out);
  int filled = 0;
  const int wanted = frames * frameBytes;
  // ov_read may return less than asked for, so it is called until the request is full or the
  // stream ends.
  while (filled < wanted) {
    const long got = Decode(to + filled, wanted - filled);
    if (got <= 0) break;
    filled += static_cast<int>(got);
  }
  return filled / frameBytes;
}

int VorbisStream::ReadConverted(int16_t* out, int frames) {
  const int frameBytes = channels_ * static_cast<int>(sizeof(int16_t));
  const int wanted = frames * frameBytes;
  // What Decode returns is counted in the file's format, so progress is measured by the converted
  // bytes that are ready.
  while (SDL_AudioStreamAvailable(convert_) < wanted && !ended_) {
    const long got = Decode(scratch_.data(), static_cast<int>(scratch_.size()));
    if (got > 0) {
      SDL_AudioStreamPut(convert_, scratch_.data(), static_cast<int>(got));
    } else {
      // The converter holds back some samples while it waits for more input; flushing releases
      // them. Decode has set ended_ by now, so this runs once and the loop stops.
      SDL_AudioStreamFlush(convert_);
    }
  }
  // This runs even after the end, so converted samples left over from one call go out in the next.
  // An SDL error, -1, counts as no frames.
  const int got = SDL_AudioStreamGet(convert_, out, wanted);
  return got > 0 ? got / frameBytes : 0;
}

}  // namespace engine
