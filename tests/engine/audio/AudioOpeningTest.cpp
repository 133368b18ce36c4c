// Windowed start-up opens the sound device on a worker: init returns at once with the silent
// backend in place, what is asked for meanwhile carries on through the switch, and a device that
// cannot open leaves the silent backend, with nothing else to notice.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "SoundFiles.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"

namespace engine {
namespace {

class AudioOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_ogg(dir / "tune.ogg", 2.0f);
    test::write_wav(dir / "long.wav", 2.0f);
    test::write_wav(dir / "short.wav", 0.2f);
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

// A device that writes down what it is asked to play (and times it as the silent backend does).
class RecordingAudio final : public AudioBackend {
 public:
  std::vector<std::string> played;  // "<file>" or "<file> loop" or "<file> paused", "music <file>"

  std::vector<std::string> loaded_elsewhere;  // files loaded on another thread than the test's
  std::thread::id main;  // the test's

  AudioClipId load(const std::filesystem::path& file) override {
    if (std::this_thread::get_id() != main) loaded_elsewhere.push_back(file.filename().string());
    const AudioClipId id = inner_.load(file);
    names_[id] = file.filename().string();
    return id;
  }
  float clip_length(AudioClipId clip) const override { return inner_.clip_length(clip); }
  void unload(AudioClipId clip) override { inner_.unload(clip); }
  VoiceId play(AudioClipId clip, bool loop, float volume) override {
    played.push_back(names_[clip] + (loop ? " loop" : ""));
    const VoiceId v = inner_.play(clip, loop, volume);
    voices_[v] = played.size() - 1;
    return v;
  }
  void stop(VoiceId voice) override { inner_.stop(voice); }
  void pause(VoiceId voice) override {
    played[voices_[voice]] += " paused";
    inner_.pause(voice);
  }
  void unpause(VoiceId voice) override { inner_.unpause(voice); }
  bool is_playing(VoiceId voice) const override { return inner_.is_playing(voice); }
  bool is_paused(VoiceId voice) const override { return inner_.is_paused(voice); }
  void set_volume(VoiceId voice, float volume) override { inner_.set_volume(voice, volume); }
  void set_global_pause(bool paused) override { inner_.set_global_pause(paused); }
  bool global_pause() const override { return inner_.global_pause(); }
  void play_music(AudioClipId clip, bool loop, float volume) override {
    played.push_back("music " + names_[clip]);
    inner_.play_music(clip, loop, volume);
  }
  void stop_music() override { inner_.stop_music(); }
  bool music_playing() const override { return inner_.music_playing(); }
  void set_music_volume(float volume) override { inner_.set_music_volume(volume); }
  void update(float dt) override { inner_.update(dt); }
  bool audible() const override { return true; }

 private:
  SilentAudio inner_;
  std::map<AudioClipId, std::string> names_;
  std::map<VoiceId, std::size_t> voices_;
};

TEST_F(AudioOpening, WhatWasAskedForBeforeTheDeviceOpenedStartsOnItUnderTheSameHandles) {
  std::promise<void> gate;
  RecordingAudio* device = nullptr;
  Audio::init_device([&, opened = gate.get_future().share(), main = std::this_thread::get_id()] {
    opened.wait();  // a slow device
    auto d = std::make_unique<RecordingAudio>();
    d->main = main;
    device = d.get();
    return d;
  });
  auto long_clip = Audio::clip("long.wav");
  auto short_clip = Audio::clip("short.wav");
  auto tune = Audio::clip("tune.ogg");
  const VoiceHandle looped = Audio::play(tune, true, 0.4f);
  const VoiceHandle early = Audio::play(short_clip, false, 1.0f);  // over before the device is there
  const VoiceHandle held = Audio::play(long_clip, true, 1.0f);
  Audio::pause(held);
  Audio::play_music("tune.ogg", true, 0.5f);
  Audio::update(0.5f);
  const VoiceHandle recent = Audio::play(long_clip, false, 1.0f);  // 0.5 s into its 2 s at the switch
  Audio::update(0.5f);
  ASSERT_TRUE(Audio::opening());
  EXPECT_FALSE(Audio::is_playing(early));

  gate.set_value();
  Audio::wait_until_open();
  ASSERT_TRUE(device);
  ASSERT_TRUE(Audio::audible());
  // The clips asked for meanwhile were decoded on the worker: the switch does not stall a frame.
  EXPECT_EQ(device->loaded_elsewhere, (std::vector<std::string>{"long.wav", "short.wav", "tune.ogg"}));
  EXPECT_EQ(device->played,
            (std::vector<std::string>{"tune.ogg loop", "long.wav loop paused", "long.wav", "music tune.ogg"}));
  EXPECT_TRUE(Audio::is_playing(looped));
  EXPECT_TRUE(Audio::is_paused(held));
  EXPECT_TRUE(Audio::is_playing(recent));
  EXPECT_TRUE(Audio::music_playing());
  Audio::unpause(held);
  EXPECT_TRUE(Audio::is_playing(held));
  Audio::stop(looped);
  EXPECT_FALSE(Audio::is_playing(looped));
  // A clip held from before the switch plays again on the device.
  EXPECT_TRUE(Audio::play(short_clip, false, 1.0f));
  EXPECT_EQ(device->played.back(), "short.wav");

  // A new init starts afresh: the handles of the old session are stale.
  Audio::init(true);
  EXPECT_FALSE(Audio::is_playing(held));
  EXPECT_FALSE(Audio::is_playing(recent));
}

TEST_F(AudioOpening, ClipsAskedForAfterTheWorkerCaughtUpAreDecodedThereBeforeTheSwitch) {
  std::atomic<bool> opened{false};
  RecordingAudio* device = nullptr;
  Audio::init_device([&, main = std::this_thread::get_id()] {
    auto d = std::make_unique<RecordingAudio>();
    d->main = main;
    device = d.get();
    opened = true;
    return d;
  });
  while (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the worker has nothing more to do
  auto clip = Audio::clip("tune.ogg");
  const VoiceHandle voice = Audio::play(clip, true, 1.0f);
  for (int i = 0; i < 1000 && Audio::opening(); ++i) {
    Audio::update(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(Audio::opening());
  ASSERT_TRUE(device);
  EXPECT_EQ(device->loaded_elsewhere, std::vector<std::string>{"tune.ogg"});
  EXPECT_EQ(device->played, std::vector<std::string>{"tune.ogg loop"});
  EXPECT_TRUE(Audio::is_playing(voice));
}

TEST_F(AudioOpening, AVoiceStartedBeforeTheDeviceOpenedIsHeardThroughIt) {
  const std::filesystem::path recording = dir / "heard.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  Audio::init(false);
  auto clip = Audio::clip("long.wav");
  const VoiceHandle voice = Audio::play(clip, true, 1.0f);
  Audio::wait_until_open();
  ASSERT_TRUE(Audio::audible());
  EXPECT_TRUE(Audio::is_playing(voice));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Audio::shutdown();
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(recording, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4096u);
  EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; })) << "only silence was written";
}

}  // namespace
}  // namespace engine
