// Stored settings benchmarks: a table of named frame workloads, each "set N keys, then commit()".
// Goal: a frame with 1,000 mixed writes commits in at most 5 ms (release build); while another
// program holds the write lock, a frame with a write costs well under a millisecond on average
// (the lock is tried about every half second, not at every frame).
// The store lives in $PLAYROOMS_BENCH_DIR, else a fresh folder under the system temp folder.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;

struct Workload {
  const char* name;
  int writes;     // set calls per frame, cycling int, float, string
  int key_space;  // distinct keys the writes go to
};

const Workload kWorkloads[] = {
    {"frame/empty", 0, 1},
    {"frame/1_write", 1, 1},
    {"frame/30_writes_layout", 30, 300},  // a first scene visit: 3 floats for 10 objects
    {"frame/1000_mixed_writes", 1000, 1000},
    {"frame/1000_mixed_writes_new_keys", 1000, 1 << 30},  // every write inserts a row
};

bool made_root = false;

const fs::path& bench_dir() {
  static const fs::path root = [] {
    if (const char* d = getenv("PLAYROOMS_BENCH_DIR")) return fs::path(d);
    std::string pattern = (fs::temp_directory_path() / "playrooms-bench-store-XXXXXX").string();
    made_root = mkdtemp(pattern.data()) != nullptr;
    return made_root ? fs::path(pattern) : fs::temp_directory_path() / "playrooms-bench-store";
  }();
  return root;
}

void run_frames(benchmark::State& state, const Workload& w) {
  const fs::path dir = bench_dir() / w.name;
  fs::remove_all(dir);
  if (!Settings::open(dir)) {
    state.SkipWithError("cannot open the settings store");
    return;
  }
  long long frame = 0, next = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < w.writes; ++i, ++next) {
      const long long slot = next % w.key_space;
      // Values change every frame, so no write is skipped as unchanged.
      const std::string key = "key" + std::to_string(slot);
      switch (slot % 3) {
        case 0: Settings::set_int(key, static_cast<int>(frame * 7 + i)); break;
        case 1: Settings::set_float(key, static_cast<float>(frame) * 0.25f + static_cast<float>(i)); break;
        default: Settings::set_string(key, "value " + std::to_string(frame) + "/" + std::to_string(i)); break;
      }
    }
    Settings::commit();
  }
  state.counters["writes_per_frame"] = w.writes;
  Settings::close();
  fs::remove_all(dir);
}

void read_keys(benchmark::State& state) {
  const fs::path dir = bench_dir() / "reads";
  fs::remove_all(dir);
  Settings::open(dir);
  for (int i = 0; i < 1000; ++i) Settings::set_float("xObject" + std::to_string(i) + "Selection", static_cast<float>(i));
  Settings::commit();
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("xObject" + std::to_string(i) + "Selection");
  for (auto _ : state) {
    float sum = 0;
    for (const std::string& k : keys) sum += Settings::get_float(k);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["reads_per_iteration"] = 1000;
  Settings::close();
  fs::remove_all(dir);
}

// One write a frame while another connection holds the write lock for the whole run.
void locked_frames(benchmark::State& state) {
  const fs::path dir = bench_dir() / "locked";
  fs::remove_all(dir);
  Settings::open(dir);
  Settings::close();
  sqlite3* other = nullptr;
  if (sqlite3_open((dir / "settings.db").c_str(), &other) != SQLITE_OK ||
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot hold the lock");
    sqlite3_close(other);
    return;
  }
  Settings::open(dir);
  int frame = 0;
  for (auto _ : state) {
    Settings::set_int("stars", ++frame);
    Settings::commit();
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Settings::close();
  fs::remove_all(dir);
}

const bool registered = [] {
  engine::log::set_console(false);
  for (const Workload& w : kWorkloads)
    benchmark::RegisterBenchmark(w.name, [&w](benchmark::State& s) { run_frames(s, w); })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("reads/1000_get_float", read_keys)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame/1_write_while_locked", locked_frames)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (made_root) fs::remove_all(bench_dir());
  return 0;
}
