// The music's notes: chord progression, bass, arpeggio, lead and drum patterns per bar.
// Relies on a compact text notation for the lead; the arrangement builds up over four sections.
#include "tools/synth/Score.h"

#include <array>
#include <sstream>
#include <stdexcept>

namespace aerolune::synth {

namespace {
struct Chord {
  int bassRoot;                // MIDI, second octave
  std::array<int, 3> voicing;  // close voicing around middle C
};

Chord ChordNamed(const std::string& name) {
  if (name == "C") return {36, {60, 64, 67}};
  if (name == "G") return {43, {59, 62, 67}};
  if (name == "Am") return {45, {60, 64, 69}};
  if (name == "F") return {41, {60, 65, 69}};
  if (name == "Em") return {40, {59, 64, 67}};
  throw std::invalid_argument("unknown chord " + name);
}

// Four sections of eight bars: intro, theme, a softer turn through the relative minor, reprise.
// The last bar sits on G so the loop falls back onto C.
const char* const kChords[Score::kBars] = {"C",  "G", "Am", "F",  "C",  "G", "F", "G",  //
                                           "C",  "G", "Am", "F",  "C",  "G", "F", "G",  //
                                           "Am", "F", "C",  "G",  "Am", "F", "G", "G",  //
                                           "F",  "G", "Em", "Am", "F",  "G", "C", "G"};

// Lead for bars 9..32; bars 1..8 leave the arpeggio alone.
const char* const kLead[24] = {"E5:3 E5:1 G5:4 E5:2 D5:2 C5:4",
                               "D5:6 B4:2 G4:4 B4:4",
                               "C5:3 C5:1 E5:4 A5:4 G5:4",
                               "F5:6 E5:2 C5:4 A4:4",
                               "E5:3 E5:1 G5:4 C6:4 B5:2 A5:2",
                               "G5:6 D5:2 B4:4 D5:4",
                               "C5:4 A4:2 C5:2 F5:4 E5:4",
                               "D5:8 R:4 B4:2 D5:2",
                               "A4:4 C5:4 E5:8",
                               "F5:4 E5:4 C5:8",
                               "G4:4 C5:4 E5:4 G5:4",
                               "D5:12 B4:4",
                               "A4:4 C5:4 E5:4 A5:4",
                               "A5:4 G5:4 F5:4 C5:4",
                               "B4:4 D5:4 G5:8",
                               "F5:4 D5:4 B4:4 G4:4",
                               "A5:6 G5:2 F5:4 C5:4",
                               "B4:4 D5:4 G5:6 F5:2",
                               "E5:6 G5:2 B5:4 G5:4",
                               "A5:8 E5:4 C5:4",
                               "F5:4 A5:4 C6:4 A5:4",
                               "G5:6 F5:2 D5:4 B4:4",
                               "C5:4 E5:4 G5:4 E5:4",
                               "D5:8 B4:4 G4:4"};

void Drums(std::vector<Score::Note>& n, int bar, double beat) {
  using P = Score::Part;
  const int section = bar / 8;
  const bool intro = bar < 4;
  for (int e = 0; e < 8; ++e) {  // eighths
    const double at = beat + e * 0.5;
    const bool onBeat = e % 2 == 0;
    const double hatLevel = intro ? 0.35 : (onBeat ? 0.45 : 0.6);
    n.push_back(
        {e == 7 && section >= 1 && bar % 2 == 1 ? P::OpenHat : P::Hat, at, 0.25, 0, hatLevel});
    if (section == 2 && !intro) n.push_back({P::Hat, at + 0.25, 0.25, 0, 0.25});
  }
  n.push_back({P::Kick, beat, 0.5, 0, 1.0});
  if (intro) return;
  n.push_back({P::Kick, beat + 2.0, 0.5, 0, 0.9});
  if (section >= 1 && bar % 4 == 3) n.push_back({P::Kick, beat + 2.5, 0.5, 0, 0.6});
  const double snare = section == 0 ? 0.6 : 0.85;
  n.push_back({P::Snare, beat + 1.0, 0.5, 0, snare});
  if (bar == Score::kBars - 1) {
    // A rising fill on the last beat carries the loop back to its start.
    for (int s = 0; s < 4; ++s)
      n.push_back({P::Snare, beat + 3.0 + 0.25 * s, 0.25, 0, 0.45 + 0.15 * s});
  } else {
    n.push_back({P::Snare, beat + 3.0, 0.5, 0, snare});
  }
}
}  // namespace

int Score::Midi(const std::string& name) {
  static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    throw std::invalid_argument("bad note " + name);
  int semis = kSteps[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#')
    ++semis, ++at;
  else if (name[at] == 'b')
    --semis, ++at;
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9')
    throw std::invalid_argument("bad note " + name);
  return 12 * (name[at] - '0' + 1) + semis;
}

void Score::AddLine(std::vector<Note>& into, const std::string& bar, double beat) {
  std::istringstream in(bar);
  std::string token;
  int sixteenths = 0;
  while (in >> token) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("bad token " + token);
    const int length = std::stoi(token.substr(colon + 1));
    const std::string pitch = token.substr(0, colon);
    if (pitch != "R")
      into.push_back({Part::Lead, beat + sixteenths / 4.0, length / 4.0, Midi(pitch), 0.8});
    sixteenths += length;
  }
  if (sixteenths != 16) throw std::invalid_argument("bar does not fill 4/4: " + bar);
}

std::vector<Score::Note> Score::Notes() {
  std::vector<Note> n;
  for (int bar = 0; bar < kBars; ++bar) {
    const double beat = bar * kBeatsPerBar;
    const Chord chord = ChordNamed(kChords[bar]);
    const int section = bar / 8;

    for (int tone : chord.voicing) n.push_back({Part::Pad, beat, 3.8, tone, 0.55});

    // Bass: held roots while the loop opens, then a bouncing eighth pattern.
    if (bar < 4) {
      n.push_back({Part::Bass, beat, 1.9, chord.bassRoot, 0.9});
      n.push_back({Part::Bass, beat + 2.0, 1.9, chord.bassRoot, 0.8});
    } else {
      static const int kOffsets[8] = {0, 0, 12, 0, 0, 12, 0, 7};
      for (int e = 0; e < 8; ++e)
        n.push_back({Part::Bass, beat + e * 0.5, 0.4, chord.bassRoot + kOffsets[e],
                     e % 2 == 0 ? 0.95 : 0.7});
    }

    // Arpeggio: up and down the chord an octave above the pad; softer under the lead.
    static const int kPattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    const std::array<int, 4> tones = {chord.voicing[0] + 12, chord.voicing[1] + 12,
                                      chord.voicing[2] + 12, chord.voicing[0] + 24};
    const double arpLevel = section == 0 || section == 2 ? 0.55 : 0.32;
    for (int s = 0; s < 16; ++s)
      n.push_back({Part::Arp, beat + s * 0.25, 0.2, tones[kPattern[s % 8]],
                   arpLevel * (s % 4 == 0 ? 1.0 : 0.75)});

    if (bar >= 8) AddLine(n, kLead[bar - 8], beat);
    Drums(n, bar, beat);
  }
  return n;
}

}  // namespace aerolune::synth
