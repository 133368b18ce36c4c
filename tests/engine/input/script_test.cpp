// Input-script parsing: every bad script is refused before the play with one line naming the step
// (or the place in the text), and nothing in it can make a step endless.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/InputScript.h"
#include "engine/core/Limits.h"

namespace {

TEST(InputScriptParse, RefusesHostileScriptsNamingTheStep) {
  struct Case {
    std::string script;
    std::string error;  // the start of the error
  };
  const Case cases[] = {
      {std::string(75000, '[') + std::string(75000, ']'), "the script: too deeply nested at line 1, column 65"},
      {R"([{"wait": 1e400}])", "the script: number out of range at line 1, column 11: 1e400"},
      {R"([{"wait": 1e308}])", "step 1 {\"wait\":1e+308}: \"wait\" needs a number of seconds from 0 to 3600"},
      {R"([{"wait": 0}, {"wait": 3600.5}])", "step 2 {\"wait\":3600.5}: \"wait\" needs"},
      {R"([{"drag": [[960, 540], [1200, 540]], "seconds": 1e308}])", "step 1 {\"drag\":"},
      {R"([{"drag": [[960, 540], [3e9, 540]]}])", "step 1 {\"drag\":[[960,540],[3000000000.0,540]]}: a screen point must lie within"},
      {R"([{"tap": [-1e6, 0]}])", "step 1 {\"tap\":[-1000000.0,0]}: a screen point"},
      {R"([{"tap": [1, 2], "screenshot": "x.png"}])", "step 1"},
      {R"({"tap": [1, 2]})", "the script must be a JSON array of steps"},
      // The Android back key is "escape"; a name no key has would press nothing.
      {R"([{"wait": 0}, {"key": "back"}])", "step 2 {\"key\":\"back\"}: unknown key name"},
      {R"([{"key": "escape", "repeat": 2}])", "step 1 {\"key\":\"escape\",\"repeat\":2}: unknown field \"repeat\""},
      {R"([{"tap": "Play", "finger": 2}])", "step 1 {\"finger\":2,\"tap\":\"Play\"}: unknown field \"finger\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 60));
    std::string error;
    EXPECT_FALSE(engine::InputScript::parse(c.script, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_LT(error.size(), 300u) << error;
  }
  // The limits themselves are allowed.
  std::string error;
  // A key is pressed under the name a real press of it gives.
  const auto keys = engine::InputScript::parse(R"([{"key": "Escape"}, {"key": "space"}, {"key": "a"}, {"key": "return"}])", error);
  ASSERT_TRUE(keys) << error;
  std::vector<std::string> names;
  for (const auto& step : keys->steps()) names.push_back(step.text);
  EXPECT_EQ(names, (std::vector<std::string>{"escape", "space", "a", "return"}));
  EXPECT_TRUE(engine::InputScript::parse(R"([{"wait": 3600}, {"tap": [100000, -100000]}, {"drag": [[0, 0], [1, 1]], "seconds": 0}])", error))
      << error;
}

TEST(InputScriptParse, AFileIsNamedAndALongStepIsShownShort) {
  const auto file = std::filesystem::temp_directory_path() / "playrooms-script-test.json";
  std::ofstream(file) << "[\n{\"wait\": 0},\n {\"wait\": 1e999}]";
  std::string error;
  EXPECT_FALSE(engine::InputScript::load(file, error));
  EXPECT_EQ(error, file.string() + ": number out of range at line 3, column 11: 1e999");
  std::ofstream(file) << R"([{"key": ")" << std::string(100000, 'k') << R"(", "extra": 1}])";
  EXPECT_FALSE(engine::InputScript::load(file, error));
  EXPECT_NE(error.find("unknown field \"extra\""), std::string::npos) << error.substr(0, 300);
  EXPECT_LT(error.size(), 400u);
  std::filesystem::remove(file);
}

}  // namespace
