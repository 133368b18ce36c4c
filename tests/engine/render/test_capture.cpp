// Screen capture, PNG encoding and letterboxed windows.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

// A PNG read back by a decoder that is not the engine's own, so the tests check the encoded bytes
// independently. Pixels are packed RGB, top row first, and channels holds the count the file
// itself declares.
struct Decoded {
  int w = 0, h = 0, channels = 0;
  std::vector<std::uint8_t> pixels;
  // Three bytes per pixel with no row padding: in a 5x3 picture (4, 2) starts at byte (2 * 5 + 4)
  // * 3 = 42, the last of 15 pixels. Nothing checks the range, so assert the size before calling.
  Rgb8 get(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};

Decoded decode(const std::vector<std::uint8_t>& png) {
  Decoded d;
  // The final 3 makes stb_image convert to RGB whatever the file holds, while d.channels still
  // receives the file's own count. That keeps the index in get() right even for a file with alpha.
  unsigned char* p = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &d.w, &d.h, &d.channels, 3);
  // On a failed decode p is null and pixels stays empty. The copy has to come before the free
  // below, which accepts null.
  if (p) d.pixels.assign(p, p + static_cast<std::size_t>(d.w) * d.h * 3);
  stbi_image_free(p);
  return d;
}

TEST(ImageTest, PixelsRoundTripThroughPng) {
  Image img(5, 3);
  img.set_pixel(0, 0, red);
  img.set_pixel(4, 2, Rgb8{10, 20, 30});
  img.set_pixel(9, 9, white);  // outside: ignored
  EXPECT_EQ(img.get_pixel(9, 9), black);
  img.apply();
  const Decoded d = decode(img.encode_png());
  ASSERT_EQ(d.w, 5);
  ASSERT_EQ(d.h, 3);
  EXPECT_EQ(d.channels, 3);  // RGB, no alpha
  EXPECT_EQ(d.get(0, 0), red);
  EXPECT_EQ(d.get(4, 2), (Rgb8{10, 20, 30}));
  // Never set, so this also checks that a new image starts out black.
  EXPECT_EQ(d.get(2, 1), black);
}

TEST(ImageTest, WritePngReplacesTheFileAndFailsCleanly) {
  TempDir dir;
  const auto file = dir.path / "shot.png";
  // Different widths, so the decoded width alone tells which picture the file holds.
  Image first(2, 2), second(3, 1);
  ASSERT_TRUE(first.write_png(file));
  ASSERT_TRUE(second.write_png(file));
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(decode(bytes).w, 3);

  log::Capture capture;
  EXPECT_FALSE(first.write_png(dir.path / "no_such_folder" / "x.png"));
  EXPECT_FALSE(Image().write_png(dir.path / "empty.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path / "empty.png"));
  // One error for each refused write: the missing folder and the empty image.
  EXPECT_EQ(capture.count(log::Level::error), 2);
  EXPECT_TRUE(capture.contains(log::Level::error, "no_such_folder"));
}

// A screenshot asked into a device or a pipe (/dev/null, /dev/stdout) goes into it: the node stays.
TEST(ImageTest, WritePngIntoAPipeWritesThroughItAndLeavesItAPipe) {
  TempDir dir;
  const auto fifo = dir.path / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reading end opened first and without blocking; a small picture fits the pipe's buffer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Image img(4, 2);
  img.set_pixel(1, 1, red);
  img.apply();
  EXPECT_TRUE(img.write_png(fifo));
  std::vector<std::uint8_t> received(65536);
  const ssize_t n = ::read(reader, received.data(), received.size());
  ::close(reader);
  // read() gives -1 on failure, which cast to size_t would ask for a gigantic vector. Zero bytes
  // instead make the decode below fail as an ordinary expectation.
  received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  EXPECT_EQ(decode(received).w, 4);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  log::Capture capture;
  EXPECT_FALSE(img.write_png(dir.path));  // a folder is refused
  EXPECT_TRUE(capture.contains(log::Level::error, "it is a folder"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path));
}

class CaptureTest : public EachRasteriser {};
PLAYROOMS_EACH_RASTERISER(CaptureTest);

TEST_P(CaptureTest, CaptureIsTheLogicalFrameTopRowFirst) {
  renderer.begin_frame(grey_clear);
  renderer.draw_rect(place({0, 0}), {100, 100}, {0, 0}, Color{1, 0, 0, 1});
  Image mid_frame;
  ASSERT_TRUE(mid_frame.read_pixels(renderer));  // the frame drawn so far
  renderer.end_frame();
  const Image shot = renderer.capture();
  // The cast gives both list elements the type const Image*; without it the list would mix Image*
  // and const Image* and its type could not be deduced.
  for (const Image* img : {static_cast<const Image*>(&mid_frame), &shot}) {
    ASSERT_EQ(img->width(), 1920);
    ASSERT_EQ(img->height(), 1080);
    // Drawing has y up, image rows run down: row 1030 is logical y 1080 - 1030 = 50, inside the
    // 100-unit square. Flipped rows would show red at row 50 instead.
    EXPECT_TRUE(near(img->get_pixel(50, 1030), red));  // bottom left of the screen
    EXPECT_TRUE(near(img->get_pixel(50, 50), grey));
  }
  const Decoded d = decode(shot.encode_png());
  ASSERT_EQ(d.w, 1920);
  ASSERT_EQ(d.h, 1080);
  EXPECT_TRUE(near(d.get(50, 1030), red));
  EXPECT_TRUE(near(d.get(1900, 10), grey));
}

// The renderer's own PNG writer (row by row from the frame with the own rasteriser) gives the
// pixels capture() gives, including a frame recorded but not rasterised yet.
TEST_P(CaptureTest, WritePngSavesTheCapturedFrame) {
  TempDir dir;
  renderer.begin_frame(grey_clear);
  renderer.draw_rect(place({0, 0}), {100, 100}, {0, 0}, Color{1, 0, 0, 1});
  renderer.draw_rect(place({1800, 1000}), {120, 80}, {0, 0}, Color{0, 0, 1, 1});
  renderer.end_frame();
  const auto file = dir.path / "frame.png";
  // Written before capture() is called, since a capture would rasterise the frame and the
  // unrasterised case would go untested.
  ASSERT_TRUE(renderer.write_png(file));
  for (const auto& e : std::filesystem::directory_iterator(dir.path))  // no temporary file is left
    EXPECT_EQ(e.path().filename(), "frame.png");
  std::ifstream in(file, std::ios::binary);
  const Decoded d = decode({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  const Image shot = renderer.capture();
  ASSERT_EQ(d.w, 1920);
  ASSERT_EQ(d.h, 1080);
  // Every fifth pixel each way, compared exactly rather than with near(): both outputs come from
  // the same frame.
  for (int y = 0; y < 1080; y += 5)
    for (int x = 0; x < 1920; x += 5) ASSERT_EQ(d.get(x, y), shot.get_pixel(x, y)) << x << "," << y;

  log::Capture capture;
  // The expected error stays off the console. Only EXPECT checks follow, which do not leave the
  // test, so the console is switched on again at the end.
  log::set_console(false);
  EXPECT_FALSE(renderer.write_png(dir.path / "no_such_folder" / "x.png"));
  EXPECT_EQ(capture.count(log::Level::error), 1);
  log::set_console(true);
}

// A headless renderer drawing into an offscreen window of the given size.
struct Windowed {
  Renderer renderer;
  Windowed(glm::ivec2 size, bool own_raster) {
    RendererOptions options;
    options.headless = true;
    options.headless_window_size = size;
    options.own_software_rasteriser = own_raster;
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed init
    // marks the test failed but lets it run on.
    EXPECT_TRUE(renderer.init(options));
  }
  Image draw_corner_frame() {
    renderer.begin_frame(grey_clear);
    renderer.draw_rect(place({0, 0}), {100, 100}, {0, 0}, Color{1, 0, 0, 1});  // bottom left
    renderer.end_frame();
    // The window's own pixels, bars included, unlike capture(), which gives the logical frame.
    return renderer.capture_window();
  }
};

class Letterbox : public ::testing::TestWithParam<bool> {};
PLAYROOMS_EACH_RASTERISER(Letterbox);

TEST_P(Letterbox, FourByThreeWindowHasBarsAboveAndBelow) {
  // The scale is the smaller of 1024 / 1920 = 0.533 and 768 / 1080 = 0.711, so the content is 1080
  // * 0.533 = 576 high and each bar (768 - 576) / 2 = 96.
  Windowed w({1024, 768}, GetParam());
  const Image img = w.draw_corner_frame();
  ASSERT_EQ(img.width(), 1024);
  ASSERT_EQ(img.height(), 768);
  // Content is 1024x576 at y 96..672 (window rows, top first).
  EXPECT_TRUE(near(img.get_pixel(512, 40), black));
  EXPECT_TRUE(near(img.get_pixel(512, 768 - 40), black));
  EXPECT_TRUE(near(img.get_pixel(512, 384), grey));
  EXPECT_TRUE(near(img.get_pixel(5, 100), grey));
  // The 100-unit square is about 53 window pixels here, covering rows 619 to 672; row 680 below is
  // already in the bar.
  EXPECT_TRUE(near(img.get_pixel(20, 660), red));  // the logical bottom-left corner
  EXPECT_TRUE(near(img.get_pixel(20, 680), black));

  const glm::vec2 corner = w.renderer.logical_to_window({0, 0});
  EXPECT_NEAR(corner.x, 0, 0.5);
  EXPECT_NEAR(corner.y, 672, 0.5);
  const glm::vec2 back = w.renderer.window_to_logical({512, 384});
  EXPECT_NEAR(back.x, 960, 1);
  EXPECT_NEAR(back.y, 540, 1);
  // Points in the bars are not clamped to the frame: row 20 is 76 pixels above the content, about
  // 142 logical units, giving y near 1222.
  EXPECT_GT(w.renderer.window_to_logical({512, 20}).y, 1080);  // the top bar lies above the frame

  const Image logical = w.renderer.capture();  // capture stays the full logical frame
  ASSERT_EQ(logical.width(), 1920);
  EXPECT_TRUE(near(at(logical, 50, 50), red));
}

TEST_P(Letterbox, UltraWideWindowHasBarsLeftAndRight) {
  // The height limits the scale to 1, leaving (2520 - 1920) / 2 = 300 pixels on each side.
  Windowed w({2520, 1080}, GetParam());
  const Image img = w.draw_corner_frame();
  // Content is 1920x1080 at x 300..2220.
  EXPECT_TRUE(near(img.get_pixel(150, 540), black));
  EXPECT_TRUE(near(img.get_pixel(2400, 540), black));
  EXPECT_TRUE(near(img.get_pixel(1260, 540), grey));
  EXPECT_TRUE(near(img.get_pixel(350, 1030), red));
  EXPECT_TRUE(near(img.get_pixel(290, 1030), black));
  // The logical top right corner: x is 300 + 1920 = 2220, and y flips from 1080 to window row 0.
  const glm::vec2 corner = w.renderer.logical_to_window({1920, 1080});
  EXPECT_NEAR(corner.x, 2220, 0.5);
  EXPECT_NEAR(corner.y, 0, 0.5);
  EXPECT_NEAR(w.renderer.window_to_logical({300, 1080}).x, 0, 0.5);
}

class WindowedRenderer : public ::testing::TestWithParam<bool> {};
PLAYROOMS_EACH_RASTERISER(WindowedRenderer);

TEST_P(WindowedRenderer, OpensOnTheDummyVideoDriverAndFallsBackToSoftware) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  // SDL reads the driver variable when its video part starts, so it has to be set before init().
  // It stays set for the rest of the process.
  Renderer renderer;
  RendererOptions options;
  options.width = 800;
  options.height = 600;
  options.own_software_rasteriser = GetParam();
  ASSERT_TRUE(renderer.init(options));
  EXPECT_FALSE(renderer.headless());
  EXPECT_TRUE(renderer.software());
  EXPECT_EQ(renderer.window_size(), glm::ivec2(800, 600));
  renderer.begin_frame(grey_clear);
  renderer.draw_rect(place({0, 0}), {100, 100}, {0, 0}, Color{1, 0, 0, 1});
  renderer.end_frame();
  const Image shot = renderer.capture();
  // The capture keeps the logical width although the window is only 800 wide.
  ASSERT_EQ(shot.width(), 1920);
  EXPECT_TRUE(near(at(shot, 50, 50), red));
  EXPECT_TRUE(near(at(shot, 500, 500), grey));
  renderer.shutdown();
  // A second shutdown must do no harm; the renderer's destructor also still runs after it.
  renderer.shutdown();
  EXPECT_FALSE(renderer.ready());
}

}  // namespace
}  // namespace engine::test
