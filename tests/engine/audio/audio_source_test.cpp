/*
 * Plays short clips through AudioSource components and the music channel, and checks when they
 * start, hold and end. A test builds a speaker from scene JSON with source(), steps the harness by
 * frames or seconds, and asks is_playing() at the frame where the answer should change. Frames
 * last 1/60 s, so a 1 s clip spans 60 of them. Pausing, the clip cache and the music channel are
 * static state of Audio, and the fixture calls Audio::init again for each test.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

using engine::Audio;
using engine::AudioSource;
using engine::SceneObject;

// sounds/one_second.wav lasts 1 s, sounds/blip.wav 0.25 s (tests/fixtures/content).
class AudioSources : public ::testing::Test {
 protected:
  // The harness member is constructed before this body runs; the type must be registered before
  // source() loads JSON that names it.
  AudioSources() {
    engine::register_audio_types();
    engine::install_audio_hooks();
    Audio::init(true);
  }

  // The fields are pasted as raw JSON after a comma, so they must hold at least one key and value;
  // an empty string would leave a trailing comma and malformed JSON.
  AudioSource& source(std::string_view fields) {
    auto roots = h.load_fixture(std::string(R"([{"id": "speaker", "components": [{"type": "AudioSource", )") +
                                std::string(fields) + "}]}]");
    if (roots.empty()) throw std::runtime_error("the fixture built nothing");
    return roots.front()->get<AudioSource>();
  }

  testing_support::Harness h{testing_support::fixture_content()};
};

TEST_F(AudioSources, AClipPlaysForItsLengthHeadless) {
  AudioSource& s = source(R"("clip": "sounds/one_second.wav")");
  EXPECT_FALSE(s.is_playing()) << "play_on_awake is off by default";
  EXPECT_FLOAT_EQ(s.clip_length(), 1.0f);
  s.play();
  EXPECT_TRUE(s.is_playing());
  // 59 frames are about 0.983 s, just short of the clip's 1 s; the 60th reaches its end.
  h.frames(59);
  EXPECT_TRUE(s.is_playing());
  h.frame();
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSources, PlayOnAwakeAndLoopAndRestart) {
  AudioSource& s = source(R"("clip": "sounds/blip.wav", "play_on_awake": true, "loop": true, "volume": 0.5)");
  EXPECT_TRUE(s.is_playing());
  h.advance(2.0);
  EXPECT_TRUE(s.is_playing()) << "a looping clip goes on";
  s.set_loop(false);
  s.play();  // restarts, now once
  // Counted from the restart, one frame short of the clip's 0.25 s, so the next frame ends it.
  h.advance(0.25 - 1.0 / 60.0);
  EXPECT_TRUE(s.is_playing());
  h.frame();
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSources, TheGlobalPauseHoldsEverySoundWhereItIs) {
  AudioSource& s = source(R"("clip": "sounds/one_second.wav", "play_on_awake": true)");
  h.advance(0.5);
  Audio::set_paused(true);
  h.advance(3.0);
  EXPECT_TRUE(s.is_playing()) << "held, not ended";
  s.play_one_shot("sounds/blip.wav");
  Audio::set_paused(false);
  // Half a second was played before the pause and the 3 s held do not count, so 0.5 s is left. The
  // one-shot lasts 0.25 s and cannot be what keeps the source playing here.
  h.advance(0.5 - 1.0 / 60.0);
  EXPECT_TRUE(s.is_playing());
  h.frame();
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSources, PauseOneShotAndStop) {
  AudioSource& s = source(R"("clip": "sounds/one_second.wav")");
  s.play_one_shot("sounds/blip.wav", 0.5f);
  EXPECT_TRUE(s.is_playing()) << "a one-shot counts";
  h.advance(0.25);
  EXPECT_FALSE(s.is_playing());

  s.play();
  h.advance(0.5);
  s.pause();
  EXPECT_FALSE(s.is_playing());
  EXPECT_TRUE(s.is_paused());
  h.advance(2.0);
  s.unpause();
  h.advance(0.5 - 1.0 / 60.0);
  EXPECT_TRUE(s.is_playing());
  // The clip is within its last frame, so the one-shot gives stop() a second sound to end.
  s.play_one_shot("sounds/blip.wav");
  s.stop();
  EXPECT_FALSE(s.is_playing());
}

// Disabling, hiding or destroying the source silences it; a clip nobody holds is then released.
TEST_F(AudioSources, DisabledHiddenOrDestroyedSourcesFallSilent) {
  struct Case {
    const char* name;
    std::function<void(AudioSource&)> silence;
  };
  const Case cases[] = {
      {"disabled", [](AudioSource& s) { s.set_enabled(false); }},
      {"hidden", [](AudioSource& s) { s.object().set_active(false); }},
      {"destroyed", [](AudioSource& s) { engine::destroy(&s.object()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An object left from the case before would still hold the clip and spoil the count below.
    engine::World::get().clear();
    AudioSource& s = source(R"("clip": "sounds/one_second.wav", "loop": true, "play_on_awake": true)");
    const engine::Ref<AudioSource> ref(&s);
    h.frame();
    c.silence(s);
    h.frame();
    // In the destroyed case s refers to an object that is gone, so the source is reached through
    // the Ref, which is then empty.
    if (ref) {
      EXPECT_FALSE(ref->is_playing());
      // A disabled or hidden source still exists and can hold its clip, so it is destroyed before
      // unused assets are unloaded.
      engine::destroy(&ref->object());
      h.frame();
    }
    engine::SceneManager::unload_unused_assets();
    h.frame();
    EXPECT_EQ(Audio::cached_clip_count(), 0u) << "a voice still holds the clip";
  }
}

TEST_F(AudioSources, PlayIsRefusedWhileDisabledAndMissingSoundsFailTheScene) {
  AudioSource& s = source(R"("clip": "sounds/blip.wav")");
  s.set_enabled(false);
  s.play();
  EXPECT_FALSE(s.is_playing());
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "not played"));

  const auto r = engine::SceneLoader::build_text(
      R"([{"id": "x", "components": [{"type": "AudioSource", "clip": "sounds/none.wav"}]}])", "sound fixture");
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("missing asset \"sounds/none.wav\""), std::string::npos) << r.problems[0];
}

TEST_F(AudioSources, ANewBackendLeavesNoStaleVoicesAndReloadsClips) {
  AudioSource& s = source(R"("clip": "sounds/one_second.wav", "play_on_awake": true)");
  EXPECT_TRUE(s.is_playing());
  Audio::init(true);
  EXPECT_FALSE(s.is_playing()) << "the old voice ended with its backend";
  s.play();
  EXPECT_TRUE(s.is_playing());
  h.advance(1.0);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSources, TheMusicChannelPlaysOneClipAtATime) {
  Audio::play_music("sounds/blip.wav", false);
  EXPECT_TRUE(Audio::music_playing());
  Audio::play_music("sounds/one_second.wav", false);
  // Twice the length of the first clip, so music still playing can only be the second.
  h.advance(0.5);
  EXPECT_TRUE(Audio::music_playing()) << "the second clip replaced the first";
  Audio::stop_music();
  EXPECT_FALSE(Audio::music_playing());
  Audio::play_music("sounds/none.wav");
  EXPECT_FALSE(Audio::music_playing());
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "sounds/none.wav"));
}

}  // namespace
