/*
 * Checks the silent backend, which makes no sound but times its voices as if it did. Time moves
 * only through update(), so the tests step it in whole frames and can name the very frame on which
 * a voice ends. Pausing, music and volume are checked on that clock or directly, and the rest
 * covers reading lengths from WAV and Ogg files and reporting files that cannot be read. The
 * fixture loads one half-second clip, and its id is valid only for the backend in the same fixture
 * object.
 */
#include "engine/audio/SilentAudio.h"

#include <fstream>

#include <gtest/gtest.h>

#include "SoundFiles.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary: whole frames add up to exact times

class SilentAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_wav(dir / "half.wav", 0.5f);
    clip = audio.load(dir / "half.wav");
    ASSERT_NE(clip, 0u);
  }
  // Rounds to whole frames: 0.5 s gives 32 updates and 0.5 s less kFrame gives 31, so a test can
  // stop one frame short of an end.
  void run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) audio.update(kFrame);
  }

  test::TempDir dir;
  SilentAudio audio;
  AudioClipId clip = 0;
};

TEST_F(SilentAudioTest, AVoicePlaysForItsClipsLength) {
  EXPECT_FLOAT_EQ(audio.clip_length(clip), 0.5f);
  const VoiceId v = audio.play(clip, false, 0.8f);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(audio.is_playing(v));
  run(0.5f - kFrame);
  EXPECT_TRUE(audio.is_playing(v));
  run(kFrame);
  EXPECT_FALSE(audio.is_playing(v));
  // An ended voice is neither playing nor paused, so the two answers are not opposites.
  EXPECT_FALSE(audio.is_paused(v));
}

TEST_F(SilentAudioTest, ALoopingVoicePlaysUntilStopped) {
  const VoiceId v = audio.play(clip, true, 1.0f);
  const VoiceId once = audio.play(clip, false, 1.0f);
  EXPECT_NE(v, once);
  // Twenty turns of the half-second clip, far past the end of the voice that plays once.
  run(10.0f);
  EXPECT_TRUE(audio.is_playing(v));
  EXPECT_FALSE(audio.is_playing(once));
  audio.stop(v);
  EXPECT_FALSE(audio.is_playing(v));
}

TEST_F(SilentAudioTest, PauseHoldsAVoiceWhereItWas) {
  const VoiceId v = audio.play(clip, false, 1.0f);
  run(0.25f);
  audio.pause(v);
  EXPECT_FALSE(audio.is_playing(v));
  EXPECT_TRUE(audio.is_paused(v));
  // These 320 frames must not count. The voice had 16 of its 32 frames before the pause, and the
  // 15 and 1 after it make up the rest.
  run(5.0f);
  audio.unpause(v);
  EXPECT_TRUE(audio.is_playing(v));
  run(0.25f - kFrame);
  EXPECT_TRUE(audio.is_playing(v));
  run(kFrame);
  EXPECT_FALSE(audio.is_playing(v));
}

TEST_F(SilentAudioTest, GlobalPauseHoldsEveryVoiceAndTheMusicButKeepsThemPlaying) {
  const VoiceId a = audio.play(clip, false, 1.0f);
  const VoiceId held = audio.play(clip, false, 1.0f);
  audio.pause(held);
  audio.play_music(clip, false, 0.5f);
  run(0.25f);
  audio.set_global_pause(true);
  // A voice started under the global pause is accepted and counts as playing, but its clock stands
  // until the pause is lifted.
  const VoiceId during = audio.play(clip, false, 1.0f);
  run(5.0f);
  EXPECT_TRUE(audio.is_playing(a));
  EXPECT_TRUE(audio.is_playing(during));
  EXPECT_TRUE(audio.music_playing());
  audio.set_global_pause(false);
  EXPECT_TRUE(audio.is_paused(held));  // its own pause outlives the global one
  // a and the music had 0.25 s behind them and end here; during starts its half second only now,
  // so it needs the second run below.
  run(0.25f);
  EXPECT_FALSE(audio.is_playing(a));
  EXPECT_FALSE(audio.music_playing());
  EXPECT_TRUE(audio.is_playing(during));
  run(0.25f);
  EXPECT_FALSE(audio.is_playing(during));
  EXPECT_TRUE(audio.is_paused(held));
}

TEST_F(SilentAudioTest, MusicPlaysOneClipAtATime) {
  test::write_wav(dir / "long.wav", 2.0f);
  const AudioClipId song = audio.load(dir / "long.wav");
  audio.play_music(song, true, 1.0f);
  run(5.0f);
  EXPECT_TRUE(audio.music_playing());
  audio.play_music(clip, false, 1.0f);  // replaces the song
  // Long enough for the short clip to end; the looping song would still be playing had it not been
  // replaced.
  run(0.5f);
  EXPECT_FALSE(audio.music_playing());
  audio.play_music(song, true, 1.0f);
  audio.stop_music();
  EXPECT_FALSE(audio.music_playing());
}

TEST_F(SilentAudioTest, VolumeIsKeptWithinZeroToOne) {
  // Volumes out of range are clamped, not refused: 3 becomes 1 and -1 becomes 0.
  const VoiceId v = audio.play(clip, false, 3.0f);
  EXPECT_EQ(audio.volume(v), 1.0f);
  audio.set_volume(v, -1.0f);
  EXPECT_EQ(audio.volume(v), 0.0f);
  audio.set_volume(v, 0.25f);
  EXPECT_EQ(audio.volume(v), 0.25f);
}

TEST_F(SilentAudioTest, OggLengthIsReadFromTheStream) {
  test::write_ogg(dir / "tone.ogg", 0.75f);
  const AudioClipId ogg = audio.load(dir / "tone.ogg");
  ASSERT_NE(ogg, 0u);
  // 0.75 s at 22050 Hz is 16537.5 samples, written as 16538; that half sample is about 0.00002 s,
  // well inside the tolerance.
  EXPECT_NEAR(audio.clip_length(ogg), 0.75f, 1e-4f);
  test::write_ogg(dir / "long.ogg", 3.2f, 44100);  // many pages
  // An Ogg stream's total length stands on its last page, so a reader that stopped at an early
  // page would come out short here.
  EXPECT_NEAR(audio.clip_length(audio.load(dir / "long.ogg")), 3.2f, 1e-4f);
}

TEST_F(SilentAudioTest, BadFilesLogOneErrorNamingTheFileAndPlayNothing) {
  std::ofstream(dir / "junk.wav") << "RIFF but not really a wave file";
  std::ofstream(dir / "junk.ogg") << "OggS" << std::string(40, '\0');
  std::ofstream(dir / "notes.txt") << "la la la";
  // The names fail in different ways: no file at all, a RIFF or OggS mark with no proper stream
  // behind it, and plain text.
  for (const char* name : {"missing.wav", "junk.wav", "junk.ogg", "notes.txt"}) {
    SCOPED_TRACE(name);
    // A new capture for each name, so the count of one belongs to this file alone.
    log::Capture logs;
    const AudioClipId bad = audio.load(dir / name);
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(logs.count(log::Level::error), 1);
    EXPECT_TRUE(logs.contains(log::Level::error, name));
    EXPECT_EQ(audio.clip_length(bad), 0.0f);
    EXPECT_EQ(audio.play(bad, false, 1.0f), 0u);
    audio.play_music(bad, true, 1.0f);
    EXPECT_FALSE(audio.music_playing());
    EXPECT_EQ(audio.load(dir / name), 0u);  // asked again: still 0, not reported twice
    EXPECT_EQ(logs.count(log::Level::error), 1);
  }
  // Id 0 and an id that play() did not return must be ignored by queries and commands alike.
  EXPECT_FALSE(audio.is_playing(0));
  audio.stop(0);
  audio.pause(12345);
}

TEST_F(SilentAudioTest, OnePathLoadsOnce) {
  EXPECT_EQ(audio.load(dir / "half.wav"), clip);
  // The path is normalised before the lookup, so a "." in the middle does not make a second clip.
  EXPECT_EQ(audio.load(dir.path() / "." / "half.wav"), clip);
}

}  // namespace
}  // namespace engine
