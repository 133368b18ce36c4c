// Hostile input for every reader of outside data, through the executable: each bad input is
// refused with one clear line and the right exit code, and the stored settings come through all
// of them untouched.

#include <map>

#include "E2eRun.h"
#include "engine/store/Settings.h"

namespace {

using namespace e2e;

std::string nested(int levels, const std::string& inner = "") {
  return std::string(static_cast<std::size_t>(levels), '[') + inner + std::string(static_cast<std::size_t>(levels), ']');
}

// A scene of the switchboard content whose only object is `object`.
std::string scene_with(const std::string& object) {
  return R"([{"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}, )" + object +
         "]";
}

std::string deep_children(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"id": "o)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

// The 24 bytes of a PNG signature and IHDR declaring w x h, then an end chunk: enough for any
// decoder to allocate the declared size.
std::string png_declaring(std::uint32_t w, std::uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  auto be = [&s](std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  be(13);
  s += "IHDR";
  be(w);
  be(h);
  s += std::string("\x08\x06\x00\x00\x00", 5);
  be(0);  // CRC: a checking decoder refuses it anyway
  return s;
}

struct Case {
  const char* name;
  std::map<std::string, std::string> files;  // content-relative (or "data/..." for the data folder) -> text
  std::string script;                        // empty: no --script
  std::string args;
  int exit_code;
  std::vector<std::string> words;            // each must appear in one error line
};

class Hostile : public Run {
 protected:
  // A fresh copy of the switchboard content with `files` written over it.
  fs::path content_with(const std::map<std::string, std::string>& files) {
    const fs::path content = dir / "content";
    fs::remove_all(content);
    fs::copy(E2E_CONTENT, content, fs::copy_options::recursive);
    for (const auto& [path, text] : files) {
      const fs::path target = path.rfind("data/", 0) == 0 ? dir / path : content / path;
      fs::create_directories(target.parent_path());
      std::ofstream(target, std::ios::binary) << text;
    }
    return content;
  }
  static bool has_error_line_with(const std::string& log, const std::vector<std::string>& words) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      // Log lines of the run, or problems printed by --check (no level of their own).
      if (line.rfind("info ", 0) == 0 || line.rfind("warning ", 0) == 0) continue;
      bool all = true;
      for (const auto& w : words) all = all && line.find(w) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
};

TEST_F(Hostile, EveryReaderRefusesBadInputWithOneLineAndTheSettingsSurvive) {
  // A player's stored settings from earlier runs.
  const std::map<std::string, int> ints{{"stars", 7}, {"achievement_3_claimed", 1}, {"ad_counter", 12}};
  ASSERT_TRUE(engine::Settings::open(dir / "data"));
  for (const auto& [k, v] : ints) engine::Settings::set_int(k, v);
  engine::Settings::set_float("volume", 0.25f);
  engine::Settings::set_string("last_room", "Saloon");
  engine::Settings::commit();
  engine::Settings::close();

  const std::string good_script = R"([{"wait": 0.05}])";
  const std::string config_arg = "--config config.json --seconds 0.05";
  const Case cases[] = {
      // Input scripts: refused before the play, exit 2, naming the step where there is one.
      {"script nested 75,000 deep", {}, nested(75000), "", 2, {"script.json", "too deeply nested", "line 1"}},
      {"script number too large", {}, R"([{"wait": 1e400}])", "", 2, {"script.json", "number out of range", "1e400"}},
      {"script endless wait", {}, R"([{"wait": 1e308}])", "--seconds 5", 2, {"step 1", "\"wait\" needs", "3600"}},
      {"script endless drag", {}, R"([{"drag": [[960, 540], [1200, 540]], "seconds": 1e308}])", "", 2,
       {"step 1", "\"seconds\" needs", "3600"}},
      {"script far pointer", {}, R"([{"wait": 0}, {"drag": [[960, 540], [3e9, 540]]}])", "", 2,
       {"step 2", "within 100000 pixels"}},
      // --config: refused before the play, exit 2 (an intended setting is never silently dropped).
      {"config nested values", {{"../config.json", R"({"remote_settings": {"values": {"a": )" + nested(8102) + "}}}"}},
       good_script, config_arg, 2, {"configuration is malformed", "config.json", "too deeply nested"}},
      {"config number too large", {{"../config.json", R"({"remote_settings": {"delay": 1e400}})"}}, good_script,
       config_arg, 2, {"configuration is malformed", "number out of range at line 1"}},
      // Scenes and templates: the first scene, or the one a run is asked to start in, cannot be
      // played (exit 1).
      {"scene children nested 2,051 deep", {{"scenes/switchboard.json", scene_with(deep_children(2051))}}, good_script, "",
       1, {"scenes/switchboard.json", "too deeply nested"}},
      {"scene layer nested 8,883 deep", {{"scenes/switchboard.json", scene_with(R"({"id": "a", "layer": )" + nested(8883) + "}")}},
       good_script, "", 1, {"scenes/switchboard.json", "too deeply nested"}},
      {"later scene number too large",
       {{"build.json", R"({"scenes": [{"name": "switchboard", "file": "scenes/switchboard.json"},
                                      {"name": "later", "file": "scenes/later.json"}]})"},
        {"scenes/later.json", scene_with(R"({"id": "a", "transform": {"pos": [1e400, 0]}})")}},
       good_script, "--scene later", 1, {"scenes/later.json", "number out of range at line 1"}},
      {"template number too large",
       {{"prefabs/bad.json", R"({"id": "root", "transform": {"scale": 1e400}})"},
        {"scenes/switchboard.json", scene_with(R"({"id": "a", "components": [{"type": "Button", "on_click": {"target": "prefab:bad", "call": "Image.set_enabled", "arg": false}}]})")}},
       good_script, "", 1, {"prefabs/bad.json", "number out of range"}},
      {"build list number too large", {{"build.json", R"({"scenes": ["switchboard"], "layers": {"8": 1e999}})"}},
       good_script, "", 1, {"build.json", "number out of range"}},
      // Sprites: sizes checked before decoding.
      {"png declaring 16384 x 16384",
       {{"art/huge.png", png_declaring(16384, 16384)},
        {"scenes/switchboard.json", scene_with(R"({"id": "a", "components": [{"type": "SpriteRenderer", "sprite": "art/huge.png"}]})")}},
       "", "--check", 1, {"art/huge.png", "larger than a sprite may be"}},
      {"svg 1e30 wide",
       {{"art/wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e30 100"><rect width="9" height="9"/></svg>)"},
        {"scenes/switchboard.json", scene_with(R"({"id": "a", "components": [{"type": "SpriteRenderer", "sprite": "art/wide.svg"}]})")}},
       "", "--check", 1, {"art/wide.svg", "is refused", "outside"}},
      // The data folder: a damaged notifications file is moved aside, never read into UB.
      {"notification id at the int limit",
       {{"data/notifications.json", R"({"next_id": 1, "pending": [{"id": 2147483647, "title": "t", "text": "x", "fire_at": 1e12}]})"}},
       good_script, "", 0, {"notifications.json is damaged", "id is not a whole number"}},
      {"notification next id 1e30", {{"data/notifications.json", R"({"next_id": 1e30, "pending": []})"}}, good_script, "", 0,
       {"notifications.json is damaged", "next_id is not a whole number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path content = content_with(c.files);
    std::error_code ec;
    if (!c.files.count("data/notifications.json")) fs::remove(dir / "data/notifications.json", ec);
    EXPECT_EQ(run(c.script, c.args, "", content.string()), c.exit_code) << stderr_text << stdout_text;
    EXPECT_TRUE(has_error_line_with(stderr_text + stdout_text, c.words)) << stderr_text << stdout_text;
    EXPECT_EQ(stderr_text.find("runtime error"), std::string::npos) << stderr_text;  // UBSan
    EXPECT_EQ(stderr_text.find("AddressSanitizer"), std::string::npos) << stderr_text;
  }

  ASSERT_TRUE(engine::Settings::open(dir / "data"));
  for (const auto& [k, v] : ints) EXPECT_EQ(engine::Settings::get_int(k, -1), v) << k;
  EXPECT_FLOAT_EQ(engine::Settings::get_float("volume", -1.f), 0.25f);
  EXPECT_EQ(engine::Settings::get_string("last_room"), "Saloon");
  engine::Settings::close();
}

TEST_F(Hostile, ALinkOutOfTheContentFolderIsNotFollowed) {
  const fs::path content = content_with({});
  std::ofstream(dir / "outside.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"></svg>)";
  fs::create_symlink(dir / "outside.svg", content / "art/linked.svg");
  fs::create_symlink(dir, content / "art/up");
  std::ofstream(content / "scenes/switchboard.json")
      << scene_with(R"({"id": "a", "components": [{"type": "SpriteRenderer", "sprite": "art/linked.svg"}]},
                       {"id": "b", "components": [{"type": "SpriteRenderer", "sprite": "art/up/outside.svg"}]})");
  EXPECT_EQ(run("", "--check", "", content.string()), 1) << stdout_text;
  EXPECT_NE(stdout_text.find("\"art/linked.svg\" leaves content/ through a link"), std::string::npos) << stdout_text;
  EXPECT_NE(stdout_text.find("\"art/up/outside.svg\" leaves content/ through a link"), std::string::npos) << stdout_text;
  // A link that stays inside is fine.
  fs::remove(content / "art/linked.svg");
  fs::create_symlink("star.svg", content / "art/linked.svg");
  std::ofstream(content / "scenes/switchboard.json")
      << scene_with(R"({"id": "a", "components": [{"type": "SpriteRenderer", "sprite": "art/linked.svg"}]})");
  EXPECT_EQ(run("", "--check", "", content.string()), 0) << stdout_text;
}

}  // namespace
