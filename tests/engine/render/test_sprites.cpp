// Loading sprites: cache reuse, raster sizes, release, broken files, escaping paths, bitmaps.

#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

using SpriteTest = RenderTest;

TEST_F(SpriteTest, SmallScaleChangesReuseOneRaster) {
  const Sprite dot = renderer.textures().load("dot.svg");
  EXPECT_EQ(renderer.textures().load("dot.svg"), dot);
  // This size has to sit on the edge of a raster step. From there 1.01 already rounds up to the
  // next step and 1.18 stays below its top at about 1.189; a base size elsewhere could cross a
  // step inside the loop and raise the count.
  frame([&] { renderer.draw_sprite(dot, place({100, 100}), {40, 40}, {0.5f, 0.5f}); });
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 1);
  // A growing tween: each frame a little bigger, all inside one quarter-octave step.
  for (float s = 1.01f; s < 1.18f; s += 0.01f)
    frame([&] { renderer.draw_sprite(dot, place({100, 100}, 0, {s, s}), {40, 40}, {0.5f, 0.5f}); });
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 2);
  frame([&] { renderer.draw_sprite(dot, place({100, 100}), {80, 80}, {0.5f, 0.5f}); });  // twice the size
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 3);
  // Doubling the size is four quarter-octave steps up, hence a third raster. The smaller ones stay
  // until release_unused is called, so all three textures are still held.
  EXPECT_EQ(renderer.stats().sprite_textures, 3);
}

TEST_F(SpriteTest, ReleaseUnusedFreesOnlyTexturesNotDrawnSinceTheLastCall) {
  const Sprite dot = renderer.textures().load("dot.svg");
  const Sprite arrow = renderer.textures().load("arrow.svg");
  const auto draw_both = [&] {
    renderer.draw_sprite(dot, place({100, 100}), {40, 40}, {0.5f, 0.5f});
    renderer.draw_sprite(arrow, place({300, 100}), {100, 50}, {0.5f, 0.5f});
  };
  frame(draw_both);
  // Both sprites were drawn, so this call frees nothing; it only starts a new period. The arrow
  // goes at the second call because just the dot was drawn in between.
  renderer.release_unused();
  EXPECT_EQ(renderer.stats().sprite_textures, 2);
  frame([&] { renderer.draw_sprite(dot, place({100, 100}), {40, 40}, {0.5f, 0.5f}); });
  renderer.release_unused();
  EXPECT_EQ(renderer.stats().sprite_textures, 1);
  // The released sprite still draws: it is rasterised again.
  const Image img = frame(draw_both);
  // The count is cumulative: dot and arrow once each, then the arrow again after its release.
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 3);
  // The arrow is centred on x = 300 and 100 wide, so it spans 250 to 350 and this sample lies in
  // its left part.
  EXPECT_TRUE(near(at(img, 270, 100), red));
}

TEST_F(SpriteTest, BrokenOrMissingFilesLogOneErrorNamingThemAndDrawNothing) {
  for (const char* path : {"art/missing.svg", "broken.svg", "corrupt.png", "missing.png"}) {
    SCOPED_TRACE(path);
    // Opened anew for each path, so the counts below belong to one file only.
    log::Capture capture;
    const Sprite s = renderer.textures().load(path);
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(s.native_size(), glm::vec2(0, 0));
    for (int i = 0; i < 3; ++i) {
      const Sprite again = renderer.textures().load(path);
      const Image img = frame([&] { renderer.draw_sprite(again, place({0, 0}), {100, 100}, {0, 0}, Color{1, 0, 0, 1}); });
      EXPECT_TRUE(near(at(img, 50, 50), grey));
    }
    renderer.release_unused();
    renderer.textures().load(path);
    // The failure has to be remembered across repeated loads, draws and release_unused, or the
    // error would be logged again. The two counts together say that there is one error and that it
    // names this path.
    EXPECT_EQ(capture.count(log::Level::error), 1);
    EXPECT_EQ(capture.count(log::Level::error, path), 1);
  }
}

TEST_F(SpriteTest, PathsLeavingTheContentFolderAreRejected) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "content");
  // The file outside the root really exists, so a failed load below can only come from the path
  // check and not from a missing file.
  std::filesystem::copy_file(fixtures() / "white.svg", dir.path / "outside.svg");
  std::filesystem::copy_file(fixtures() / "white.svg", dir.path / "content" / "inside.svg");
  renderer.textures().set_content_root(dir.path / "content");
  EXPECT_TRUE(renderer.textures().load("inside.svg").valid());
  const std::string absolute = (dir.path / "outside.svg").string();
  for (const std::string& path : {std::string("../outside.svg"), std::string("sub/../../outside.svg"), absolute}) {
    log::Capture capture;
    EXPECT_FALSE(renderer.textures().load(path).valid()) << path;
    EXPECT_EQ(capture.count(log::Level::error, "rejected"), 1) << path;
    EXPECT_TRUE(capture.contains(log::Level::error, path)) << path;
  }
}

TEST_F(SpriteTest, ChangingTheContentRootForgetsOldHandles) {
  const Sprite white_sprite = renderer.textures().load("white.svg");
  renderer.textures().set_content_root(fixtures());
  const Image img = frame([&] { renderer.draw_sprite(white_sprite, place({0, 0}), {100, 100}, {0, 0}); });
  EXPECT_TRUE(near(at(img, 50, 50), grey));
  // The same name gives a different handle after the change, so whoever keeps sprites across a new
  // root has to load them again.
  EXPECT_NE(renderer.textures().load("white.svg"), white_sprite);
}

TEST_F(SpriteTest, PngSpritesDrawAtTheirPixelSize) {
  TempDir dir;
  Image picture(2, 1);
  picture.set_pixel(0, 0, red);
  picture.set_pixel(1, 0, blue);
  ASSERT_TRUE(picture.write_png(dir.path / "pair.png"));
  renderer.textures().set_content_root(dir.path);
  const Sprite pair = renderer.textures().load("pair.png");
  ASSERT_TRUE(pair.valid());
  EXPECT_EQ(pair.native_size(), glm::vec2(2, 1));
  const Image img = frame([&] { renderer.draw_sprite(pair, place({0, 0}), {200, 100}, {0, 0}); });
  // Stretched to 200x100, each source pixel covers 100 screen pixels. The samples sit at the
  // middle of each half, where even linear filtering gives the pure colour.
  EXPECT_TRUE(near(at(img, 50, 50), red));
  EXPECT_TRUE(near(at(img, 150, 50), blue));
}

TEST_F(SpriteTest, ExternalFilesLoadByFullPath) {
  const Sprite s = renderer.textures().load_external(fixtures() / "white.svg");
  EXPECT_TRUE(s.valid());
  log::Capture capture;
  EXPECT_FALSE(renderer.textures().load_external(fixtures() / "nothing.png").valid());
  EXPECT_EQ(capture.count(log::Level::error, "nothing.png"), 1);
}

TEST_F(SpriteTest, DynamicSpritesShowTheirUploadedPixelsAndDieWithTheirHandles) {
  Sprite video = renderer.textures().create_dynamic("video", 2, 2);
  ASSERT_TRUE(video.valid());
  // Nothing uploaded yet: transparent.
  Image img = frame([&] { renderer.draw_sprite(video, place({0, 0}), {100, 100}, {0, 0}); });
  EXPECT_TRUE(near(at(img, 25, 25), grey));

  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255,  // top row: red, green
                                 0, 0, 255, 255, 255, 255, 255, 255};
  // The stride is 8 bytes: two pixels of four bytes. Rows are given top first while screen y
  // points up, so the first row shows at y = 75 and the second at y = 25.
  ASSERT_TRUE(renderer.textures().update_pixels(video, pixels, 8));
  img = frame([&] { renderer.draw_sprite(video, place({0, 0}), {100, 100}, {0, 0}); });
  EXPECT_TRUE(near(at(img, 25, 75), red));
  EXPECT_TRUE(near(at(img, 75, 75), green));
  EXPECT_TRUE(near(at(img, 25, 25), blue));

  renderer.release_unused();  // live dynamic sprites keep their pixels even when not drawn
  renderer.release_unused();
  EXPECT_EQ(renderer.stats().sprite_textures, 1);
  // Overwriting the last handle ends the sprite's life; until then release_unused must leave its
  // texture alone, since the uploaded pixels cannot be made again from a file.
  video = Sprite{};
  renderer.release_unused();
  EXPECT_EQ(renderer.stats().sprite_textures, 0);

  log::Capture capture;
  EXPECT_FALSE(renderer.textures().create_dynamic("huge", 100000, 2).valid());
  // Only dynamic sprites take uploads. Loading white.svg logs nothing itself, so the two errors
  // are the refused size and this refused update.
  EXPECT_FALSE(renderer.textures().update_pixels(renderer.textures().load("white.svg"), pixels, 8));
  EXPECT_EQ(capture.count(log::Level::error), 2);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// The 24 header bytes of a PNG declaring w x h (no pixel data follows).
std::string png_header(std::uint32_t w, std::uint32_t h, const char* chunk = "IHDR") {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  // Appends a number with its highest byte first, as PNG stores them: 9000 is 0x2328 and becomes
  // 00 00 23 28.
  auto be = [&s](std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The length of the IHDR data: four bytes each for width and height and five more for the format
  // fields.
  be(13);
  s += chunk;
  be(w);
  be(h);
  // Five format bytes and four zero bytes in the place of the checksum, which makes 33 bytes in
  // all. The length is passed because the literal contains zero bytes.
  return s + std::string("\x08\x06\x00\x00\x00\x00\x00\x00\x00", 9);
}

TEST_F(SpriteTest, OversizedSpritesAreRefusedFromTheirHeaderBeforeDecoding) {
  TempDir dir;
  renderer.textures().set_content_root(dir.path);
  struct Case {
    const char* file;
    std::string bytes;
    const char* why;
  };
  // Both the 9000x1 row and the square one are refused, so a single long side is enough. At four
  // bytes a pixel the 2147483647 square overflows signed 64-bit arithmetic, so the sides must be
  // checked before they are multiplied. A zero width is reported as damage, not as a size.
  const Case cases[] = {
      {"square.png", png_header(16384, 16384), "16384x16384 pixels is larger than a sprite may be"},
      {"long.png", png_header(9000, 1), "9000x1 pixels"},
      {"huge.png", png_header(0x7FFFFFFF, 0x7FFFFFFF), "2147483647x2147483647 pixels"},
      {"damaged.png", png_header(4, 4, "IHDX"), "the PNG header is damaged"},
      {"zero.png", png_header(0, 4), "the PNG header is damaged"},
      {"wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e30 100"><rect width="9" height="9"/></svg>)",
       "its size 1e+30 x 100 is outside"},
      {"tiny.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e-30" height="5"></svg>)", "is outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load. Binary mode keeps the newlines in the PNG signature unchanged.
    std::ofstream(dir.path / c.file, std::ios::binary) << c.bytes;
    log::Capture capture;
    const Sprite s = renderer.textures().load(c.file);
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(capture.count(log::Level::error, "is refused"), 1);
    EXPECT_TRUE(capture.contains(log::Level::error, c.why));
    // Drawing a refused sprite draws nothing and says nothing more.
    frame([&] { renderer.draw_sprite(s, place({100, 100}), {100, 100}, {0, 0}); });
    EXPECT_EQ(capture.count(log::Level::error), 1);
  }
  // At the limits a sprite still loads.
  Image edge(8192, 1);
  ASSERT_TRUE(edge.write_png(dir.path / "edge.png"));
  // A side of 16384 is refused in a PNG but accepted in a viewBox, which sets a coordinate range
  // and not a number of stored pixels.
  std::ofstream(dir.path / "big.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16384 0.01"></svg>)";
  EXPECT_TRUE(renderer.textures().load("edge.png").valid());
  EXPECT_TRUE(renderer.textures().load("big.svg").valid());
}

}  // namespace
}  // namespace engine::test
