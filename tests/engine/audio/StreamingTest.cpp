// Checks streamed music: chunked decoding matches the whole-file decode, loops
// without a gap, and mixes with volume and pause; long content clips stream, short
// ones stay decoded. Relies on GoogleTest, the OGG files in fixtures/ and the real content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggDecoder.h"
#include "engine/audio/StreamMixer.h"
#include "engine/audio/VorbisStream.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/platform/Paths.h"
#include "tests/engine/audio/OggPages.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The file names below are built from this path during static initialisation, so it has to stay
// defined above them.
const fs::path kFixtures = AEROLUNE_AUDIO_FIXTURES;
const std::string kMono = (kFixtures / "tone-mono-44k.ogg").string();
const std::string kStereo22k = (kFixtures / "tone-stereo-22k.ogg").string();

// Reads `frames` sample frames in pieces of `piece`, as audio callbacks ask for them.
std::vector<int16_t> ReadAll(VorbisStream& s, int frames, int piece) {
  // Read counts frames and the vector counts samples, so sizes and offsets are multiplied by the
  // channel count throughout.
  std::vector<int16_t> out(static_cast<size_t>(frames * s.channels()));
  int done = 0;
  while (done < frames) {
    const int got = s.Read(out.data() + done * s.channels(), std::min(piece, frames - done));
    // 0 means the stream has ended. Without the break a stream shorter than the request would loop
    // here for ever.
    if (got == 0) break;
    done += got;
  }
  // Cut to what was really read, so callers can take the size as the stream's length.
  out.resize(static_cast<size_t>(done * s.channels()));
  return out;
}

TEST(VorbisStreamTest, ChunksMatchTheWholeFileDecode) {
  const Pcm whole = DecodeOgg(kMono, "tone.ogg");
  VorbisStream s(kMono, "tone.ogg", false);
  ASSERT_EQ(s.channels(), 1);
  // Asks for 5000 frames more than the file holds, so a stream that ran on past the end would come
  // out longer than the whole decode. The sample count serves as a frame count because the file is
  // mono.
  const std::vector<int16_t> streamed =
      ReadAll(s, static_cast<int>(whole.samples.size()) + 5000, 1000);
  EXPECT_EQ(streamed, whole.samples) << "ends exactly where the file ends";
  int16_t more[64];
  EXPECT_EQ(s.Read(more, 64), 0);
}

TEST(VorbisStreamTest, LoopsWithoutAGapAtTheSeam) {
  const Pcm whole = DecodeOgg(kMono, "tone.ogg");
  const int n = static_cast<int>(whole.samples.size());
  VorbisStream s(kMono, "tone.ogg", true);
  // Two and a half lengths cross the seam twice. Any sample lost, repeated or padded at a seam
  // shifts all that follow, and the comparison by i % n then fails.
  const std::vector<int16_t> streamed = ReadAll(s, n * 5 / 2, 777);
  ASSERT_EQ(static_cast<int>(streamed.size()), n * 5 / 2) << "a loop always fills";
  for (int i = 0; i < n * 5 / 2; ++i)
    ASSERT_EQ(streamed[static_cast<size_t>(i)], whole.samples[static_cast<size_t>(i % n)])
        << "sample " << i;
}

TEST(VorbisStreamTest, OtherRatesComeAtTheClipRate) {
  const auto h = VorbisStream::ReadHeader(kStereo22k, "engine.ogg");
  EXPECT_EQ(h.channels, 2);
  EXPECT_EQ(h.frequency, 22050);
  EXPECT_EQ(h.frames, 11025);
  VorbisStream s(kStereo22k, "engine.ogg", false);
  ASSERT_EQ(s.channels(), 2);
  // Asks for a full second, twice what the file holds, so the end of the stream sets the size.
  // 11025 frames at 22050 Hz last half a second, which is about 22050 frames at 44100 Hz; the 1%
  // margin allows for a resampler that ends a few frames off.
  const auto out = ReadAll(s, 44100, 512);
  EXPECT_NEAR(static_cast<double>(out.size()) / 2, 22050, 22050 * 0.01) << "half a second";
}

TEST(VorbisStreamTest, ABrokenFileIsAContentErrorNamingIt) {
  const fs::path bad = fs::path(::testing::TempDir()) / "aerolune-not-vorbis.ogg";
  // Starts with the four bytes of a real Ogg page, so looking at those alone would not reject it.
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is opened.
  std::ofstream(bad) << "OggS but not really";
  for (bool header : {true, false}) {
    try {
      if (header)
        VorbisStream::ReadHeader(bad.string(), "content/Audio/music.ogg");
      else
        VorbisStream(bad.string(), "content/Audio/music.ogg", true);
      FAIL() << "opened a broken file";
    } catch (const ContentError& e) {
      // The error must carry the content name given as the second argument, not the path on disk
      // that was opened.
      EXPECT_EQ(e.file(), "content/Audio/music.ogg");
    }
  }
  fs::remove(bad);
}

TEST(StreamedClipTest, LongContentMusicStreamsAndShortSoundsAreDecoded) {
  // Loaders and root are global and must both be set before the first Load. The cache and root are
  // cleared again at the end so that later tests don't find these clips.
  RegisterAudioLoaders();
  Resources::SetRoot(ContentRoot());
  const auto music = Resources::Load<AudioClip>("Audio/music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->streamed());
  EXPECT_TRUE(music->data().empty()) << "nothing of the music is held";
  EXPECT_EQ(music->channels(), 2);
  EXPECT_NEAR(music->length(), 68.571f, 0.001f) << "the length from the file's header";
  const auto rotor = Resources::Load<AudioClip>("Audio/copterUp");
  ASSERT_NE(rotor, nullptr);
  EXPECT_FALSE(rotor->streamed());
  EXPECT_EQ(static_cast<int64_t>(rotor->data().size()), rotor->samples());
  Resources::ClearCache();
  Resources::SetRoot("");
}

class StreamMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    whole = DecodeOgg(kMono, "tone.ogg").samples;
    clip = AudioClip::Streamed("Audio/tone", 1, static_cast<int64_t>(whole.size()), kMono,
                               "content/Audio/tone.ogg");
  }
  std::vector<int16_t> Mix(int frames) {
    // The buffer starts full of 12345, so Mix has to write every sample, silence included;
    // anything it skips shows up in the comparison.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    mixer.Mix(out.data(), frames);
    return out;
  }
  // Stereo frames [from, from + count) should be the tone's samples at `gain` of 128.
  void ExpectTone(const std::vector<int16_t>& out, int from, int count, int gain) {
    for (int i = 0; i < count; ++i) {
      // Volume works in steps of 1/128, so 0.5 is a gain of 64. The integer division drops the
      // fraction towards zero: 101 gives 50 and -101 gives -50. from + i is not wrapped, so the
      // range must lie within one length of the tone.
      const int expected = whole[static_cast<size_t>(from + i)] * gain / 128;
      ASSERT_EQ(out[static_cast<size_t>(i) * 2], expected) << "frame " << from + i;
      ASSERT_EQ(out[static_cast<size_t>(i) * 2 + 1], expected) << "mono plays on both sides";
    }
  }
  std::vector<int16_t> whole;
  std::shared_ptr<AudioClip> clip;
  StreamMixer mixer;
};

TEST_F(StreamMixerTest, VolumePauseAndStopActOnTheStream) {
  EXPECT_EQ(Mix(64), std::vector<int16_t>(128, 0)) << "silence with nothing playing";
  ASSERT_TRUE(mixer.Play(7, *clip, 1.0f, true));
  ExpectTone(Mix(1000), 0, 1000, 128);
  ASSERT_TRUE(mixer.SetVolume(7, 0.5f));
  ExpectTone(Mix(1000), 1000, 1000, 64);

  // Paused, it holds its place and goes on from there.
  ASSERT_TRUE(mixer.SetPaused(7, true));
  // 500 frames of silence go out, yet the next tone is expected from frame 2000, just after the
  // two runs of 1000. A pause that kept reading the stream would resume at 2500.
  EXPECT_EQ(Mix(500), std::vector<int16_t>(1000, 0));
  mixer.SetPaused(7, false);
  ExpectTone(Mix(500), 2000, 500, 64);
  mixer.SetAllPaused(true);
  EXPECT_EQ(Mix(500), std::vector<int16_t>(1000, 0));
  mixer.SetAllPaused(false);
  ExpectTone(Mix(500), 2500, 500, 64);

  EXPECT_TRUE(mixer.Stop(7));
  EXPECT_EQ(Mix(64), std::vector<int16_t>(128, 0));
  // The result tells whether the id was one of the mixer's voices. Voice 7 has been stopped and
  // voice 8 was never played, so both calls return false.
  EXPECT_FALSE(mixer.Stop(7)) << "not one of its voices any more";
  EXPECT_FALSE(mixer.SetVolume(8, 1.0f));
}

TEST_F(StreamMixerTest, VoicesAddUpAndClipAtFullScale) {
  ASSERT_TRUE(mixer.Play(1, *clip, 1.0f, true));
  ASSERT_TRUE(mixer.Play(2, *clip, 1.0f, true));
  const auto out = Mix(2000);
  for (int i = 0; i < 2000; ++i) {
    // Both voices start at the clip's first frame, so each output sample is twice the tone's.
    // Summing in int before the clamp matters: 20000 twice is 40000, which must become 32767 and
    // would wrap to -25536 in 16 bits.
    const int sum = std::clamp(2 * whole[static_cast<size_t>(i)], -32768, 32767);
    ASSERT_EQ(out[static_cast<size_t>(i) * 2], sum) << "frame " << i;
  }
}

TEST_F(StreamMixerTest, AMissingFileIsLoggedAndNotPlayed) {
  const auto gone =
      AudioClip::Streamed("Audio/gone", 2, 100, "/no/such/music.ogg", "content/Audio/gone.ogg");
  // The capture has to exist before Play, since the message is expected during that call.
  aerolune::test::LogCapture log;
  EXPECT_FALSE(mixer.Play(3, *gone, 1.0f, true));
  EXPECT_TRUE(log.Contains("Audio/gone"));
  // A Play that failed must leave no voice behind under its id.
  EXPECT_FALSE(mixer.Stop(3));
}

// Music whose audio pages are all noise opens (its headers are whole) and then decodes to
// nothing: it plays silence, and says so once however often it is played.
TEST_F(StreamMixerTest, MusicThatDecodesToNothingSaysSoOnce) {
  const fs::path file = fs::path(::testing::TempDir()) / "aerolune-garbage-music.ogg";
  test::OggPages pages(kMono);
  // Pages 0 and 1 are left whole because they hold the headers needed to open the stream. The rest
  // stay unsealed, so their checksums no longer match and the reader drops them.
  pages.Scramble(2, pages.count(), false);
  pages.Write(file.string());
  const auto garbage =
      AudioClip::Streamed("Audio/music", 1, 11025, file.string(), "content/Audio/music.ogg");
  aerolune::test::LogCapture log;
  for (VoiceId id : {VoiceId{4}, VoiceId{5}}) {
    ASSERT_TRUE(mixer.Play(id, *garbage, 1.0f, true));
    // The voice loops, yet going back to the start never yields a sample. Mix must still return,
    // with the whole buffer silent.
    EXPECT_EQ(Mix(512), std::vector<int16_t>(1024, 0));
    EXPECT_EQ(Mix(512), std::vector<int16_t>(1024, 0));
    mixer.Stop(id);
  }
  // Two voices with two mixes each, and one message in all. ASSERT also guards the [0] below.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("content/Audio/music.ogg plays silence"), std::string::npos)
      << log.Errors()[0];
  fs::remove(file);
}

TEST_F(StreamMixerTest, MusicThatEndsAsItsFileDoesSaysNothing) {
  aerolune::test::LogCapture log;
  ASSERT_TRUE(mixer.Play(6, *clip, 1.0f, false));
  // Runs 1000 frames past the end of a voice that doesn't loop. Running out after real sound is a
  // normal end and must not be reported like music that never gave any.
  Mix(static_cast<int>(whole.size()) + 1000);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace engine
