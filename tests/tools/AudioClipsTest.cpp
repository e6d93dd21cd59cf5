// Checks the shipped sound clips: one per role, lengths, headroom, DC, seams, rotor hand-over,
// loudness. Relies on DecodedClip for the files and engine::ContentRoot for where they live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "tests/tools/DecodedClip.h"
#include "tools/synth/ClipSet.h"

namespace aerolune {
namespace {

// The crash stands above the other effects and the start chime a little under them.
enum class Kind { Loop, Effect, Crash, Start, Music };

// One expected clip and the rules it is held to. The kind selects the edge checks and the target
// level, and both length limits are inclusive. The role becomes part of a test name, so it must be
// unique and use only letters, digits and underscores.
struct Role {
  const char* role;  // the audio manager's name for the clip
  const char* file;
  Kind kind;
  double minSeconds;
  double maxSeconds;
};

// Feeds both the parameterised file tests and the loudness test, so a new row is picked up by
// both. A Loop or Effect row also shifts the median that the other levels are compared with.
const Role kRoles[] = {
    {"helicopter", "copterLoop.ogg", Kind::Loop, 1.0, 4.0},
    {"helicopterUP", "copterUp.ogg", Kind::Loop, 1.0, 4.0},
    {"helicopterDOWN", "copterDown.ogg", Kind::Loop, 1.0, 4.0},
    {"startSound", "start.wav", Kind::Start, 0.2, 3.0},
    {"reviveEffect", "reviveTick.wav", Kind::Effect, 0.05, 0.9},  // one per countdown second
    {"death", "death1.wav", Kind::Crash, 0.5, 4.0},
    {"death2", "death2.wav", Kind::Crash, 0.5, 4.0},
    {"unlock", "unlock1.wav", Kind::Effect, 0.3, 3.0},
    {"unlock2", "unlock2.wav", Kind::Effect, 0.3, 3.0},
    {"ringOuter", "ringOuter.wav", Kind::Effect, 0.05, 1.5},
    {"ringInner", "ringInner.wav", Kind::Effect, 0.2, 2.5},
    {"ringInner2", "ringInner2.wav", Kind::Effect, 0.2, 2.5},
    {"ringInner3", "ringInner3.wav", Kind::Effect, 0.2, 2.5},
    {"generalButton", "button.wav", Kind::Effect, 0.02, 0.5},
    {"lackingFunds", "lackingFunds1.wav", Kind::Effect, 0.1, 1.5},
    {"lackingFunds2", "lackingFunds2.wav", Kind::Effect, 0.1, 1.5},
    {"music", "music.ogg", Kind::Music, 60.0, 300.0},
};

std::string AudioPath(const std::string& file) {
  return (std::filesystem::path(engine::ContentRoot()) / "Audio" / file).string();
}

// The clips are decoded once; the music alone is three million frames.
const DecodedClip& Load(const std::string& file) {
  // Tests hold several of the returned references at once. That works because a std::map does not
  // move its elements when others are added.
  static std::map<std::string, DecodedClip> cache;
  auto it = cache.find(file);
  if (it == cache.end()) it = cache.emplace(file, DecodedClip::Load(AudioPath(file))).first;
  return it->second;
}

// The bounds are frame numbers with to excluded. Samples are interleaved, so multiplying by the
// channel count covers all channels of those frames; an empty range gives 0.
float MaxAbs(const DecodedClip& c, size_t from, size_t to) {
  float m = 0.0f;
  for (size_t i = from * c.channels; i < to * c.channels; ++i)
    m = std::max(m, std::fabs(c.samples[i]));
  return m;
}

// Level relative to full scale over all channels: samples of a constant 0.5 have a mean square of
// 0.25, which is about -6 dB. The floor of 1e-20 makes pure silence read -200 dB instead of minus
// infinity. The range must hold at least one frame, or the division is 0 by 0.
double RmsDb(const DecodedClip& c, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from * c.channels; i < to * c.channels; ++i) sum += c.samples[i] * c.samples[i];
  return 10.0 * std::log10(std::max(sum / static_cast<double>((to - from) * c.channels), 1e-20));
}

// Mean square over 10 ms blocks within 20 dB of the loudest block, so a sound's quiet tail
// does not make it measure quieter than a short one.
double GatedLoudnessDb(const DecodedClip& c) {
  const size_t block = static_cast<size_t>(c.rate / 100);
  std::vector<double> ms;
  for (size_t f = 0; f < c.Frames(); f += block) {
    // The last block may be shorter than 10 ms, yet it weighs as much as a full one in the
    // average.
    const size_t end = std::min(c.Frames(), f + block);
    ms.push_back(std::pow(10.0, RmsDb(c, f, end) / 10.0));
  }
  // A factor of 0.01 in power is 20 dB. With blocks of 0.04, 0.01 and 0.0001 the gate is 0.0004,
  // so the third is dropped and the mean of 0.025 gives about -16 dB. The loudest block passes its
  // own gate, so n is at least 1 for a clip that has frames.
  const double gate = *std::max_element(ms.begin(), ms.end()) * 0.01;
  double sum = 0.0;
  int n = 0;
  for (double m : ms)
    if (m >= gate) sum += m, ++n;
  return 10.0 * std::log10(sum / n);
}

// Blade beats per second between two times: the strongest component of the loudness envelope
// between 8 and 20 beats per second, found on a fine grid under a Hann window.
double BeatRate(const DecodedClip& c, double fromSeconds, double toSeconds) {
  const std::vector<float> mono = c.Mono();
  // At 44100 Hz this is about 2 ms, or some 501 envelope points per second, far more than a beat
  // of 20 per second needs.
  const size_t block = 88;
  const double blockRate = static_cast<double>(c.rate) / block;
  std::vector<double> env;
  const size_t from = static_cast<size_t>(fromSeconds * c.rate);
  const size_t to = std::min(mono.size(), static_cast<size_t>(toSeconds * c.rate));
  for (size_t f = from; f + block <= to; f += block) {
    double s = 0.0;
    for (size_t i = f; i < f + block; ++i) s += std::fabs(mono[i]);
    env.push_back(s / block);
  }
  // Without this subtraction the steady level would dominate the slow end of the search and hide
  // the beat. The window then fades both ends of the stretch to zero, so that its cut edges add
  // little to the sums; it needs at least two envelope points.
  const double mean = std::accumulate(env.begin(), env.end(), 0.0) / env.size();
  const double pi = std::acos(-1.0);
  for (size_t n = 0; n < env.size(); ++n)
    env[n] = (env[n] - mean) * (0.5 - 0.5 * std::cos(2.0 * pi * n / (env.size() - 1)));
  double best = 0.0, bestPower = -1.0;
  // Each candidate rate is summed directly. The bins of a plain Fourier transform over a 0.5 s
  // stretch would lie 2 beats per second apart, too coarse for the ratios tested below.
  for (double hz = 8.0; hz <= 20.0; hz += 0.01) {
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < env.size(); ++n) {
      re += env[n] * std::cos(2.0 * pi * hz * n / blockRate);
      im += env[n] * std::sin(2.0 * pi * hz * n / blockRate);
    }
    // bestPower starts below zero, so the first candidate is always taken: a silent stretch
    // reports 8.0, not 0.
    if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = hz;
  }
  return best;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Role; without it, a failure would print the struct as raw bytes.
void PrintTo(const Role& r, std::ostream* os) {
  *os << r.role << " (" << r.file << ")";
}

class ClipFileTest : public ::testing::TestWithParam<Role> {};

TEST_P(ClipFileTest, DecodesAtTheGameRateWithASensibleLength) {
  const Role& r = GetParam();
  const DecodedClip& c = Load(r.file);
  EXPECT_EQ(c.rate, 44100);
  EXPECT_TRUE(c.channels == 1 || c.channels == 2) << c.channels;
  EXPECT_GE(c.Seconds(), r.minSeconds);
  EXPECT_LE(c.Seconds(), r.maxSeconds);
}

TEST_P(ClipFileTest, StaysBelowFullScaleWithoutDcOffset) {
  const DecodedClip& c = Load(GetParam().file);
  EXPECT_LT(MaxAbs(c, 0, c.Frames()), 0.99f);
  // Each channel is averaged by itself, since opposite offsets in two channels would cancel out in
  // a common mean.
  for (int ch = 0; ch < c.channels; ++ch) {
    double mean = 0.0;
    for (size_t f = 0; f < c.Frames(); ++f) mean += c.At(f, ch);
    EXPECT_LT(std::fabs(mean / c.Frames()), 0.005) << "channel " << ch;
  }
}

TEST_P(ClipFileTest, StartsAndEndsWithoutAClick) {
  const Role& r = GetParam();
  if (r.kind == Kind::Music) GTEST_SKIP() << "the music is continuous across its seam instead";
  const DecodedClip& c = Load(r.file);
  const size_t edge = static_cast<size_t>(0.003 * c.rate);
  // The edge is 3 ms, 132 frames at 44100 Hz. This keeps the two edges apart and the unsigned
  // subtraction below from wrapping.
  ASSERT_GT(c.Frames(), 2 * edge);
  // A loop repeats, or hands over to the steady loop, at both ends, so the first and last few
  // milliseconds must be near silent; an effect may strike at once but must rise from silence.
  EXPECT_LT(MaxAbs(c, 0, 1), 0.02f);
  if (r.kind == Kind::Loop) {
    EXPECT_LT(MaxAbs(c, 0, edge), 0.02f);
  }
  EXPECT_LT(MaxAbs(c, c.Frames() - edge, c.Frames()), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Roles, ClipFileTest, ::testing::ValuesIn(kRoles),
                         [](const auto& info) { return std::string(info.param.role); });

TEST(MusicLoopTest, JoinsItsEndToItsStartWithoutAStepOrALevelJump) {
  const DecodedClip& c = Load("music.ogg");
  // More than one second of sound keeps the two half-second stretches compared at the end from
  // overlapping.
  ASSERT_GT(c.Frames(), static_cast<size_t>(c.rate));
  for (int ch = 0; ch < c.channels; ++ch) {
    std::vector<float> steps;
    for (size_t f = 1; f < c.Frames(); ++f)
      steps.push_back(std::fabs(c.At(f, ch) - c.At(f - 1, ch)));
    // Puts the median step in the middle position without a full sort. The median is used because
    // a few sharp attacks in the music hardly move it.
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    const float typical = steps[steps.size() / 2];
    const float seam = std::fabs(c.At(0, ch) - c.At(c.Frames() - 1, ch));
    // The jump from the last frame to the first may be up to four times the typical step. The
    // floor takes over in quiet music: a typical step of 0.0003 would allow only 0.0012, so 0.002
    // applies.
    EXPECT_LT(seam, std::max(4.0f * typical, 0.002f)) << "channel " << ch;
  }
  const size_t half = static_cast<size_t>(0.5 * c.rate);
  EXPECT_NEAR(RmsDb(c, 0, half), RmsDb(c, c.Frames() - half, c.Frames()), 6.0);
}

TEST(RotorClipsTest, RiseAndFallChangeSpeedThenHandBackToTheSteadyLoop) {
  const DecodedClip& loop = Load("copterLoop.ogg");
  const DecodedClip& up = Load("copterUp.ogg");
  const DecodedClip& down = Load("copterDown.ogg");
  const double rest = BeatRate(loop, 0.0, loop.Seconds());
  EXPECT_NEAR(rest, 12.0, 0.5);
  // With the steady loop at 12 beats per second, the middle of the rise has to exceed 13.8.
  EXPECT_GT(BeatRate(up, 0.8, 2.4), rest * 1.15) << "the rise never speeds up";
  EXPECT_GT(BeatRate(down, 0.0, 0.5), BeatRate(down, down.Seconds() - 0.6, down.Seconds()) * 1.08)
      << "the fall does not start faster than it ends";
  // The steady loop follows each variant on the same source: same speed and level at the end.
  const size_t tail = static_cast<size_t>(0.4 * loop.rate);
  const double loopDb = RmsDb(loop, 0, loop.Frames());
  for (const DecodedClip* variant : {&up, &down}) {
    const double s = variant->Seconds();
    // Five per cent of a 12-beat loop allows 11.4 to 12.6 over the last 0.4 seconds.
    EXPECT_NEAR(BeatRate(*variant, s - 0.4, s), rest, rest * 0.05);
    EXPECT_NEAR(RmsDb(*variant, variant->Frames() - tail, variant->Frames()), loopDb, 2.0);
  }
}

TEST(ClipLoudnessTest, EffectsSitTogetherTheCrashAboveAndTheMusicALittleBelow) {
  using aerolune::synth::ClipSet;
  const auto designed = [](Kind k) {  // a clip's level against the effects'
    return k == Kind::Crash   ? ClipSet::kCrashDb - ClipSet::kEffectsDb
           : k == Kind::Start ? ClipSet::kStartDb - ClipSet::kEffectsDb
                              : 0.0;
  };
  std::vector<double> effects;
  for (const Role& r : kRoles)
    if (r.kind == Kind::Loop || r.kind == Kind::Effect)
      effects.push_back(GatedLoudnessDb(Load(r.file)));
  std::vector<double> sorted = effects;
  std::sort(sorted.begin(), sorted.end());
  // The table has 13 Loop and Effect rows, so index 6 is the true middle; with an even number this
  // would take the upper of the two middle values.
  const double median = sorted[sorted.size() / 2];
  for (const Role& r : kRoles) {
    if (r.kind == Kind::Music) continue;
    const double level = GatedLoudnessDb(Load(r.file));
    EXPECT_NEAR(level, median + designed(r.kind), 3.0) << r.file;
    // A separate floor for the crash: it must stand more than 2 dB above the median, whatever
    // offset ClipSet declares.
    if (r.kind == Kind::Crash) {
      EXPECT_GT(level, median + 2.0) << r.file << " is no louder";
    }
  }
  const double music = GatedLoudnessDb(Load("music.ogg"));
  // The music has to lie between 1 and 8 dB under the median, which it does not itself influence.
  EXPECT_LT(music, median - 1.0);
  EXPECT_GT(music, median - 8.0);
}

TEST(DecodedClipTest, RejectsAWavWhoseDataRunsPastTheEnd) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "aerolune_truncated_clip.wav").string();
  {
    // The stream lives in its own block, so it is closed and the bytes are on disk before the
    // decoder opens the file.
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[] = {'R',  'I',  'F', 'F', 36,   0,    0, 0, 'W', 'A', 'V', 'E',
                                    'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                    0x44, 0xAC, 0,   0,   0x88, 0x58, 1, 0, 2,   0,   16,  0,
                                    'd',  'a',  't', 'a', 0,    1,    0, 0, 1,   2,   3,   4};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
  }
  EXPECT_THROW(DecodedClip::Load(path), std::runtime_error);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace aerolune
