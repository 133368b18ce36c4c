// Video decoding and the VideoPlayer component, with small clips made by the ffmpeg tool
// (tests/fixtures/video): red_blue.mp4 is 0.5 s red then 0.5 s blue at 10 fps, 64 x 36.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Harness.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Image.h"

namespace {

using engine::VideoDecoder;
using engine::VideoFrame;
using testing_support::Harness;

std::filesystem::path clip(const char* name) { return testing_support::source_dir() / "tests/fixtures/video" / name; }

// The colour at the centre of a frame: 'r', 'g', 'b' for a clear primary, '?' otherwise.
char centre_colour(const std::vector<std::uint8_t>& rgba, int w, int h) {
  const std::size_t i = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
  const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
  if (r > 180 && g < 80 && b < 80) return 'r';
  if (g > 150 && r < 80 && b < 80) return 'g';
  if (b > 180 && r < 80 && g < 80) return 'b';
  return '?';
}

TEST(VideoDecoder, DecodesEveryFrameInOrderAndRewinds) {
  std::string why;
  auto d = VideoDecoder::open(clip("red_blue.mp4"), why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(d->width(), 64);
  EXPECT_EQ(d->height(), 36);
  EXPECT_DOUBLE_EQ(d->frame_rate(), 10);
  std::string colours;
  double last = -1;
  VideoFrame f;
  while (d->next(f)) {
    EXPECT_GT(f.pts, last);
    last = f.pts;
    ASSERT_EQ(f.rgba.size(), 64u * 36 * 4);
    colours += centre_colour(f.rgba, f.width, f.height);
  }
  EXPECT_FALSE(d->failed()) << d->error();
  EXPECT_EQ(colours, "rrrrrbbbbb");
  ASSERT_TRUE(d->rewind());
  ASSERT_TRUE(d->next(f));
  EXPECT_EQ(centre_colour(f.rgba, f.width, f.height), 'r');
  EXPECT_NEAR(f.pts, 0, 1e-6);
}

TEST(VideoDecoder, RefusesWhatIsNotAPlayableVideo) {
  struct Case {
    const char* file;
    const char* words;
  };
  const Case cases[] = {
      {"missing.mp4", "no such file"},   {"garbage.mp4", "not a video"}, {"text.mp4", "not a video"},
      {"no_video.mp4", "no video stream"}, {"too_wide.mp4", "2048 x 16"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(VideoDecoder::open(clip(c.file), why)) << c.file;
    EXPECT_NE(why.find(c.words), std::string::npos) << c.file << ": " << why;
  }
  std::string why;
  engine::VideoLimits small;
  small.max_file_bytes = 100;
  EXPECT_FALSE(VideoDecoder::open(clip("red_blue.mp4"), why, small));
  EXPECT_NE(why.find("over the limit"), std::string::npos) << why;
}

// Windowed play decodes on workers, a headless run in step: each runtime chooses for itself.
TEST(VideoPlayerRuntimes, EachRuntimeChoosesItsOwnDecoding) {
  engine::VideoPlayer::set_background_decoding(true);
  engine::Runtime other;
  {
    engine::Runtime::Use use(other);
    EXPECT_FALSE(engine::VideoPlayer::background_decoding());
  }
  EXPECT_TRUE(engine::VideoPlayer::background_decoding());
}

class VideoPlayerTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { engine::VideoPlayer::set_background_decoding(GetParam()); }
  Harness h;

  engine::VideoPlayer& player(const std::string& url) {
    h.load_fixture(R"([{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "screen", "name": "Screen", "transform": {"size": [64, 36]}, "components": [{"type": "Image"},
          {"type": "VideoPlayer", "source": 1, "url": ")" + url + R"(", "target": "@screen:Image"}]}]}])");
    return *h.find("Screen")->get_component<engine::VideoPlayer>();
  }
  // One frame; a worker gets a moment of real time to decode ahead, as it has in windowed play.
  void step() {
    if (GetParam()) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    h.frame();
  }
  void until_prepared(engine::VideoPlayer& p) {
    for (int i = 0; i < 600 && !p.is_prepared(); ++i) step();
  }
};

TEST_P(VideoPlayerTest, FollowsGameTimeLoopsAndShowsFramesInItsImage) {
  auto& p = player(clip("red_blue.mp4").string());
  p.play();
  until_prepared(p);
  ASSERT_TRUE(p.is_prepared());
  EXPECT_EQ(centre_colour(p.frame_rgba(), p.width(), p.height()), 'r');
  auto* image = h.find("Screen")->get_component<engine::ui::Image>();
  EXPECT_TRUE(image->sprite == p.texture());
  // 0.7 s later the clip is in its blue half; 0.5 s after that it has looped back to red.
  const double start = p.time();
  while (p.time() < start + 0.7) step();
  EXPECT_EQ(centre_colour(p.frame_rgba(), p.width(), p.height()), 'b');
  while (p.time() < start + 1.2) step();
  EXPECT_EQ(centre_colour(p.frame_rgba(), p.width(), p.height()), 'r');
  EXPECT_TRUE(p.is_playing());
}

TEST_P(VideoPlayerTest, ABrokenFileLeavesThePlayerUnpreparedWithOneWarning) {
  auto& p = player(clip("garbage.mp4").string());
  p.play();
  p.play();
  // On a worker the open fails a moment later; the frames meanwhile show nothing new.
  for (int i = 0; i < 600 && p.can_play(); ++i) step();
  p.play();
  h.frames(5);
  EXPECT_FALSE(p.is_prepared());
  EXPECT_FALSE(p.can_play());
  EXPECT_FALSE(p.is_playing());
  EXPECT_EQ(h.log().count(engine::log::Level::warning, "cannot play"), 1);
}

INSTANTIATE_TEST_SUITE_P(Decoding, VideoPlayerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnAWorker" : "InStep"; });

}  // namespace
