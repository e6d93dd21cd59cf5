// The helicopter's rotor: a steady loop and rising/falling variants that hand over to it.
// Relies on Noise, Biquad and Oscillator; the blade phase is integrated from the rate.
#include "tools/synth/Rotor.h"

#include <cmath>
#include <vector>

#include "tools/synth/Biquad.h"
#include "tools/synth/Constants.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

namespace aerolune::synth {

namespace {
constexpr double kSpunUp = 1.3;

double Ease(double x) {
  x = std::fmin(1.0, std::fmax(0.0, x));
  return x * x * (3.0 - 2.0 * x);
}

// From a to b between t0 and t1, eased.
double Ramp(double t, double t0, double t1, double a, double b) {
  return a + (b - a) * Ease((t - t0) / (t1 - t0));
}

// The whole voice; the same seeds for every clip so the variants sound like one machine.
class RotorVoice {
 public:
  float Next(double rate, double intensity, double bladePhase) {
    const double p = bladePhase - std::floor(bladePhase);
    // The blade slap: quiet between beats, peaking a third of the way through.
    const double slap = std::pow(std::sin(kPi * std::pow(p, 0.7)), 4.0);
    // The body of the sound swells with the blade too, which keeps the seam silent.
    const double body = std::pow(std::sin(kPi * p), 2.0);

    whupBand_.Tune(320.0 * rate * (0.75 + 0.25 * intensity), 1.1);
    const double whup = whupBand_.Process(pink_.Next()) * 2.6;
    const double thump = thump_.Next(62.0 * rate);
    rumbleLow_.Tune(170.0 * (0.8 + 0.2 * rate));
    const double rumble = rumbleLow_.Process(brown_.Next());
    const double hum = 0.6 * hum_.Next(4.0 * Rotor::kBeatHz * rate) +
                       0.25 * hum2_.Next(8.0 * Rotor::kBeatHz * rate);
    const double whine = whine_.Next(1480.0 * rate);
    airHigh_.Tune(2600.0 * rate);
    const double air = airHigh_.Process(white_.Next());

    const double level = 0.85 + 0.15 * intensity;
    const double out = slap * (0.55 * whup + 0.35 * thump + 0.05 * air * intensity) +
                       body * (0.45 * rumble + 0.14 * hum + 0.012 * whine * intensity);
    return static_cast<float>(out * level);
  }

 private:
  Noise pink_{Noise::Colour::Pink, 0xB1ADE5};
  Noise brown_{Noise::Colour::Brown, 0x0DDBA11};
  Noise white_{Noise::Colour::White, 0xA1A};
  Biquad whupBand_{Biquad::Type::BandPass, 320.0, 1.1};
  Biquad rumbleLow_{Biquad::Type::LowPass, 170.0};
  Biquad airHigh_{Biquad::Type::HighPass, 2600.0};
  Oscillator thump_{Oscillator::Wave::Sine};
  Oscillator hum_{Oscillator::Wave::Sine};
  Oscillator hum2_{Oscillator::Wave::Sine};
  Oscillator whine_{Oscillator::Wave::Triangle, 0.25};
};
}  // namespace

Signal Rotor::Render(const Shape& shape, double minimumSeconds) {
  RotorVoice voice;
  // Run the filters for a while first so the clip does not open on their start-up transient.
  for (size_t i = 0; i < Frames(1.0); ++i) voice.Next(1.0, 1.0, 0.5);

  std::vector<float> out;
  double phase = 0.0;
  for (size_t i = 0;; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const bool shaped = t < shape.shapedSeconds;
    const double rate = shaped ? shape.rate(t) : 1.0;
    const double intensity = shaped ? shape.intensity(t) : 1.0;
    // Stop exactly on a beat boundary, where the voice is silent and the steady loop begins.
    if (!shaped && t >= minimumSeconds && std::fabs(phase - std::round(phase)) < 0.5 / 3675.0 &&
        i > 0)
      break;
    out.push_back(voice.Next(rate, intensity, phase));
    phase += kBeatHz * rate / kSampleRate;
  }
  return Signal::Mono(std::move(out));
}

Signal Rotor::Steady(int beats) {
  const Shape shape{[](double) { return 1.0; }, [](double) { return 1.0; }, 0.0};
  Signal s = Render(shape, beats / kBeatHz - 0.5 / kSampleRate);
  return s;
}

Signal Rotor::Rising() {
  Shape shape;
  shape.rate = [](double t) {
    return t < 2.4 ? Ramp(t, 0.0, 0.45, 1.0, kSpunUp) : Ramp(t, 2.4, 3.0, kSpunUp, 1.0);
  };
  shape.intensity = [](double t) {
    return t < 2.4 ? Ramp(t, 0.0, 0.35, 1.0, 1.25) : Ramp(t, 2.4, 3.0, 1.25, 1.0);
  };
  shape.shapedSeconds = 3.0;
  // Half a second at rest before the end, so the steady loop continues what the ear expects.
  return Render(shape, 3.5);
}

Signal Rotor::Falling() {
  Shape shape;
  shape.rate = [](double t) {
    return t < 0.7 ? Ramp(t, 0.0, 0.7, kSpunUp, 0.9) : Ramp(t, 0.7, 1.5, 0.9, 1.0);
  };
  shape.intensity = [](double t) {
    return t < 0.7 ? Ramp(t, 0.0, 0.6, 1.25, 0.85) : Ramp(t, 0.7, 1.5, 0.85, 1.0);
  };
  shape.shapedSeconds = 1.5;
  return Render(shape, 2.0);
}

}  // namespace aerolune::synth
