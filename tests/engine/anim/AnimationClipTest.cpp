/*
 * Parses animation clips from JSON and checks the poses they give, how they end or loop, and how
 * malformed ones are refused. One door clip feeds both the sampling test, through parse(), and the
 * file test, through load(). Samples come back in track order, each value held in a variant that
 * must be read as the type its property uses: float, string view or bool. A refusal has to show up
 * both in the caller's error string and in the log.
 */
#include "engine/anim/AnimationClip.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The rotation keys stop short of both ends of the 2 s duration, so the pose before the first key
// and after the last one can be tested. The comment line in the text also makes this clip proof
// that parse() accepts comments, which plain JSON does not have.
constexpr const char* kDoorClip = R"({
  // a door that swings open, blinks its light and changes its picture
  "duration": 2,
  "wrap": "once",
  "tracks": [
    {"path": "", "property": "rotation.z", "keys": [{"t": 0.5, "value": 0}, {"t": 1.5, "value": 90}]},
    {"path": "frame/picture", "property": "sprite",
     "keys": [{"t": 0, "value": "art/a.svg"}, {"t": 1, "value": "art/b.svg"}]},
    {"path": "light", "property": "active", "keys": [{"t": 0, "value": false}, {"t": 0.25, "value": true}]},
    {"path": "light", "property": "color.a", "keys": [{"t": 0, "value": 1}, {"t": 1, "value": 1}, {"t": 1, "value": 0}]}
  ]
})";

// ASSERT macros only work in functions returning void, so a parse failure is recorded here and an
// empty clip returned. The caller's check for four tracks then stops the test before it reads any
// sample.
AnimationClip door() {
  auto clip = AnimationClip::parse(kDoorClip, "door.json");
  EXPECT_TRUE(clip.has_value());
  return clip.value_or(AnimationClip{});
}

TEST(AnimationClip, SamplesInterpolateNumbersAndStepTheRest) {
  const AnimationClip clip = door();
  ASSERT_EQ(clip.tracks().size(), 4u);
  EXPECT_EQ(clip.duration(), 2.0f);
  struct Case {
    float time;
    float rotation;
    std::string_view sprite;
    bool light;
    float alpha;
  };
  // Rotation runs from 0 to 90 between 0.5 s and 1.5 s, so at 1.25 s it is 0.75 of the way, 67.5.
  // The light and the sprite keep the value of the latest key reached: at 0.3 s the light has
  // passed its 0.25 s key and is on.
  const Case cases[] = {
      {0.0f, 0.0f, "art/a.svg", false, 1.0f},   // before the rotation's first key: its first value
      {0.3f, 0.0f, "art/a.svg", true, 1.0f},
      {1.0f, 45.0f, "art/b.svg", true, 0.0f},   // two keys at one time: a jump
      {1.25f, 67.5f, "art/b.svg", true, 0.0f},
      {1.9f, 90.0f, "art/b.svg", true, 0.0f},   // past the last key: its value
      {50.0f, 90.0f, "art/b.svg", true, 0.0f},  // a "once" clip holds its last pose
  };
  // Shared by all the cases on purpose: the size check in each pass holds only if sample()
  // replaces the old contents instead of adding to them.
  std::vector<ClipSample> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    clip.sample(c.time, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].path, "");
    EXPECT_EQ(out[0].property, ClipProperty::rotation_z);
    EXPECT_NEAR(std::get<float>(out[0].value), c.rotation, 1e-4f);
    EXPECT_EQ(out[1].path, "frame/picture");
    EXPECT_EQ(std::get<std::string_view>(out[1].value), c.sprite);
    EXPECT_EQ(std::get<bool>(out[2].value), c.light);
    EXPECT_NEAR(std::get<float>(out[3].value), c.alpha, 1e-4f);
  }
  // The end counts as finished: exactly 2.0 s is already over, 1.9 s is not.
  EXPECT_FALSE(clip.finished(1.9f));
  EXPECT_TRUE(clip.finished(2.0f));
}

TEST(AnimationClip, LoopWrapsAndDurationDefaultsToTheLastKey) {
  const auto clip = AnimationClip::parse(
      R"({"wrap": "loop", "tracks": [{"property": "scale.x", "keys": [{"t": 0, "value": 1}, {"t": 0.5, "value": 2}]}]})");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->duration(), 0.5f);
  EXPECT_NEAR(clip->local_time(1.125f), 0.125f, 1e-6f);
  // 1.125 s is two whole 0.5 s loops plus 0.125 s, a quarter of the way from 1 to 2, hence 1.25.
  EXPECT_NEAR(std::get<float>(clip->sample(1.125f).at(0).value), 1.25f, 1e-5f);
  EXPECT_NEAR(std::get<float>(clip->sample(1.0f).at(0).value), 1.0f, 1e-5f);  // the end of a loop is its start
  EXPECT_FALSE(clip->finished(100.0f));
}

TEST(AnimationClip, BadClipsAreRefusedWithOneLineNamingTheFileAndTheFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // Key times may be equal, as in the door clip, but may not go backwards. Messages count tracks
  // and keys from 1, so the second key of the first track is "track 1" and "key 2". The last
  // duplicate case leaves out "path" in both tracks, which makes them the same target.
  const Case cases[] = {
      {"{\"tracks\": [", "parse error"},
      {"[1, 2]", "a clip must be a JSON object"},
      {"{}", "\"tracks\" must be a list"},
      {R"({"tracks": [], "durtion": 1})", "unknown field \"durtion\""},
      {R"({"tracks": [{"property": "position.w", "keys": [{"t": 0, "value": 0}]}]})", "unknown property \"position.w\""},
      {R"({"tracks": [{"property": "position.x", "keys": []}]})", "at least one key"},
      {R"({"tracks": [{"property": "sprite", "keys": [{"t": 0, "value": 3}]}]})", "sprite path"},
      {R"({"tracks": [{"property": "active", "keys": [{"t": 0, "value": 1}]}]})", "true or false"},
      {R"({"tracks": [{"property": "scale.y", "keys": [{"t": 0, "value": "big"}]}]})", "must be a number"},
      {R"({"tracks": [{"property": "scale.y", "keys": [{"value": 1}]}]})", "\"t\" must be a number"},
      {R"({"tracks": [{"property": "scale.y", "keys": [{"t": -1, "value": 1}]}]})", "0 or more"},
      {R"({"tracks": [{"path": "a", "property": "scale.y", "keys": [{"t": 1, "value": 1}, {"t": 0.5, "value": 1}]}]})",
       "track 1 (\"a\" scale.y): key 2: at 0.5 s comes before"},
      {R"({"duration": 1, "tracks": [{"property": "scale.y", "keys": [{"t": 2, "value": 1}]}]})", "past the duration"},
      {R"({"tracks": [{"property": "scale.y", "keys": [{"t": 0, "value": 1}]},
                      {"property": "scale.y", "keys": [{"t": 0, "value": 2}]}]})", "animated twice"},
      {R"({"wrap": "bounce", "tracks": []})", "\"wrap\" must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each case, so the count of exactly one error line belongs to this text
    // alone.
    log::Capture logs;
    std::string error;
    EXPECT_FALSE(AnimationClip::parse(c.text, "clips/bad.json", &error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_NE(error.find("clips/bad.json"), std::string::npos) << error;
    EXPECT_EQ(logs.count(log::Level::error), 1);
  }
}

TEST(AnimationClip, LoadsFromAFileAndReportsAMissingOne) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("clip_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "door.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before load() reads it.
  std::ofstream(file) << kDoorClip;
  const auto clip = AnimationClip::load(file);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->tracks().size(), 4u);

  log::Capture logs;
  std::string error;
  EXPECT_FALSE(AnimationClip::load(dir / "missing.json", &error));
  EXPECT_TRUE(logs.contains(log::Level::error, "missing.json"));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The list is written by hand, so a new property is covered only once it is added here. Two
// properties sharing one name would fail, since the name can lead back to just one of them.
TEST(AnimationClip, PropertyNamesRoundTrip) {
  for (auto p : {ClipProperty::position_x, ClipProperty::position_y, ClipProperty::position_z, ClipProperty::rotation_z,
                 ClipProperty::scale_x, ClipProperty::scale_y, ClipProperty::color_a, ClipProperty::sprite,
                 ClipProperty::active}) {
    EXPECT_EQ(clip_property_from_name(clip_property_name(p)), p);
  }
}

}  // namespace
}  // namespace engine
