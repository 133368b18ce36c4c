// A headless run is a function of its inputs: the same script through a loading scene into the
// saloon gives the same log, stored settings and last frame on a quiet machine and on one whose
// every core is busy.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "E2eRun.h"

namespace {

using namespace e2e;

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every stored setting as "key type value" lines, in key order.
std::string dump_settings(const fs::path& db_file) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(db_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open " + db_file.string();
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < 3; ++c) {
        const auto* v = sqlite3_column_text(st, c);
        out += v ? reinterpret_cast<const char*>(v) : "";
        out += c == 2 ? '\n' : ' ';
      }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// One spinning child process per core for as long as it lives.
class CpuBurners {
 public:
  CpuBurners() {
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~CpuBurners() {
    for (pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }
  CpuBurners(const CpuBurners&) = delete;
  CpuBurners& operator=(const CpuBurners&) = delete;

 private:
  std::vector<pid_t> pids_;
};

TEST_F(Run, TheSameScriptGivesTheSameLogSettingsAndFrameUnderAnyLoad) {
  // The loading bar is caught early (it rises with the load's progress), and the tap on the
  // prompt comes shortly after it shows: a run whose load lagged would show another bar, miss
  // the prompt, log differently and store different stars.
  const std::string script = R"([
    {"wait": 4.5}, {"tap": "CloseGDPRPanel"}, {"tap": "Play"}, {"wait": 0.5}, {"tap": "Room_Saloon"}, {"wait": 0.25},
    {"screenshot": "loading.png"},
    {"wait": 6.25}, {"tap": "TapToContinue"},
    {"wait": 1}, {"tap": "HiddenStar1"}, {"wait": 1}, {"tap": "CharacterToggle"}, {"wait": 1.6}, {"tap": "KidButton"},
    {"wait": 0.6}, {"drag": ["char2", [900, 950]], "seconds": 0.6}, {"wait": 1}, {"tap": "Door4"}, {"wait": 0.5}])";
  struct Result {
    std::string log, settings, loading, frame;
  };
  const auto play = [&](const char* name) {
    fs::remove_all(dir / "data");
    fs::remove(dir / "log.txt");
    const int rc = run(script, "--seed 7 --log log.txt --screenshot end.png", "", GAME_CONTENT);
    EXPECT_EQ(rc, 0) << name << ": " << stderr_text;
    // Wall-clock stamps differ from run to run; the game time of each line may not.
    return Result{log_messages(read_text(dir / "log.txt"), true), dump_settings(dir / "data" / "settings.db"), read_text(dir / "loading.png"),
                  read_text(dir / "end.png")};
  };
  const Result quiet = play("quiet");
  Result busy;
  {
    CpuBurners burners;
    busy = play("busy");
  }
  ASSERT_NE(quiet.log.find("] info Scene 'Saloon' loaded"), std::string::npos) << quiet.log;  // with its game time
  EXPECT_FALSE(quiet.settings.empty());
  EXPECT_EQ(quiet.log, busy.log);
  EXPECT_EQ(quiet.settings, busy.settings);
  EXPECT_FALSE(quiet.loading.empty());
  EXPECT_TRUE(quiet.loading == busy.loading) << "the loading screens differ";
  EXPECT_FALSE(quiet.frame.empty());
  EXPECT_TRUE(quiet.frame == busy.frame) << "the last frames differ";
}

}  // namespace
