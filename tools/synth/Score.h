// The music's notes: chord progression, bass, arpeggio, lead and drum patterns per bar.
// Relies on a compact text notation for the lead ("E5:3 G5:4 R:2", lengths in sixteenths).
#pragma once

#include <string>
#include <vector>

namespace aerolune::synth {

class Score {
 public:
  enum class Part { Lead, Arp, Pad, Bass, Kick, Snare, Hat, OpenHat };

  struct Note {
    Part part;
    double beat;    // from the start of the loop
    double length;  // beats
    int midi;       // 0 for drums
    double velocity;
  };

  static constexpr int kBars = 32;
  static constexpr int kBeatsPerBar = 4;
  static constexpr double kTempo = 112.0;  // beats per minute

  // Every note of one pass through the loop; the last bar leads back into the first.
  static std::vector<Note> Notes();

  // "C#5" -> 73. Throws std::invalid_argument on anything else.
  static int Midi(const std::string& name);
  // Lead notation for one bar starting at `beat`; throws unless it fills exactly 16 sixteenths.
  static void AddLine(std::vector<Note>& into, const std::string& bar, double beat);
};

}  // namespace aerolune::synth
