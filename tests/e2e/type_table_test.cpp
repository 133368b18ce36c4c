// scripts/type_table: docs/REGISTERED_TYPES.md must be the table the code gives, and its names
// exactly the ones the program registers.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "E2eRun.h"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) { return e2e::read_text(p); }

// Works on a small source tree of its own, so a test can rename classes and break registrations
// without touching the real sources. Each test edits the tree with write, runs the script with
// table and then looks at the exit code and err.
class TypeTable : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = e2e::fresh_test_dir("playrooms-types");
    fs::create_directories(dir / "game/toys");
    fs::create_directories(dir / "docs");
    // Toy1 differs from its class name, so a mix-up of the two columns would show. Shelf.h puts a
    // forward declaration before a struct with no access word, two forms the header search has to
    // cope with.
    write("game/toys/Register.cpp", "void r() {\n  register_type<ToyTalk>(\"Toy1\");\n  register_type<Shelf>(\"Shelf\");\n}\n");
    write("game/toys/ToyTalk.h", "class ToyTalk : public engine::Behaviour {\n};\n");
    write("game/toys/Shelf.h", "class Shelf;\nstruct Shelf : engine::Behaviour {\n};\n");
  }
  void TearDown() override {
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::trunc) << text; }
  // Runs scripts/type_table on the small tree; keeps its error output; returns its exit code.
  int table(const std::string& args) {
    // args reaches the shell as it is, so callers must quote the paths in it.
    const std::string cmd = "python3 '" SOURCE_ROOT "/scripts/type_table' --root '" + dir.string() + "' " + args +
                            " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    // Replaced on each call: err holds the messages of the latest run only.
    err = read(dir / "err.txt");
    // system gives a wait status, not the exit code: on Linux an exit with 1 arrives as 256. A
    // script ended by a signal gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string err;
};

TEST(TypeTableOfTheGame, TheCommittedTableIsCurrentAndNamesEveryRegisteredType) {
  // popen reads standard output only, so 2>&1 brings the script's error messages into the failure
  // text as well.
  const std::string cmd = "python3 '" SOURCE_ROOT "/scripts/type_table' --check --exe '" PLAYROOMS_EXE "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // The output has been read to its end before this, so the script is not cut off while writing.
  // The result is 0 only for a normal exit with code 0.
  EXPECT_EQ(::pclose(p), 0) << out;
  const std::string doc = read(SOURCE_ROOT "/docs/REGISTERED_TYPES.md");
  EXPECT_NE(doc.find("| `Blinking1` | `MouthTalk` | game/interaction/MouthTalk.h |"), std::string::npos);
  EXPECT_NE(doc.find("| `Image` | `Image` | engine/include/engine/ui/Image.h |"), std::string::npos);
}

TEST_F(TypeTable, ATableLeftBehindByARenameFailsTheCheck) {
  // Writes the table that the later checks compare with. The check passing before the rename shows
  // that the failure afterwards comes from the rename.
  ASSERT_EQ(table(""), 0) << err;
  const std::string doc = read(dir / "docs/REGISTERED_TYPES.md");
  EXPECT_NE(doc.find("| `Toy1` | `ToyTalk` | game/toys/ToyTalk.h |"), std::string::npos) << doc;
  EXPECT_NE(doc.find("| `Shelf` | `Shelf` | game/toys/Shelf.h |"), std::string::npos) << doc;  // not the forward declaration
  EXPECT_EQ(table("--check"), 0) << err;

  fs::rename(dir / "game/toys/ToyTalk.h", dir / "game/toys/ToyVoice.h");
  write("game/toys/ToyVoice.h", "class ToyVoice : public engine::Behaviour {\n};\n");
  // The registered name stays Toy1, so only the class and header columns of its row are stale.
  write("game/toys/Register.cpp", "void r() {\n  register_type<ToyVoice>(\"Toy1\");\n  register_type<Shelf>(\"Shelf\");\n}\n");
  EXPECT_EQ(table("--check"), 1);
  EXPECT_NE(err.find("docs/REGISTERED_TYPES.md is out of date: run scripts/type_table"), std::string::npos) << err;
  EXPECT_EQ(read(dir / "docs/REGISTERED_TYPES.md"), doc);  // a check writes nothing
}

TEST_F(TypeTable, RegistrationsThatCannotBeTabledAreRefusedWithOneLineEach) {
  const struct {
    const char* registrations;
    const char* problem;
  } cases[] = {
      {"register_type<Ghost>(\"Ghost\");", "game/toys/Register.cpp: no header declares class Ghost (registered as \"Ghost\")"},
      {"register_type<ToyTalk>(\"Shelf\");", "\"Shelf\" is registered for Shelf and for ToyTalk"},
  };
  for (const auto& c : cases) {
    // Shelf stays registered in both cases, so the second one claims its name twice.
    write("game/toys/Register.cpp", std::string("void r() {\n  register_type<Shelf>(\"Shelf\");\n  ") + c.registrations + "\n}\n");
    EXPECT_EQ(table(""), 1) << c.registrations;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    // An uncaught Python exception also exits with 1, so the exit code alone could not tell a
    // refusal from a crash.
    EXPECT_EQ(err.find("Traceback"), std::string::npos) << err;
  }
}

TEST_F(TypeTable, NamesTheProgramRegistersAndTheSourcesDoNotFailTheCheck) {
  ASSERT_EQ(table(""), 0) << err;
  // The sources register Toy1 and Shelf. The cases print exactly those, one name more, one fewer,
  // and text that is not JSON, so a difference is caught in both directions.
  const struct {
    const char* printed;
    const char* problem;
  } cases[] = {
      {R"({"components": {"Toy1": {}, "Shelf": {}}})", ""},
      {R"({"components": {"Toy1": {}, "Shelf": {}, "Hidden": {}}})", "registered but not found in the sources: Hidden"},
      {R"({"components": {"Toy1": {}}})", "in the sources but not registered: Shelf"},
      {"not json", "cannot read the registered names"},
  };
  for (const auto& c : cases) {
    // A shell script plays the program: it ignores its arguments and prints the case's text. The
    // quotes around END keep the shell from expanding anything in that text.
    write("fake_playrooms", std::string("#!/bin/sh\ncat <<'END'\n") + c.printed + "\nEND\n");
    ::chmod((dir / "fake_playrooms").c_str(), 0755);
    const bool agrees = std::string(c.problem).empty();
    EXPECT_EQ(table("--check --exe '" + (dir / "fake_playrooms").string() + "'"), agrees ? 0 : 1) << c.printed;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
  }
}

}  // namespace
