// What a recording costs around the frames: reading one that starts from a large saved store,
// writing that store into an empty data folder, and the content fingerprint a recording and
// its replay work out.
// Relies on Google Benchmark, Replay, InputScript, Preferences and the real content folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Replay.h"
#include "engine/content/ContentFingerprint.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

namespace {

namespace fs = std::filesystem;

std::string RecordingWithPreferences(int rows) {
  std::string text = "version " AEROLUNE_VERSION "\ncontent 0123456789abcdef\n";
  for (int i = 0; i < rows; ++i) text += "pref Key" + std::to_string(i) + " int 7\n";
  return text + "0 dt 0.016666668\n1 end -\n";
}

// Parsing a recording whose header holds state.range(0) saved preferences.
void BM_ParseRecordingWithPreferences(benchmark::State& state) {
  const std::string text = RecordingWithPreferences(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::InputScript::Parse(text, "rec.txt"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseRecordingWithPreferences)->Arg(100000)->Unit(benchmark::kMillisecond);

// Writing them into an empty store on disk, as a replay's start does (one commit for all).
void BM_ApplyRecordedPreferences(benchmark::State& state) {
  engine::Log::ClearSinks();
  const engine::InputScript script = engine::InputScript::Parse(
      RecordingWithPreferences(static_cast<int>(state.range(0))), "rec.txt");
  const fs::path dir = fs::temp_directory_path() / ("aerolune-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    auto store = engine::Preferences::Open(dir.string());
    state.ResumeTiming();
    aerolune::ApplyRecordedPreferences(script, *store);
  }
  fs::remove_all(dir);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyRecordedPreferences)->Arg(100000)->Unit(benchmark::kMillisecond);

// The fingerprint of the game's whole content folder.
void BM_ContentFingerprint(benchmark::State& state) {
  const std::string root = engine::ContentRoot();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ContentFingerprint(root));
}
BENCHMARK(BM_ContentFingerprint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
