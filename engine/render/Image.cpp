/*
 * Keeps an RGB picture as three bytes a pixel, row after row without padding, and turns it into
 * PNG data. resize sets the dimensions and the buffer together, and the accessors and encoders
 * rely on the two agreeing. encode_png builds the file in memory through stb, while write_png
 * lends row pointers to save_png.
 */
#include "engine/render/Image.h"


#include "engine/core/Log.h"
#include "engine/render/PngWrite.h"
#include "engine/render/Renderer.h"

// Kept private to this file so other modules may use stb_image_write too.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

Image::Image(int width, int height) { resize(width, height); }

void Image::resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    pixels_.clear();
    return;
  }
  width_ = width;
  height_ = height;
  // Old bytes keep their offsets, not their coordinates: going from width 2 to 3, the pixel at (0,
  // 1) turns up at (2, 0).
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
}

Rgb8 Image::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Widened before multiplying, so the offset is not computed in int.
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

void Image::set_pixel(int x, int y, Rgb8 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
}

bool Image::read_pixels(const Renderer& renderer) { return renderer.capture_into(*this); }

std::vector<std::uint8_t> Image::encode_png() const {
  std::vector<std::uint8_t> out;
  if (empty()) {
    log::error("PNG encoding of an empty image");
    return out;
  }
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
  };
  if (stbi_write_png_to_func(append, &out, width_, height_, 3, pixels_.data(), width_ * 3) == 0) {
    log::errorf("PNG encoding failed for a {}x{} image", width_, height_);
    // Drops partial output, so an empty vector means failure to the caller.
    out.clear();
  }
  return out;
}

bool Image::write_png(const std::filesystem::path& path) const {
  const std::size_t stride = static_cast<std::size_t>(width_) * 3;
  return render_detail::save_png(path, width_, height_,
                                 [&](int y) { return pixels_.data() + stride * static_cast<std::size_t>(y); });
}

}  // namespace engine
