/*
 * Runs the SDL mixer backend on the dummy driver and checks clip loading, voices, the music
 * channel and unloading. The fixture opens a new backend for each test and writes two short sound
 * files for it, so clips and voices do not carry over between tests. Where both backends must
 * agree, the silent one is put through the same steps. The last test leaves the fixture aside and
 * checks which backend the factory picks.
 */
#include "engine/audio/MixerAudio.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "SoundFiles.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// SDL's dummy driver: a real mixer with no sound card, so these run on any machine.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before open(), because SDL reads the driver name when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = MixerAudio::open();
    ASSERT_TRUE(audio) << "the dummy audio driver did not open";
    test::write_wav(dir / "short.wav", 0.1f);
    test::write_ogg(dir / "tone.ogg", 0.75f);
  }

  test::TempDir dir;
  // Declared after dir and so destroyed before it: the backend is gone by the time the folder with
  // its files is deleted.
  std::unique_ptr<MixerAudio> audio;
};

TEST_F(MixerAudioTest, ClipsDecodeToTheLengthsTheSilentBackendReads) {
  SilentAudio silent;
  for (const char* name : {"short.wav", "tone.ogg"}) {
    SCOPED_TRACE(name);
    const AudioClipId clip = audio->load(dir / name);
    ASSERT_NE(clip, 0u);
    // The slack of 2 ms is 16 samples at the WAV's 8000 Hz and about 44 at the Ogg's 22050 Hz.
    EXPECT_NEAR(audio->clip_length(clip), silent.clip_length(silent.load(dir / name)), 2e-3f);
  }
}

TEST_F(MixerAudioTest, VoicesStartPauseAndStop) {
  const AudioClipId clip = audio->load(dir / "tone.ogg");
  const VoiceId a = audio->play(clip, true, 0.5f);
  const VoiceId b = audio->play(clip, true, 0.5f);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_TRUE(audio->is_playing(a));
  audio->pause(a);
  EXPECT_FALSE(audio->is_playing(a));
  EXPECT_TRUE(audio->is_paused(a));
  // The global pause is kept apart from a voice's own: b still counts as playing under it, and
  // lifting it must not wake a, which was paused by itself.
  audio->set_global_pause(true);
  EXPECT_TRUE(audio->is_playing(b));
  audio->set_global_pause(false);
  EXPECT_TRUE(audio->is_paused(a));
  audio->unpause(a);
  EXPECT_TRUE(audio->is_playing(a));
  audio->stop(a);
  EXPECT_FALSE(audio->is_playing(a));
  EXPECT_TRUE(audio->is_playing(b));
}

TEST_F(MixerAudioTest, AOneShotVoiceEndsAndItsChannelServesOthers) {
  const AudioClipId clip = audio->load(dir / "short.wav");
  const VoiceId v = audio->play(clip, false, 1.0f);
  ASSERT_TRUE(audio->is_playing(v));
  // The dummy device consumes sound in real time; a 0.1 s clip is long over within 5 s.
  for (int i = 0; i < 500 && audio->is_playing(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait stops at the first poll that finds the voice ended, so a passing run lasts little
  // longer than the clip.
  EXPECT_FALSE(audio->is_playing(v));
  std::vector<VoiceId> many;
  // Looping keeps all 40 alive together, so no channel comes free while the others start.
  for (int i = 0; i < 40; ++i) many.push_back(audio->play(clip, true, 0.1f));  // past the first 32 channels
  for (VoiceId id : many) EXPECT_TRUE(audio->is_playing(id));
  // A voice id therefore cannot be a bare channel number: the old id has to stay dead after its
  // channel is reused.
  EXPECT_FALSE(audio->is_playing(v));  // its old channel went to a newer voice
}

TEST_F(MixerAudioTest, MusicHasItsOwnChannel) {
  const AudioClipId clip = audio->load(dir / "tone.ogg");
  audio->play_music(clip, true, 0.7f);
  EXPECT_TRUE(audio->music_playing());
  const VoiceId v = audio->play(clip, true, 1.0f);
  EXPECT_TRUE(audio->music_playing());
  audio->stop_music();
  EXPECT_FALSE(audio->music_playing());
  // v plays the same clip as the music did, so stopping the music must go by channel and not by
  // clip.
  EXPECT_TRUE(audio->is_playing(v));
}

TEST_F(MixerAudioTest, AFailedLoadIsReportedAndPlaysNothing) {
  log::Capture logs;
  const AudioClipId bad = audio->load(dir / "missing.ogg");
  EXPECT_EQ(bad, 0u);
  EXPECT_TRUE(logs.contains(log::Level::error, "missing.ogg"));
  EXPECT_EQ(audio->play(bad, false, 1.0f), 0u);
  // The single error counted below covers both loads: a path that has failed gives 0 again without
  // a second report.
  EXPECT_EQ(audio->load(dir / "missing.ogg"), 0u);
  EXPECT_EQ(logs.count(log::Level::error), 1);
}

// Both backends: unloading silences the clip's voices and music, and the path reads afresh later.
TEST_F(MixerAudioTest, UnloadStopsTheClipsSoundsAndForgetsIt) {
  SilentAudio silent;
  // The casts give both list entries one type, which the braced list needs for its element type to
  // be deduced.
  for (AudioBackend* backend : {static_cast<AudioBackend*>(audio.get()), static_cast<AudioBackend*>(&silent)}) {
    SCOPED_TRACE(backend->audible() ? "mixer" : "silent");
    const AudioClipId tone = backend->load(dir / "tone.ogg");
    const AudioClipId other = backend->load(dir / "short.wav");
    const VoiceId v = backend->play(tone, true, 1.0f);
    const VoiceId keep = backend->play(other, true, 1.0f);
    backend->play_music(tone, true, 1.0f);
    backend->unload(tone);
    EXPECT_FALSE(backend->is_playing(v));
    EXPECT_FALSE(backend->music_playing());
    EXPECT_TRUE(backend->is_playing(keep));
    EXPECT_EQ(backend->play(tone, false, 1.0f), 0u);
    const AudioClipId again = backend->load(dir / "tone.ogg");
    EXPECT_NE(again, 0u);
    // A new id after reloading keeps a holder of the old one from reaching the new clip by chance.
    EXPECT_NE(again, tone);
    EXPECT_NE(backend->play(again, false, 1.0f), 0u);
  }
}

TEST(AudioBackendChoice, NoDeviceFallsBackToSilentWithAWarning) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  log::Capture logs;
  auto audio = create_audio_backend(false);
  ASSERT_TRUE(audio);
  EXPECT_FALSE(audio->audible());
  EXPECT_TRUE(logs.contains(log::Level::warning, "silent"));
  EXPECT_EQ(logs.count(log::Level::error), 0);

  EXPECT_FALSE(create_audio_backend(true)->audible());
  // The choice is made afresh on each call, so the same process gets a real mixer once the driver
  // can open.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(create_audio_backend(false)->audible());
}

}  // namespace
}  // namespace engine
