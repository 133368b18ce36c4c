// Windowed start-up opens the sound device on a worker: init returns at once with the silent
// backend in place, music asked for meanwhile carries on through the switch, and a device that
// cannot open leaves the silent backend, with nothing else to notice.

#include <cstdlib>

#include <gtest/gtest.h>

#include "SoundFiles.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"

namespace engine {
namespace {

class AudioOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_ogg(dir / "tune.ogg", 2.0f);
    Project::set_content_root(dir.path());
  }
  void TearDown() override {
    Audio::shutdown();
    unsetenv("SDL_AUDIODRIVER");
  }
  test::TempDir dir;
};

TEST_F(AudioOpening, MusicAskedForWhileTheDeviceOpensCarriesOnThroughIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::init(false);
  EXPECT_FALSE(Audio::audible());  // not waited for: silent until the device is there
  Audio::play_music("tune.ogg", true, 0.5f);
  Audio::wait_until_open();
  EXPECT_FALSE(Audio::opening());
  EXPECT_TRUE(Audio::audible());
  EXPECT_TRUE(Audio::music_playing());
}

TEST_F(AudioOpening, ADeviceThatCannotOpenLeavesTheSilentBackend) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  log::Capture capture;
  Audio::init(false);
  auto clip = Audio::clip("tune.ogg");
  ASSERT_TRUE(clip);
  for (int i = 0; i < 200 && Audio::opening(); ++i) Audio::update(0.01f);  // frames go on meanwhile
  Audio::wait_until_open();
  EXPECT_FALSE(Audio::audible());
  EXPECT_TRUE(Audio::play(clip, false, 1.0f));  // the silent backend still times its voices
  EXPECT_EQ(capture.count(log::Level::error), 0);
}

}  // namespace
}  // namespace engine
