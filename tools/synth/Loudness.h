// Programme loudness as broadcasters measure it: K-weighting, 400 ms blocks with 75 % overlap,
// the absolute (-70 LUFS) and relative (-10 LU) gates, short-term 3 s windows, sample peak.
// Relies on the standard library only. The disk-audio test measures the mixed output with it;
// the synthesiser masters each clip by its own gated RMS (Mastering.cpp).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace aerolune::loudness {

// One channel's samples, at `rate` Hz; a stereo mix is two of these.
using Channel = std::vector<float>;

inline constexpr double kSilence = -std::numeric_limits<double>::infinity();

// The two K-weighting stages (a high shelf for the head, a high-pass for the ear), derived
// for any sample rate; at 48 kHz they give the published coefficients.
inline std::vector<double> KWeighted(const Channel& in, double rate) {
  struct Stage {
    double b0, b1, b2, a1, a2;
  };
  const double pi = 3.14159265358979323846;
  double k = std::tan(pi * 1681.974450955533 / rate);
  const double q = 0.7071752369554196, vh = std::pow(10.0, 3.999843853973347 / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  const Stage shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                    (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                    (1.0 - k / q + k * k) / a0};
  k = std::tan(pi * 38.13547087602444 / rate);
  const double q2 = 0.5003270373238773;
  a0 = 1.0 + k / q2 + k * k;
  const Stage highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
  std::vector<double> out(in.begin(), in.end());
  for (const Stage& s : {shelf, highPass}) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : out) {
      const double y = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
      x2 = x1, x1 = v, y2 = y1, y1 = y;
      v = y;
    }
  }
  return out;
}

// Mean squares of the K-weighted channels summed, over windows of `window` samples every
// `step` samples within [from, to).
inline std::vector<double> BlockPowers(const std::vector<Channel>& channels, double rate,
                                       size_t from, size_t to, size_t window, size_t step) {
  std::vector<double> powers;
  if (channels.empty() || window == 0 || step == 0) return powers;
  to = std::min(to, channels[0].size());
  if (to <= from || to - from < window) return powers;
  std::vector<std::vector<double>> weighted;
  for (const Channel& c : channels) {
    const Channel part(c.begin() + static_cast<std::ptrdiff_t>(from),
                       c.begin() + static_cast<std::ptrdiff_t>(to));
    weighted.push_back(KWeighted(part, rate));
  }
  for (size_t at = 0; at + window <= to - from; at += step) {
    double sum = 0.0;
    for (const auto& w : weighted)
      for (size_t i = at; i < at + window; ++i) sum += w[i] * w[i];
    powers.push_back(sum / static_cast<double>(window));
  }
  return powers;
}

inline double PowerToLufs(double power) {
  return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : kSilence;
}

// Gated integrated loudness of [from, to), in LUFS; silence reads as minus infinity.
inline double Integrated(const std::vector<Channel>& channels, double rate, size_t from,
                         size_t to) {
  const auto blocks = BlockPowers(channels, rate, from, to, static_cast<size_t>(0.4 * rate),
                                  static_cast<size_t>(0.1 * rate));
  auto meanAbove = [&](double gate) {
    double sum = 0.0;
    size_t n = 0;
    for (double p : blocks)
      if (PowerToLufs(p) > gate) sum += p, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double ungated = meanAbove(-70.0);
  if (ungated <= 0.0) return kSilence;
  return PowerToLufs(meanAbove(PowerToLufs(ungated) - 10.0));
}

struct Range {
  double low = kSilence, high = kSilence;
};

// The quietest and loudest short-term (3 s) loudness over [from, to), stepped by 100 ms.
inline Range ShortTerm(const std::vector<Channel>& channels, double rate, size_t from, size_t to) {
  Range r;
  const auto windows = BlockPowers(channels, rate, from, to, static_cast<size_t>(3.0 * rate),
                                   static_cast<size_t>(0.1 * rate));
  if (windows.empty()) return r;
  const auto [lo, hi] = std::minmax_element(windows.begin(), windows.end());
  return {PowerToLufs(*lo), PowerToLufs(*hi)};
}

// The largest sample magnitude of any channel over [from, to), in dBFS.
inline double SamplePeakDb(const std::vector<Channel>& channels, size_t from, size_t to) {
  float peak = 0.0f;
  for (const Channel& c : channels)
    for (size_t i = from; i < std::min(to, c.size()); ++i) peak = std::max(peak, std::fabs(c[i]));
  return peak > 0.0f ? 20.0 * std::log10(peak) : kSilence;
}

}  // namespace aerolune::loudness
