// SVG rasterisation in bands must match rasterising the whole picture at once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "RenderFixture.h"
#include "engine/render/SvgRaster.h"
#include "engine/render/SvgSize.h"

namespace engine::render_detail {
namespace {

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SvgWithView, ReplacesTheRootSizeAndKeepsEverythingElse) {
  const std::string doc = R"(<?xml version="1.0"?><svg id="a" width="5" viewBox="0 0 1 1" fill="red"><rect/></svg>)";
  const auto out = svg_with_view(doc, {1, 2.5f, 30, 40});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, R"(<?xml version="1.0"?><svg id="a" fill="red" viewBox="1 2.5 30 40" width="30" height="40"><rect/></svg>)");
  EXPECT_EQ(svg_native_size(*out), glm::vec2(30, 40));
  EXPECT_FALSE(svg_with_view("<html/>", {0, 0, 1, 1}).has_value());
}

TEST(SvgRaster, BandsJoinIntoTheSamePictureAsOneRasterisation) {
  const std::string svg = read(test::fixtures() / "shapes.svg");
  ASSERT_FALSE(svg.empty());
  SoftImage whole, banded;
  ASSERT_TRUE(rasterise_svg(svg, 1000, 750, whole, 1));
  ASSERT_TRUE(rasterise_svg(svg, 1000, 750, banded, 4));
  ASSERT_EQ(banded.width, 1000);
  ASSERT_EQ(banded.height, 750);
  EXPECT_TRUE(whole.opaque);
  EXPECT_TRUE(banded.opaque);
  // nanosvg steps long edges in fixed point, so an edge can land a pixel or two apart when it
  // starts in a lower band: allow edge pixels to differ, but nothing else.
  int differing = 0;
  for (std::size_t i = 0; i < 1000u * 750u; ++i) {
    const std::uint32_t a = whole.pixels[i], b = banded.pixels[i];
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 2) {
        ++differing;
        break;
      }
  }
  EXPECT_LT(differing, 1000u * 750u / 100);
  // Inside shapes, in different bands, the colours are exactly the same.
  for (const auto& [x, y] : {std::pair{10, 10}, {275, 300}, {150, 700}, {990, 740}, {700, 500}}) {
    const std::size_t i = static_cast<std::size_t>(y) * 1000 + x;
    EXPECT_EQ(whole.pixels[i], banded.pixels[i]) << x << "," << y;
  }
}

}  // namespace
}  // namespace engine::render_detail
