// Each runtime has its own sound: its backend, clips, voices and switches. Dropping a runtime while
// its device still opens on the worker waits for the worker and closes what it opened.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "SoundFiles.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Each case is a change and a question about it, both asked of whichever runtime is in use. The
// change is made in the test's own runtime, must not show in a second one, is made there too, and
// must still hold on return.
TEST(AudioRuntimes, TwoRuntimesSideBySideKeepTheirOwnSound) {
  test::TempDir dir;
  test::write_wav(dir / "long.wav", 2.0f);
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<bool()> changed;
  };
  const Case cases[] = {
      {"pause", [] { Audio::set_paused(true); }, [] { return Audio::paused(); }},
      {"music switch", [] { set_music_enabled(false); }, [] { return !music_enabled(); }},
      {"sound switch", [] { set_sounds_enabled(false); }, [] { return !sounds_enabled(); }},
      {"clips",
       [&] {
         // Set inside the change, so the root is in place in whichever runtime then looks up
         // "long.wav" by its relative name.
         Project::set_content_root(dir.path());
         (void)Audio::clip("long.wav");
       },
       [] { return Audio::cached_clip_count() > 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new one for each case, since nothing undoes a change: the test's own runtime is still
    // paused when the music switch is tried.
    Runtime other;
    c.change();
    // Without this, a change that did nothing would pass the check that the second runtime does
    // not see it.
    ASSERT_TRUE(c.changed());
    {
      Runtime::Use use(other);
      EXPECT_FALSE(c.changed());
      c.change();
      EXPECT_TRUE(c.changed());
    }
    EXPECT_TRUE(c.changed());
  }
}

// Silent, and says when it is closed.
class ClosingAudio final : public AudioBackend {
 public:
  // Keeps a reference, so the flag must outlive the backend.
  explicit ClosingAudio(std::atomic<bool>& closed) : closed_(closed) {}
  ~ClosingAudio() override { closed_ = true; }
  AudioClipId load(const std::filesystem::path& file) override { return inner_.load(file); }
  float clip_length(AudioClipId clip) const override { return inner_.clip_length(clip); }
  void unload(AudioClipId clip) override { inner_.unload(clip); }
  VoiceId play(AudioClipId clip, bool loop, float volume) override { return inner_.play(clip, loop, volume); }
  void stop(VoiceId voice) override { inner_.stop(voice); }
  void pause(VoiceId voice) override { inner_.pause(voice); }
  void unpause(VoiceId voice) override { inner_.unpause(voice); }
  bool is_playing(VoiceId voice) const override { return inner_.is_playing(voice); }
  bool is_paused(VoiceId voice) const override { return inner_.is_paused(voice); }
  void set_volume(VoiceId voice, float volume) override { inner_.set_volume(voice, volume); }
  void set_global_pause(bool paused) override { inner_.set_global_pause(paused); }
  bool global_pause() const override { return inner_.global_pause(); }
  void play_music(AudioClipId clip, bool loop, float volume) override { inner_.play_music(clip, loop, volume); }
  void stop_music() override { inner_.stop_music(); }
  bool music_playing() const override { return inner_.music_playing(); }
  void set_music_volume(float volume) override { inner_.set_music_volume(volume); }
  void update(float dt) override { inner_.update(dt); }
  // Unlike the silent backend it wraps, it reports itself audible, as an opened device would.
  bool audible() const override { return true; }

 private:
  std::atomic<bool>& closed_;
  SilentAudio inner_;
};

TEST(AudioRuntimes, ARuntimeDroppedWhileItsDeviceOpensWaitsForTheWorkerAndClosesTheDevice) {
  // Declared outside the block because the worker and the backend's destructor write them, and
  // they are read once the runtime is gone. Atomic because the opening function runs on another
  // thread.
  std::atomic<bool> opened{false}, closed{false};
  {
    Runtime r;
    // Declared after the runtime, so it ends first and the runtime is no longer in use when it is
    // destroyed.
    Runtime::Use use(r);
    Audio::init_device([&] {
      // Long enough that the block ends while the worker is still in here.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a slow device
      opened = true;
      return std::make_unique<ClosingAudio>(closed);
    });
    EXPECT_TRUE(Audio::opening());
  }
  // Read with no wait of its own: it holds only if dropping the runtime sat out the rest of the
  // 100 ms.
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Audio::opening());  // the test's own runtime never started one
}

}  // namespace
}  // namespace engine
