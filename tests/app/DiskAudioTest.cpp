// The sound of a run checked without ears: a scripted windowed run plays through SDL's disk
// audio driver, which writes the mixed output as raw samples; the summary's audioFrames say
// where each frame began in that output, and the shipped clips are found in it by correlation.
// The disk driver writes each mixed buffer and then sleeps for about a buffer's length, so the
// file only roughly follows the wall clock; every time below is a sample position, taken from
// the recording itself or from the frame positions the summary reports.
// Relies on the built executable, SDL's disk and offscreen drivers, and the engine's clip loader.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/platform/Paths.h"
#include "tests/support/Shell.h"
#include "tools/synth/Loudness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = engine::AudioClip::kFrequency;

int64_t Samples(double seconds) {
  return static_cast<int64_t>(std::llround(seconds * kRate));
}
double Ms(int64_t samples) {
  return 1000.0 * static_cast<double>(samples) / kRate;
}

// The run is played in fixed steps of a thirtieth of a second, paced to the wall clock as every
// windowed fixed-step run is, so the flight is the same on every machine while the sound plays
// in real time. Its script, frame by frame: the rotor's cross-fades advance one step a frame,
// and the taps' share of each four frames balances lift against gravity. Taps keep the
// helicopter clear of the walls while the rise fades in (a rise under way ignores them); after
// a climb it is let go, the rotor falls half a second later, taps hold it up through that fade
// (which ignores them too), and then it falls to the floor.
constexpr double kDt = 1.0 / 30.0;
struct Script {
  int ringsOff = 30;  // no ring sounds in the recording
  int start = 60;     // the first tap: the run starts and the rotor with it
  int rise = 70;      // held: the rotor rises
  int fall = 180;     // let go after a climb: the rotor falls half a second later
  int frames = 380;   // the crash comes at about frame 330

  std::string Text() const {
    std::ostringstream s;
    s << ringsOff << " click Main Menu/Panel/RingToggle\n";
    s << start << " click Main Menu/ScreenButton\n";
    Hold(s, rise, rise + 4);
    Taps(s, rise + 8, 104, {2, 1});  // level
    Taps(s, 104, 136, {1});          // down, under a lower ceiling
    Taps(s, 136, fall - 8, {2, 1});  // level
    Hold(s, fall - 5, fall);         // the climb to fall from
    Taps(s, 200, 212, {3});          // caught once the fall is under way
    Taps(s, 212, 300, {2, 1});       // level, then down to the floor
    return s.str();
  }
  static void Hold(std::ostringstream& s, int from, int to) {
    s << from << " press 0.5 0.5\n" << to << " release\n";
  }
  // A tap every four frames, held for the frames of `pattern` in turn.
  static void Taps(std::ostringstream& s, int from, int to, std::vector<int> pattern) {
    for (size_t i = 0; from + pattern[i % pattern.size()] < to; from += 4, ++i)
      Hold(s, from, from + pattern[i % pattern.size()]);
  }
};

// A clip as the mixer plays it at full volume: mono, -1..1.
std::vector<float> Mono(const engine::AudioClip& clip) {
  std::vector<float> out(static_cast<size_t>(clip.samples()));
  const int c = clip.channels();
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0.0f;
    for (int k = 0; k < c; ++k) sum += clip.data()[i * c + k];
    out[i] = sum / (32768.0f * c);
  }
  return out;
}

std::vector<float> LoadClip(const std::string& path) {
  auto clip = engine::Resources::Load<engine::AudioClip>(path);
  return clip ? Mono(*clip) : std::vector<float>{};
}

// Where `clip` (from its sample `offset`, for `length` samples) best matches the recording when
// the clip starts in [from, to]; the score is the normalised correlation. The mixer starts a
// sound at the start of the next buffer it fills, so only multiples of `buffer` are tried.
struct Match {
  int64_t at = -1;
  double score = 0.0;
};
Match Find(const std::vector<float>& out, const std::vector<float>& clip, int64_t from, int64_t to,
           int64_t offset, int64_t length, int64_t buffer) {
  Match best;
  length = std::min<int64_t>(length, static_cast<int64_t>(clip.size()) - offset);
  if (length <= 0) return best;
  double clipEnergy = 0.0;
  for (int64_t i = 0; i < length; ++i) clipEnergy += double(clip[offset + i]) * clip[offset + i];
  from = (std::max<int64_t>(0, from) + buffer - 1) / buffer * buffer;
  to = std::min<int64_t>(to, static_cast<int64_t>(out.size()) - offset - length);
  for (int64_t at = from; at <= to; at += buffer) {
    const float* o = out.data() + at + offset;
    const float* c = clip.data() + offset;
    double dot = 0.0, energy = 0.0;
    for (int64_t i = 0; i < length; ++i) {
      dot += double(o[i]) * c[i];
      energy += double(o[i]) * o[i];
    }
    const double score = energy > 0.0 ? dot / std::sqrt(energy * clipEnergy) : 0.0;
    if (score > best.score) best = {at, score};
  }
  return best;
}

// Where the steady loop takes over on a source whose variant ended at `end`: the game restarts
// the source in the frame it sees the variant end, so in one of the next buffers. When nothing
// matches there (the crash came first), the loop is taken to follow at once.
int64_t SeamAfter(const std::vector<float>& out, const std::vector<float>& loop, int64_t end,
                  int64_t buffer) {
  const Match m = Find(out, loop, end - Samples(0.01), end + Samples(0.4), 0, Samples(0.1), buffer);
  return m.score > 0.5 ? m.at : (end + buffer - 1) / buffer * buffer;
}

// The least-squares gains of two models together over [from, from + length), for models that
// resemble each other (the rotor's variants come from one voice).
std::pair<double, double> Gains(const std::vector<float>& out, const std::vector<float>& a,
                                const std::vector<float>& b, int64_t from, int64_t length) {
  double aa = 0.0, bb = 0.0, ab = 0.0, ao = 0.0, bo = 0.0;
  for (int64_t i = from; i < from + length && i < static_cast<int64_t>(out.size()); ++i) {
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
    ab += double(a[i]) * b[i];
    ao += double(a[i]) * out[i];
    bo += double(b[i]) * out[i];
  }
  const double det = aa * bb - ab * ab;
  if (det <= 1e-12 * aa * bb || det <= 0.0) return {0.0, 0.0};
  return {(ao * bb - bo * ab) / det, (bo * aa - ao * ab) / det};
}

// The least-squares gains of several models at once over [from, from + length).
std::vector<double> GainsOf(const std::vector<float>& out,
                            const std::vector<const std::vector<float>*>& models, int64_t from,
                            int64_t length) {
  const size_t k = models.size();
  std::vector<std::vector<double>> m(k, std::vector<double>(k + 1, 0.0));
  for (int64_t i = from; i < from + length && i < static_cast<int64_t>(out.size()); ++i)
    for (size_t a = 0; a < k; ++a) {
      for (size_t b = 0; b < k; ++b) m[a][b] += double((*models[a])[i]) * (*models[b])[i];
      m[a][k] += double((*models[a])[i]) * out[i];
    }
  // Gaussian elimination with partial pivoting; a model silent over the window gets 0.
  std::vector<double> g(k, 0.0);
  for (size_t c = 0; c < k; ++c) {
    size_t pivot = c;
    for (size_t r = c + 1; r < k; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    if (std::fabs(m[c][c]) < 1e-9) continue;
    for (size_t r = 0; r < k; ++r) {
      if (r == c) continue;
      const double f = m[r][c] / m[c][c];
      for (size_t j = c; j <= k; ++j) m[r][j] -= f * m[c][j];
    }
  }
  for (size_t c = 0; c < k; ++c) g[c] = std::fabs(m[c][c]) < 1e-9 ? 0.0 : m[c][k] / m[c][c];
  return g;
}

// The largest sample step that changes of the models' gains add between neighbouring 20 ms
// windows of [from, to): each gain's change times its model's largest sample there. A fade in
// small steps adds next to nothing; a source cut or restarted mid-wave adds its amplitude.
double GainStep(const std::vector<float>& out, const std::vector<const std::vector<float>*>& models,
                int64_t from, int64_t to) {
  const int64_t w = Samples(0.02);
  double worst = 0.0;
  std::vector<double> last = GainsOf(out, models, from, w);
  for (int64_t at = from + w; at + w <= to; at += w) {
    const std::vector<double> now = GainsOf(out, models, at, w);
    double step = 0.0;
    for (size_t k = 0; k < models.size(); ++k) {
      float peak = 0.0f;
      for (int64_t i = at - w; i < at + w; ++i) peak = std::max(peak, std::fabs((*models[k])[i]));
      step += std::fabs(now[k] - last[k]) * peak;
    }
    worst = std::max(worst, step);
    last = now;
  }
  return worst;
}

double Rms(const std::vector<float>& out, int64_t from, int64_t length) {
  double sum = 0.0;
  int64_t n = 0;
  for (int64_t i = std::max<int64_t>(0, from);
       i < from + length && i < static_cast<int64_t>(out.size()); ++i, ++n)
    sum += double(out[i]) * out[i];
  return n ? std::sqrt(sum / n) : 0.0;
}

// The largest step from one sample to the next in [from, to) of a channel.
float MaxStep(const std::vector<float>& s, int64_t from, int64_t to) {
  float step = 0.0f;
  for (int64_t i = std::max<int64_t>(1, from); i < to && i < static_cast<int64_t>(s.size()); ++i)
    step = std::max(step, std::fabs(s[i] - s[i - 1]));
  return step;
}

bool HasAudioDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (std::string(SDL_GetAudioDriver(i)) == name) return true;
  return false;
}

std::string RunGame(const std::string& env, const std::string& args) {
  return aerolune::test::RunShell(env + " " + AEROLUNE_EXE + " " + args + " 2>&1").output;
}

class DiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "SDL was built without its disk audio driver";
    dir = fs::temp_directory_path() / ("aerolune-disk-audio-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    engine::Resources::SetRoot(engine::ContentRoot());
    engine::RegisterAudioLoaders();
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(DiskAudioTest, MusicRotorCrossFadesAndCrashSoundAsPlayed) {
  const Script script;
  { std::ofstream(dir / "input.txt") << script.Text(); }
  const fs::path raw = dir / "output.raw", summaryPath = dir / "summary.json";
  // A small window keeps a software renderer ahead of the frame rate. Seed 48's first corridor
  // leaves the script's flight clear of the walls until the crash it plans.
  const std::string log =
      RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string(),
              "--window 320x180 --dt " + std::to_string(kDt) + " --seed 48 --frames " +
                  std::to_string(script.frames) + " --input " + (dir / "input.txt").string() +
                  " --data-dir " + (dir / "data").string() + " --summary " + summaryPath.string());
  if (log.find("No window could open") != std::string::npos)
    GTEST_SKIP() << "no offscreen GL for a windowed run:\n" << log;
  // The disk driver takes whatever the mixer asks for; the app says what that was.
  std::smatch format;
  ASSERT_TRUE(
      std::regex_search(log, format,
                        std::regex(R"(SDL_mixer on disk \((\d+) Hz, (\d+) channels, )"
                                   R"((signed|unsigned) (\d+)-bit( float)?( \S+-endian)?\))")))
      << log;
  ASSERT_EQ(std::stoi(format[1]), kRate);
  ASSERT_EQ(std::stoi(format[2]), 2);
  ASSERT_EQ(format[3], "signed");
  ASSERT_EQ(std::stoi(format[4]), 16);
  ASSERT_EQ(format[6], " little-endian");

  const nlohmann::json summary = nlohmann::json::parse(std::ifstream(summaryPath));
  ASSERT_EQ(summary["errors"], 0) << log;
  const std::vector<int64_t> frameAt = summary["audioFrames"].get<std::vector<int64_t>>();
  ASSERT_EQ(static_cast<int>(frameAt.size()), script.frames);
  // The mixer's buffer: the step in which the positions advance.
  int64_t buffer = 0;
  for (size_t f = 1; f < frameAt.size(); ++f)
    if (const int64_t d = frameAt[f] - frameAt[f - 1]; d > 0 && (buffer == 0 || d < buffer))
      buffer = d;
  ASSERT_GT(buffer, 0) << "the sound output never advanced";
  // The steps are paced to the wall clock, so game time keeps to the sound's clock. Ahead of it,
  // the game would see clips end early and cut them; a machine that cannot render that fast
  // lets it fall behind instead, the game then sees clips end late, and the timings below no
  // longer hold.
  double aheadMs = 0.0, behindMs = 0.0;
  for (int f = script.start; f < script.frames; ++f) {
    const double d = Ms(frameAt[f] - frameAt[script.start]) - 1000.0 * kDt * (f - script.start);
    behindMs = std::max(behindMs, d);
    aheadMs = std::max(aheadMs, -d);
  }
  std::printf("game time ran at most %.0f ms ahead of the sound and %.0f ms behind\n", aheadMs,
              behindMs);
  // One buffer of the output is the resolution of these positions.
  EXPECT_LE(aheadMs, Ms(buffer) + 5.0) << "game time ran ahead of the sound";
  if (behindMs > 300.0)
    GTEST_SKIP() << "the frames fell " << behindMs << " ms behind the sound's clock; this "
                 << "machine is too slow or too busy for a real-time recording";

  // Interleaved 16-bit little-endian stereo, written from the device's first callback on.
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int64_t count = static_cast<int64_t>(bytes.size()) / 4;
  ASSERT_GE(count, frameAt.back()) << "the recording ends before the last frame's position";
  std::vector<float> left(count), right(count), mono(count);
  for (int64_t i = 0; i < count; ++i) {
    auto sample = [&](int64_t b) {
      return static_cast<int16_t>(static_cast<uint8_t>(bytes[b]) |
                                  (static_cast<uint8_t>(bytes[b + 1]) << 8)) /
             32768.0f;
    };
    left[i] = sample(4 * i);
    right[i] = sample(4 * i + 2);
    mono[i] = 0.5f * (left[i] + right[i]);
  }

  const auto loop = LoadClip("Audio/copterLoop"), up = LoadClip("Audio/copterUp"),
             down = LoadClip("Audio/copterDown"), death1 = LoadClip("Audio/death1"),
             death2 = LoadClip("Audio/death2"), startClip = LoadClip("Audio/start");
  ASSERT_FALSE(loop.empty() || up.empty() || down.empty() || death1.empty() || death2.empty());

  // A scripted tap presses in its frame and lets go in the next, where the button acts.
  const int64_t tap = frameAt[script.start + 1];
  // Music from the menu: every quarter second from the first frames to the tap carries sound.
  ASSERT_GT(tap - frameAt[10], Samples(1.0)) << "the menu was too short to hear its music";
  for (int64_t at = frameAt[10]; at + Samples(0.25) <= tap; at += Samples(0.25))
    EXPECT_GT(Rms(mono, at, Samples(0.25)), 0.01) << "no music " << Ms(at) << " ms in";

  // The steady rotor starts with the run: within 50 ms of the tap, never before it.
  const Match rotor =
      Find(mono, loop, tap - Samples(0.1), tap + Samples(0.3), 0, Samples(0.25), buffer);
  EXPECT_GT(rotor.score, 0.6) << "no steady rotor after the first tap";
  EXPECT_GE(rotor.at, tap - Samples(0.001));
  EXPECT_LE(rotor.at - tap, Samples(0.050)) << Ms(rotor.at - tap) << " ms after the tap";

  // Holding: the rising variant starts at once and fades in while the steady loop fades out.
  const int64_t held = frameAt[script.rise];
  // Matched two seconds in, where it is mostly faded in and spun up past the steady rate.
  const Match rise =
      Find(mono, up, held - Samples(0.02), held + Samples(0.3), Samples(2.0), Samples(0.3), buffer);
  EXPECT_GT(rise.score, 0.5) << "no rising rotor after the hold";
  EXPECT_LE(rise.at - held, Samples(0.050)) << Ms(rise.at - held) << " ms after the hold";
  // The cross-fade lasts one step a frame for 101 steps.
  const int64_t riseEnd = frameAt[std::min(script.rise + 101, script.frames - 1)];
  std::vector<float> upModel(count, 0.0f), loopModel(count, 0.0f);
  for (int64_t i = rise.at; i < count && i - rise.at < static_cast<int64_t>(up.size()); ++i)
    upModel[i] = up[i - rise.at];
  for (int64_t i = rotor.at; i < count; ++i)
    loopModel[i] = loop[(i - rotor.at) % static_cast<int64_t>(loop.size())];
  const auto [upEarly, loopEarly] = Gains(mono, upModel, loopModel, rise.at, Samples(0.1));
  const auto [upLate, loopLate] =
      Gains(mono, upModel, loopModel, riseEnd - Samples(0.1), Samples(0.1));
  EXPECT_LT(upEarly, 0.2);
  EXPECT_GT(loopEarly, 0.8);
  EXPECT_GT(upLate, 0.8);
  EXPECT_LT(loopLate, 0.2);

  // The rising source: the rising variant, then the steady loop once the game sees it end.
  std::vector<float> upSide(count, 0.0f);
  const int64_t upEnd = rise.at + static_cast<int64_t>(up.size());
  for (int64_t i = rise.at; i < std::min(count, upEnd); ++i) upSide[i] = up[i - rise.at];
  const int64_t upSeam = SeamAfter(mono, loop, upEnd, buffer);
  for (int64_t i = upSeam; i < count; ++i)
    upSide[i] = loop[(i - upSeam) % static_cast<int64_t>(loop.size())];

  // Letting go: the falling variant starts half a second of game time later, in the fifteenth
  // frame after the release or the next. Its start is where the falling variant and the rising
  // source together explain the output best, over the second half of the fade.
  const int64_t released = frameAt[script.fall];
  const int64_t fallDue = frameAt[script.fall + 14];
  Match fall;
  for (int64_t at = (fallDue - Samples(0.1)) / buffer * buffer; at <= fallDue + Samples(0.6);
       at += buffer) {
    double aa = 0, bb = 0, ab = 0, ao = 0, bo = 0, oo = 0;
    for (int64_t i = at + Samples(1.0); i < at + Samples(1.9) && i < count; ++i) {
      const double a = down[static_cast<size_t>(i - at)], b = upSide[i], o = mono[i];
      aa += a * a, bb += b * b, ab += a * b, ao += a * o, bo += b * o, oo += o * o;
    }
    const double det = aa * bb - ab * ab;
    if (det <= 0.0 || oo <= 0.0) continue;
    const double ga = (ao * bb - bo * ab) / det, gb = (bo * aa - ao * ab) / det;
    // The share of the output's energy the two explain.
    const double explained = (ga * ao + gb * bo) / oo;
    if (explained > fall.score) fall = {at, explained};
  }
  EXPECT_GT(fall.score, 0.9) << "no falling rotor after the release";
  EXPECT_GE(fall.at, fallDue);
  EXPECT_LE(fall.at, frameAt[script.fall + 16] + Samples(0.05));
  std::printf(
      "rotor %+.1f ms (%.2f), rise %+.1f ms (%.2f, gain %.2f -> %.2f), fall %+.1f ms (%.2f)\n",
      Ms(rotor.at - tap), rotor.score, Ms(rise.at - held), rise.score, upEarly, upLate,
      Ms(fall.at - released), fall.score);

  // The crash: a death clip plays and the rotor stops. The falling source plays the falling
  // variant, then the steady loop once the game sees the variant end; where that loop starts is
  // found in the recording.
  std::vector<float> downModel(count, 0.0f), deathModel(count, 0.0f);
  const int64_t downEnd = fall.at + static_cast<int64_t>(down.size());
  for (int64_t i = fall.at; i < std::min(count, downEnd); ++i) downModel[i] = down[i - fall.at];
  const int64_t seam = SeamAfter(mono, loop, downEnd, buffer);
  for (int64_t i = seam; i < count; ++i)
    downModel[i] = loop[(i - seam) % static_cast<int64_t>(loop.size())];
  // A tenth of a second of either death clip, looked for everywhere after the fall began.
  Match crash = Find(mono, death1, fall.at + Samples(0.3), count, 0, Samples(0.1), buffer);
  const Match crash2 = Find(mono, death2, fall.at + Samples(0.3), count, 0, Samples(0.1), buffer);
  const auto& death = crash2.score > crash.score ? death2 : death1;
  if (crash2.score > crash.score) crash = crash2;
  ASSERT_GT(crash.score, 0.6) << "no death clip after the fall began";
  for (int64_t i = crash.at; i < count && i - crash.at < static_cast<int64_t>(death.size()); ++i)
    deathModel[i] = death[i - crash.at];
  const double rotorBefore =
      Gains(mono, downModel, upSide, crash.at - Samples(0.1), Samples(0.09)).first;
  const auto [rotorAfter, deathGain] =
      Gains(mono, downModel, deathModel, crash.at + Samples(0.02), Samples(0.3));
  EXPECT_GT(rotorBefore, 0.5) << "the falling rotor is not heard before the crash";
  EXPECT_LT(std::fabs(rotorAfter), 0.03) << "the rotor still sounds after the crash";
  EXPECT_GT(deathGain, 0.8);
  std::printf("crash %.0f ms into the fall (%.2f); falling rotor gain %.2f before, %.3f after\n",
              Ms(crash.at - fall.at), crash.score, rotorBefore, rotorAfter);

  // One loudness: the flight from the first tap to the crash sits in its window, the crash is
  // louder than the flight before it, the menu's music is near the flight's level, and no
  // sample comes within a decibel of full scale.
  {
    namespace lu = aerolune::loudness;
    const std::vector<lu::Channel> stereo{left, right};
    const auto at = [](int64_t sample) {
      return static_cast<size_t>(std::max<int64_t>(0, sample));
    };
    const double flight = lu::Integrated(stereo, kRate, at(tap), at(crash.at));
    const lu::Range flightShort = lu::ShortTerm(stereo, kRate, at(tap), at(crash.at));
    const double menu = lu::Integrated(stereo, kRate, at(frameAt[10]), at(tap));
    const int64_t deathEnd = crash.at + static_cast<int64_t>(death.size());
    const double crashLoudness = lu::Integrated(stereo, kRate, at(crash.at), at(deathEnd));
    const double peak = lu::SamplePeakDb(stereo, 0, static_cast<size_t>(count));
    std::printf(
        "loudness: flight %.1f LUFS (short-term %.1f to %.1f), crash %.1f, menu %.1f; peak %.1f "
        "dBFS\n",
        flight, flightShort.low, flightShort.high, crashLoudness, menu, peak);
    EXPECT_GE(flight, -16.0);
    EXPECT_LE(flight, -14.0);
    EXPECT_GT(crashLoudness, flight + 1.0) << "the crash is no louder than the flight";
    EXPECT_NEAR(menu, flight, 3.0) << "the menu's music is far from the flight's level";
    EXPECT_LT(peak, -1.0);
  }

  // No click at the cross-fades. Every source that sounds there is modelled (the start sound,
  // the rising variant, the steady loop on each source, the falling variant); the models' gains
  // may only creep from one 20 ms window to the next (checked as the sample step their changes
  // add), and no sample step may exceed what the clips themselves hold. The crash's cut is not a
  // cross-fade and is left out.
  // The start sound is started in the same frame as the steady rotor, so in the same buffer or,
  // when the mixer ran between the two, the next.
  const Match startAt = Find(mono, startClip, rotor.at - buffer, rotor.at + buffer, Samples(0.05),
                             Samples(0.2), buffer);
  std::vector<float> startModel(count, 0.0f);
  for (int64_t i = startAt.at; i < count && i - startAt.at < static_cast<int64_t>(startClip.size());
       ++i)
    startModel[i] = startClip[i - startAt.at];
  const int64_t fallEnd = std::min(crash.at - Samples(0.03), fall.at + (riseEnd - rise.at));
  const double riseStep = GainStep(mono, {&upModel, &loopModel, &startModel}, rise.at, riseEnd);
  const double fallStep = GainStep(mono, {&downModel, &upSide}, fall.at, fallEnd);
  std::printf("largest step the fades add: rise %.4f, fall %.4f\n", riseStep, fallStep);
  // A sound fade measures a few hundredths here (the fit's own noise: the variants resemble the
  // loop); a source cut to silence for one frame measures about a quarter of full scale.
  EXPECT_LT(riseStep, 0.1) << "the rise's cross-fade jumps";
  EXPECT_LT(fallStep, 0.1) << "the fall's cross-fade jumps";
  float clipStep = 0.0f;
  for (const auto* c : {&loop, &up, &down, &startClip})
    clipStep = std::max(clipStep, MaxStep(*c, 0, static_cast<int64_t>(c->size())));
  for (const auto& [name, from, to] : {std::tuple{"rise", rise.at - Samples(0.05), riseEnd},
                                       std::tuple{"fall", fall.at - Samples(0.05), fallEnd}}) {
    for (const auto* channel : {&left, &right})
      EXPECT_LE(MaxStep(*channel, from, to), 1.25f * clipStep + 0.01f)
          << "a step in the " << name << " (" << Ms(from) << " to " << Ms(to) << " ms)";
  }
}

}  // namespace
