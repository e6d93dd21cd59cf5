// Command line of the synthesiser: renders every clip as a WAV file into one folder.
// Relies on ClipSet for the sounds and WavWriter for the files; prints a level summary.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/synth/ClipSet.h"
#include "tools/synth/Constants.h"
#include "tools/synth/Mastering.h"
#include "tools/synth/WavWriter.h"

int main(int argc, char** argv) {
  using namespace aerolune::synth;
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth <output folder>\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::printf("%-14s %3s %8s %9s %9s %10s\n", "clip", "ch", "seconds", "peak dB", "rms dB",
                "gated dB");
    for (const Clip& clip : ClipSet::RenderAll()) {
      WriteWav((folder / (clip.name + ".wav")).string(), clip.signal);
      std::printf("%-14s %3d %8.3f %9.2f %9.2f %10.2f\n", clip.name.c_str(), clip.signal.Channels(),
                  static_cast<double>(clip.signal.Frames()) / kSampleRate, PeakDb(clip.signal),
                  RmsDb(clip.signal), GatedLoudnessDb(clip.signal));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
