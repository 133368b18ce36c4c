// The content tools: scripts/format_content (canonical form, comments, defaults, bad input) and
// the defaults table it reads, which must be the one the engine prints.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// Formatter tests run the Python script on files in a fresh folder, against a small defaults table
// written there, so their expected texts do not depend on the real table. The last two tests run
// the game's executable instead.
class ContentTools : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = e2e::fresh_test_dir("playrooms-tools");
    fs::create_directories(dir / "scenes");
    // The table has three groups: an object's own keys, its transform, and for each component type
    // the enabled flag and the fields. A value can only count as a default if it is listed here,
    // which is why "size" and "sprite" survive formatting below.
    std::ofstream(dir / "defaults.json") << R"({"object": {"tag": "Untagged", "layer": 0, "active": true},
      "transform": {"pos": [0, 0, 0], "rot": [0, 0, 0], "scale": [1, 1, 1]},
      "components": {"Image": {"enabled": true, "fields": {"raycast_target": true, "color": [1, 1, 1, 1], "fill_amount": 1.0}}}})";
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code, a failed removal does not throw out of the teardown.
    fs::remove_all(dir, ec);
  }
  // Runs a command in `dir`; keeps its output; returns its exit code.
  int sh(const std::string& command) {
    // Paths in the command are relative to the test's folder. Both output files are overwritten by
    // each call, so out and err hold the last command's text only.
    const std::string cmd = "cd '" + dir.string() + "' && " + command + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    out = read(dir / "out.txt");
    err = read(dir / "err.txt");
    // A command ended by a signal gives -1, which no expected exit code equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int format(const std::string& args) {
    // The defaults option comes first, so that args can hold further options as well as the files,
    // as in "--check scenes/a.json".
    return sh("python3 '" SOURCE_ROOT "/scripts/format_content' --defaults defaults.json " + args);
  }

  fs::path dir;
  std::string out, err;
};

TEST_F(ContentTools, TheFormatterKeepsCommentsAndLeavesOutOnlyDefaultsThatChangeNothing) {
  // The lamp spells its defaults in shorter forms: color [1, 1, 1] stands for [1, 1, 1, 1], pos
  // [0, 0] for [0, 0, 0], and the single numbers scale 1 and rot 0.0 for three equal ones. All of
  // these must go, while raycast_target false differs from the table and must stay.
  const std::string verbose = R"(// A room.
[
 {
  "components": [ { "raycast_target": false, "type": "Image", "color": [1, 1, 1], "enabled": true, "fill_amount": 1.0 } ],
  "name": "Lamp", "id": "lamp",  // the lamp
  "layer": 0, "active": true, "tag": "Untagged",
  "transform": {"size": [100, 100], "pos": [
    0,
    0], "scale": 1, "rot": 0.0},
  "children": [
   // an instance keeps every override; the objects it adds are full objects
   {"prefab": "p", "id": "i", "active": true, "transform": {"pos": [0, 0]}, "components": {"Image": {"raycast_target": true}},
    "set": {"a": {"children": [{"layer": 0, "id": "tip", "components": [{"fill_amount": 1.0, "type": "Image"}]}],
                  "layer": 0, "components": {"Image": {"color": [1, 1, 1, 1]}}}},
    "children": [{"id": "extra", "layer": 2, "components": [{"type": "Image", "raycast_target": true, "fill_amount": 0.50,
                  "sprite": "art/a_rather_long_path/that_goes/on_and_on/for_a_while/so_that_it_cannot_fit.svg"}]}]},
   {"id": "dot", "transform": {"pos": [1, // x
      2]}}
  ]
  /* the end of the lamp's children */
 }
]
)";
  // The instance "i" keeps active, pos and raycast_target although they equal the defaults, since
  // there they override the template. The objects it adds, "tip" and "extra", lose theirs. Numbers
  // keep their spelling (0.50), keys get a fixed order with id first and children last, and the
  // comment inside the pos of "dot" forces that array onto several lines.
  const std::string canonical = R"(// A room.
[
  {
    "id": "lamp",  // the lamp
    "name": "Lamp",
    "transform": {"size": [100, 100]},
    "components": [{"type": "Image", "raycast_target": false}],
    "children": [
      // an instance keeps every override; the objects it adds are full objects
      {
        "prefab": "p",
        "id": "i",
        "active": true,
        "transform": {"pos": [0, 0]},
        "components": {"Image": {"raycast_target": true}},
        "set": {
          "a": {
            "layer": 0,
            "components": {"Image": {"color": [1, 1, 1, 1]}},
            "children": [{"id": "tip", "components": [{"type": "Image"}]}]
          }
        },
        "children": [
          {
            "id": "extra",
            "layer": 2,
            "components": [
              {
                "type": "Image",
                "fill_amount": 0.50,
                "sprite": "art/a_rather_long_path/that_goes/on_and_on/for_a_while/so_that_it_cannot_fit.svg"
              }
            ]
          }
        ]
      },
      {
        "id": "dot",
        "transform": {
          "pos": [
            1,  // x
            2
          ]
        }
      }
    ]
    /* the end of the lamp's children */
  }
]
)";
  std::ofstream(dir / "scenes/room.json") << verbose;
  ASSERT_EQ(format("scenes/room.json"), 0) << err;
  EXPECT_EQ(read(dir / "scenes/room.json"), canonical);
  EXPECT_EQ(format("--check scenes/room.json"), 0) << out << err;  // the canonical form is its own canonical form
  // Outside scenes and prefabs nothing is left out: only the layout changes.
  std::ofstream(dir / "build.json") << R"({"layers": {"0": "Default"}, "tags": ["a",
    "b"], "scenes": [{"name": "x", "file": "scenes/x.json", "active": true}]})";
  // The scene entry's "active": true equals the object default in the table and still has to stay,
  // because this file is not a scene.
  ASSERT_EQ(format("build.json"), 0) << err;
  EXPECT_EQ(read(dir / "build.json"),
            "{\"layers\": {\"0\": \"Default\"}, \"tags\": [\"a\", \"b\"], \"scenes\": [{\"name\": \"x\", \"file\": \"scenes/x.json\", \"active\": true}]}\n");
}

TEST_F(ContentTools, CheckNamesTheFilesNotInCanonicalFormAndChangesNothing) {
  // Not canonical on two counts: the line break inside the object and the default layer 0. The
  // other file is already canonical, so the exit code 1 comes from this one alone.
  const std::string text = "[{\"id\": \"a\",\n \"layer\": 0}]\n";
  std::ofstream(dir / "scenes/a.json") << text;
  std::ofstream(dir / "scenes/b.json") << "[{\"id\": \"b\"}]\n";
  EXPECT_EQ(format("--check scenes/a.json scenes/b.json"), 1);
  EXPECT_NE(out.find("scenes/a.json: not in canonical form"), std::string::npos) << out;
  EXPECT_EQ(out.find("b.json"), std::string::npos) << out;
  EXPECT_EQ(read(dir / "scenes/a.json"), text);
}

TEST_F(ContentTools, BadInputGetsOneClearLineAndIsLeftAlone) {
  // Five thousand nested arrays go far beyond Python's default recursion limit of 1000; the
  // formatter has to answer with its own message, not a stack trace.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  // The formatter is stricter than Python's json module, which by default accepts NaN and silently
  // keeps the last of two equal keys.
  const std::pair<std::string, std::string> cases[] = {
      {"[1, 2", "missing ']'"},
      {"{\"a\": 1,, \"b\": 2}", "expected a key"},
      {"{\"a\": 1 \"b\": 2}", "expected ',' or '}'"},
      {"{\"a\": 1, \"a\": 2}", "duplicate key 'a'"},
      {"/* open", "unterminated comment"},
      {"", "the file holds no value"},
      {"[NaN]", "unexpected 'NaN'"},
      {"[\"tab\nbreak\"]", "line break inside a string"},
      {"[1] [2]", "text after the end of the value"},
      {deep, "nested too deeply"},
  };
  for (const auto& [text, problem] : cases) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // formatter starts. Every case reuses the same file.
    std::ofstream(dir / "scenes/bad.json", std::ios::trunc) << text;
    EXPECT_EQ(format("scenes/bad.json"), 1) << text.substr(0, 40);
    EXPECT_NE(err.find("scenes/bad.json:"), std::string::npos) << err;
    EXPECT_NE(err.find(problem), std::string::npos) << "wanted: " << problem << "\ngot: " << err;
    EXPECT_EQ(err.find("Traceback"), std::string::npos) << err;
    // One newline in all of stderr means the file name and the problem, both looked for above,
    // share a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(read(dir / "scenes/bad.json"), text);
  }
}

TEST_F(ContentTools, TheDefaultsTableIsTheOneTheEnginePrints) {
  ASSERT_EQ(sh("'" PLAYROOMS_EXE "' --dump-defaults"), 0) << err;
  const auto engine = nlohmann::json::parse(out);
  const auto table = nlohmann::json::parse(read(SOURCE_ROOT "/scripts/content_defaults.json"));
  // The comparison is by value: the order of keys and the layout of the file do not matter, and 1
  // equals 1.0. A failure prints the command to run, not the two tables.
  EXPECT_TRUE(engine == table) << "scripts/content_defaults.json is out of date: run "
                                  "scripts/format_content --update-defaults build/dev/app/playrooms";
  EXPECT_TRUE(engine["components"].contains("DragAndDrop"));  // the game's types are in it too
  EXPECT_EQ(engine["components"]["Image"]["fields"]["raycast_target"], true);
}

// A drag controller whose scroll is left out: the check names it, and a run asked to start in
// that scene logs it once and ends (exit 1) instead of failing on every frame.
TEST_F(ContentTools, AMissingRequiredReferenceIsNamedByTheCheckAndKeepsTheCurrentScene) {
  fs::create_directories(dir / "content/scenes");
  std::ofstream(dir / "content/build.json")
      << R"({"scenes": [{"name": "start", "file": "scenes/start.json"}, {"name": "room", "file": "scenes/room.json"}]})";
  // This scene is complete, so the run has a scene to stay in when the room fails to load.
  std::ofstream(dir / "content/scenes/start.json")
      << R"([{"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}])";
  // Every other reference of the controller is set, which leaves CurrentScroll as the one problem
  // the check may count.
  std::ofstream(dir / "content/scenes/room.json") << R"([
    {"id": "items", "name": "Items"},
    {"id": "sounds", "name": "Sounds", "components": [{"type": "AudioSource"}]},
    {"id": "drag", "name": "DragAndDrop", "components": [{"type": "DragAndDrop", "ItemParent": "@items",
      "dropSound": "@sounds:AudioSource", "bucketSound": "@sounds:AudioSource"}]}])";
  // The check on stdout and the run's log must word the problem identically, so both are compared
  // with this one string.
  const std::string problem =
      "scenes/room.json: object \"drag\": field \"DragAndDrop.CurrentScroll\": a required reference is not set";
  const std::string exe = "'" PLAYROOMS_EXE "' --content content --data-dir data";
  EXPECT_EQ(sh(exe + " --check"), 1);
  EXPECT_NE(out.find(problem + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("checked 2 scenes and 0 templates: 1 problem\n"), std::string::npos) << out;

  // The one-second limit ends the run even if it wrongly carried on in the start scene; it would
  // then have to exit with 1 to get past this line.
  ASSERT_EQ(sh(exe + " --headless --scene room --seconds 1 --log log.txt"), 1) << err;
  // Without banners and stamps each line begins with its level, which the searches for "error "
  // below rely on.
  const std::string log = e2e::log_messages(read(dir / "log.txt"));
  EXPECT_NE(log.find("error Scene 'room' failed to load; staying in 'start'\n"), std::string::npos) << log;
  EXPECT_NE(log.find("error " + problem + "\n"), std::string::npos) << log;
  std::size_t errors = 0;
  // The first search has no newline in front, because an error may open the log; the later ones
  // need it, so the word inside a later message is not counted. For "error A\nerror B\n" the hits
  // are at 0 and 7, giving two.
  for (std::size_t at = log.find("error "); at != std::string::npos; at = log.find("\nerror ", at + 1)) ++errors;
  EXPECT_NE(log.find("error Cannot start: the scene file scenes/room.json cannot be loaded\n"), std::string::npos) << log;
  // The three are the failed load, the missing reference and the refusal to start. An error
  // repeated on every frame would raise the count.
  EXPECT_EQ(errors, 3u) << log;
}

}  // namespace
