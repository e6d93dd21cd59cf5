// Checks WAV and OGG clips decode to 44100 Hz 16-bit with the right length; bad files fail.
// Relies on GoogleTest, Resources, hand-written WAVs, the OGG files in fixtures/ and the
// content's music with its pages edited.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/platform/Paths.h"
#include "tests/engine/audio/OggPages.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The tests write or copy small sound files into a private content folder, load them by
// extension-less path through Resources, and compare the clip with what the file should give. A
// load settles length and channel count, and the first data() call decodes, so several tests look
// at a clip before and after that call. Bad input ends in one of three ways: a missing file gives
// null and a logged error, an undecodable one throws ContentError, and one that yields no samples,
// or breaks after loading, plays as silence with one logged error.
const fs::path kFixtures = AEROLUNE_AUDIO_FIXTURES;

// Writes the lowest `bytes` bytes of the value, least significant first, whatever the host's byte
// order: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00. Higher bits are dropped, which is what
// wraps the samples in WriteWav.
void PutLe(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A PCM WAV whose sample i of every channel is (i * 37 + channel) wrapped to the sample size.
void WriteWav(const fs::path& path, int bits, int rate, int channels, int frames) {
  std::ofstream out(path, std::ios::binary);
  const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
  const uint32_t dataBytes = static_cast<uint32_t>(frames * channels) * bytesPerSample;
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, then the samples follow.
  PutLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  // Bytes per second, then bytes per frame. Both must agree with the rate, channels and bits
  // around them for the header to be consistent; 16-bit stereo at 44100 Hz gives 176400 and 4.
  PutLe(out, static_cast<uint32_t>(rate * channels) * bytesPerSample, 4);
  PutLe(out, static_cast<uint32_t>(channels) * bytesPerSample, 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  out.write("data", 4);
  PutLe(out, dataBytes, 4);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) PutLe(out, static_cast<uint32_t>(i * 37 + c), bits / 8);
}

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after itself. A parameterized test's name holds a slash, as in
    // "DecodeToTheClipFormat/Mono16At44k", so this can be a nested path, which create_directories
    // copes with. Clearing it first keeps files of an interrupted run from being loaded.
    root = fs::path(::testing::TempDir()) /
           ("aerolune_clips_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "Audio");
    RegisterAudioLoaders();
    Resources::SetRoot(root.string());
  }
  void TearDown() override {
    // The resource root outlives the fixture, so it is moved off this folder before the folder is
    // deleted.
    Resources::SetRoot("");
    fs::remove_all(root);
  }
  fs::path root;
};

struct WavCase {
  const char* name;
  int bits, rate, channels, frames;
  // Differs from `channels` only where the loader mixes down: four channels come out as two.
  int expectedChannels;
};

class WavClips : public AudioClipTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavClips, DecodeToTheClipFormat) {
  const WavCase& c = GetParam();
  WriteWav(root / "Audio/ring.wav", c.bits, c.rate, c.channels, c.frames);
  auto clip = Resources::Load<AudioClip>("Audio/ring");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), c.expectedChannels);
  const float seconds = static_cast<float>(c.frames) / static_cast<float>(c.rate);
  // Without resampling the frame count must match exactly. Otherwise only the duration is
  // compared: 2205 frames at 22050 Hz last 0.1 s, and the 0.002 s tolerance leaves about 88 frames
  // at 44100 Hz for rounding.
  if (c.rate == 44100) {
    EXPECT_EQ(clip->samples(), c.frames);
  } else {
    EXPECT_NEAR(clip->length(), seconds, 0.002f) << "resampling keeps the duration";
  }
  // samples() counts frames, not single values, so the quad file's 441 frames mixed to stereo hold
  // 882 values.
  EXPECT_EQ(clip->data().size(), static_cast<size_t>(clip->samples() * clip->channels()));
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Audio, WavClips,
                         ::testing::Values(WavCase{"Mono16At44k", 16, 44100, 1, 4410, 1},
                                           WavCase{"Stereo16At44k", 16, 44100, 2, 441, 2},
                                           WavCase{"Stereo8At22k", 8, 22050, 2, 2205, 2},
                                           WavCase{"Mono16At48k", 16, 48000, 1, 4800, 1},
                                           WavCase{"Quad16At44kMixesToStereo", 16, 44100, 4, 441,
                                                   2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioClipTest, SamplesInTheClipFormatAreKeptExactly) {
  WriteWav(root / "Audio/ring.wav", 16, 44100, 2, 100);
  auto clip = Resources::Load<AudioClip>("Audio/ring");
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->data().size(), 200u);
  EXPECT_EQ(clip->data()[0], 0);
  EXPECT_EQ(clip->data()[1], 1);
  // Values are interleaved, so index 198 is frame 99 of the first channel and 199 the same frame
  // of the second. 99 * 37 = 3663 fits 16 bits, so nothing has wrapped.
  EXPECT_EQ(clip->data()[198], 99 * 37);
  EXPECT_EQ(clip->data()[199], 99 * 37 + 1);
  EXPECT_EQ(clip->name(), "Audio/ring");
}

TEST_F(AudioClipTest, OggDecodesWithItsLength) {
  fs::copy_file(kFixtures / "tone-mono-44k.ogg", root / "Audio/ring.ogg");
  WriteWav(root / "Audio/ring.wav", 16, 44100, 1, 10);  // the OGG is preferred
  auto mono = Resources::Load<AudioClip>("Audio/ring");
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->frequency(), 44100);
  // A quarter second at 44100 Hz. The WAV beside it has only 10 frames, so this also shows which
  // file was read.
  EXPECT_EQ(mono->samples(), 11025);
  EXPECT_FLOAT_EQ(mono->length(), 0.25f);

  fs::copy_file(kFixtures / "tone-stereo-22k.ogg", root / "Audio/engine.ogg");
  auto stereo = Resources::Load<AudioClip>("Audio/engine");
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frequency(), 44100);
  EXPECT_NEAR(stereo->length(), 0.5f, 0.002f);
  // A 330 Hz tone, not silence, came through the resampler.
  int16_t peak = 0;
  for (int16_t s : stereo->data())
    peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(peak, 10000);
}

// Loading reads headers only; the samples come at the first read, to the length the header gave.
TEST_F(AudioClipTest, ClipsDecodeAtTheFirstReadOfTheirSamples) {
  fs::copy_file(kFixtures / "tone-stereo-22k.ogg", root / "Audio/tone.ogg");
  WriteWav(root / "Audio/tick.wav", 16, 44100, 1, 441);
  WriteWav(root / "Audio/hum.wav", 8, 22050, 2, 2205);
  // 4801 frames at 48000 Hz come to about 4410.9 at 44100 Hz. With no whole result, the length
  // worked out from the header and the one the resampler delivers must round alike.
  WriteWav(root / "Audio/beep.wav", 16, 48000, 1, 4801);
  for (const char* path : {"Audio/tone", "Audio/tick", "Audio/hum", "Audio/beep"}) {
    SCOPED_TRACE(path);
    auto clip = Resources::Load<AudioClip>(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->decoded());
    // Must be read before data(), which decodes, or the comparison below would no longer test the
    // length taken from the header.
    const int64_t samples = clip->samples();
    EXPECT_GT(samples, 0);
    const size_t size = clip->data().size();
    EXPECT_TRUE(clip->decoded());
    EXPECT_EQ(size, static_cast<size_t>(samples * clip->channels()));
    EXPECT_EQ(clip->samples(), samples) << "decoding does not change a clip's length";
  }
}

// The header was sound at load, the file is gone when the sound first plays.
TEST_F(AudioClipTest, ADecodeThatFailsLaterIsLoggedAndPlaysSilence) {
  WriteWav(root / "Audio/tick.wav", 16, 44100, 2, 441);
  fs::copy_file(kFixtures / "tone-mono-44k.ogg", root / "Audio/tone.ogg");
  auto tick = Resources::Load<AudioClip>("Audio/tick");
  auto tone = Resources::Load<AudioClip>("Audio/tone");
  ASSERT_NE(tick, nullptr);
  ASSERT_NE(tone, nullptr);
  // Overwritten only after both loads have succeeded, so the failure can only show up at decoding.
  std::ofstream(root / "Audio/tick.wav", std::ios::binary | std::ios::trunc) << "garbage";
  std::ofstream(root / "Audio/tone.ogg", std::ios::binary | std::ios::trunc) << "garbage";
  aerolune::test::LogCapture log;
  // The silence keeps the length and channels the header promised: 441 stereo frames are 882
  // zeros, and the mono tone stays at 11025.
  EXPECT_EQ(tick->data(), std::vector<int16_t>(441 * 2, 0));
  EXPECT_EQ(tone->data(), std::vector<int16_t>(11025, 0));
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_TRUE(log.Contains("content/Audio/tick.wav"));
  EXPECT_TRUE(log.Contains("content/Audio/tone.ogg"));
}

TEST_F(AudioClipTest, MissingClipIsNullWithAnError) {
  aerolune::test::LogCapture log;
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/nothing"), nullptr);
  EXPECT_TRUE(log.Contains("Audio/nothing"));
  EXPECT_EQ(log.Errors().size(), 1u);
}

struct CorruptCase {
  const char* file;
  // A std::string made from a plain literal ends at the first zero byte, so bytes that must go on
  // past one need an explicit length, as nodata.wav has with its 36.
  std::string bytes;
};

class CorruptClips : public AudioClipTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptClips, AreContentErrorsNamingTheFile) {
  const CorruptCase& c = GetParam();
  std::ofstream(root / "Audio" / c.file, std::ios::binary) << c.bytes;
  const std::string path = "Audio/" + fs::path(c.file).stem().string();
  try {
    Resources::Load<AudioClip>(path);
    // Reached only if Load returns normally; a null result is as wrong here as a clip, since a
    // file that exists but cannot be decoded has to throw.
    FAIL() << "decoded " << c.file;
  } catch (const ContentError& e) {
    // The error names the file relative to the content, with its extension, although the load was
    // asked for without one and the real folder is a temporary one.
    EXPECT_EQ(e.file(), std::string("content/Audio/") + c.file);
    EXPECT_NE(std::string(e.what()).find("cannot decode"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Audio, CorruptClips,
    ::testing::Values(CorruptCase{"noise.wav", "this is not a sound file at all"},
                      CorruptCase{"header.wav", "RIFF\x24\x00\x00\x00WAVEfmt "},
                      CorruptCase{"empty.wav", ""},
                      CorruptCase{"nodata.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt "
                                                            "\x10\x00\x00\x00\x01\x00\x01\x00"
                                                            "\x44\xAC\x00\x00\x88\x58\x01\x00"
                                                            "\x02\x00\x10\x00",
                                                            36)},
                      CorruptCase{"noise.ogg", "OggS but not really"},
                      CorruptCase{"empty.ogg", ""}));

// Set during static initialization, before a fixture points Resources at its own folder, so the
// tests' folders play no part in it.
const std::string kMusic = (fs::path(ContentRoot()) / "Audio/music.ogg").string();

// Files whose samples come to nothing: each is a silent clip, said in one error line.
struct SilentCase {
  const char* name;
  const char* file;  // under Audio/
  // A plain function pointer, so the lambdas given for it cannot capture; they reach kFixtures and
  // kMusic because those are at namespace scope.
  void (*make)(const fs::path& file);
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the struct's raw bytes, pointers included.
void PrintTo(const SilentCase& c, std::ostream* os) {
  *os << c.name;
}

class SilentClips : public AudioClipTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentClips, LoadSilentAndSaySoOnce) {
  const SilentCase& c = GetParam();
  c.make(root / "Audio" / c.file);
  const std::string path = "Audio/" + fs::path(c.file).stem().string();
  // Capturing starts before the load and spans the read of data(), so the single error is counted
  // whichever of the two logs it.
  aerolune::test::LogCapture log;
  auto clip = Resources::Load<AudioClip>(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 0);
  EXPECT_TRUE(clip->data().empty());
  Resources::Load<AudioClip>(path);  // played again: the same clip, nothing more said
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(std::string("content/Audio/") + c.file), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("plays as silence"), std::string::npos) << log.Errors()[0];
  // Two cases load the same path, "Audio/music", from different files, so the cached clip must not
  // reach the next one.
  Resources::ClearCache();
}

INSTANTIATE_TEST_SUITE_P(
    Audio, SilentClips,
    ::testing::Values(SilentCase{"OggWithNoSamples", "music.ogg",
                                 [](const fs::path& f) {
                                   fs::copy_file(kFixtures / "empty-mono-44k.ogg", f);
                                 }},
                      // Headers intact, every audio page noise: the reader drops them all.
                      SilentCase{"MusicWhoseAudioPagesAreGarbage", "music.ogg",
                                 [](const fs::path& f) {
                                   test::OggPages pages(kMusic);
                                   // Starts at page 2, leaving pages 0 and 1 as they were so that
                                   // the file still opens as Ogg.
                                   pages.Scramble(2, pages.count(), false);
                                   pages.Write(f.string());
                                 }},
                      SilentCase{"WavWithNoSamples", "ring.wav",
                                 [](const fs::path& f) { WriteWav(f, 16, 44100, 1, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A last page claiming 2^62 samples made the length's conversion to the clip rate overflow.
TEST_F(AudioClipTest, AnOggWhoseLastPageClaimsAnEndlessLengthIsRefused) {
  test::OggPages pages(kMusic);
  // The 1 is made 64 bits wide before the shift, as shifting a 32-bit int by 62 is undefined.
  // Doubling 2^62 already exceeds int64_t, so multiplying it by a sample rate cannot work; the
  // length has to be refused at load, before any samples are read.
  pages.SetGranule(pages.count() - 1, int64_t{1} << 62);
  pages.Write((root / "Audio/music.ogg").string());
  try {
    Resources::Load<AudioClip>("Audio/music");
    FAIL() << "loaded an endless clip";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "content/Audio/music.ogg");
    EXPECT_NE(std::string(e.what()).find("more than 24 hours"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
