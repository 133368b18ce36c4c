// The PNG header check that runs before a sprite is decoded, on the bytes and on a file.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/render/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  using namespace engine::render_detail;
  std::string why;
  if (const auto s = png_header_size(fuzz::text(data, size))) (void)sprite_size_allowed(s->x, s->y, why);
  const auto file = fuzz::scratch() / "sprite.png";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  (void)sprite_file_allowed(file, why);
  return 0;
}
