#pragma once
// A CPU image of 8-bit RGB pixels (no alpha), rows stored top row first as PNG files keep them.
// Pixel (x, y) counts x from the left and y from the top row.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class Renderer;

struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(const Rgb8&, const Rgb8&) = default;
};

class Image {
 public:
  Image() = default;
  // A black image; a non-positive side gives an empty image.
  Image(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // The pixel at (x, y), y from the top; black outside the image.
  Rgb8 get_pixel(int x, int y) const;
  // Sets the pixel at (x, y), y from the top; ignored outside the image.
  void set_pixel(int x, int y, Rgb8 colour);

  // Resizes to the renderer's logical frame and copies the whole frame drawn so far into it.
  // Returns false (and logs) when the renderer has no frame.
  bool read_pixels(const Renderer& renderer);
  // Commits pixel changes; CPU images need no upload, the call exists so capture code reads the same everywhere.
  void apply() {}

  // The image as PNG file bytes; empty (and logged) on failure.
  std::vector<std::uint8_t> encode_png() const;
  // Writes the PNG to `path`, replacing any file there only once the new one is complete.
  // Returns false (and logs) on failure; the folder must exist.
  bool write_png(const std::filesystem::path& path) const;

  // Raw pixels: 3 bytes a pixel, width * 3 bytes a row, top row first.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint8_t* data() { return pixels_.data(); }

  // Makes the image width x height, keeping the buffer when the size is unchanged (contents undefined).
  void resize(int width, int height);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
