#include "engine/render/PngWrite.h"

#include <cerrno>
#include <csetjmp>
#include <system_error>

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace engine::render_detail {
namespace {

struct Failure {
  char text[256] = "";
};

// libpng requires that an error handler never return, hence the jump. The message is copied first,
// cut to 255 characters if longer.
void on_error(png_structp png, png_const_charp message) {
  auto* f = static_cast<Failure*>(png_get_error_ptr(png));
  std::snprintf(f->text, sizeof f->text, "%s", message ? message : "libpng error");
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // nothing a caller could act on

// Everything between setjmp and a longjmp from libpng is plain C: no object here has a destructor
// that the jump would skip.
bool write_rows(png_structp png, png_infop info, std::FILE* file, int width, int height, const PngRows& rows) {
  // A jump from on_error arrives here with a non-zero value, so this has to be set up before the
  // libpng calls below.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Each row pointer must cover width * 3 bytes and stay valid until png_write_row returns.
  for (int y = 0; y < height; ++y) png_write_row(png, rows(y));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool write_png_rows(std::FILE* file, int width, int height, const PngRows& rows, std::string& error) {
  // libpng keeps a pointer to this, so it has to outlive `png`.
  Failure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_error, on_warning);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  const bool ok = info && write_rows(png, info, file, width, height, rows);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // An empty text means the info struct could not be created, as on_error had nothing to record.
  if (!ok) error = failure.text[0] ? failure.text : "out of memory";
  return ok;
}

bool save_png(const std::filesystem::path& path, int width, int height, const PngRows& rows) {
  if (width <= 0 || height <= 0) {
    log::error("PNG encoding of an empty image");
    return false;
  }
  // A device or a pipe (/dev/null, /dev/stdout, a fifo) is written into: renaming a file over it
  // would replace the device node itself.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      log::errorf("Cannot write the picture {}: it is a folder", path.string());
      return false;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::string why = out ? "" : std::generic_category().message(errno);
    const bool written = out && write_png_rows(out, width, height, rows, why);
    if ((out && std::fclose(out) != 0) || !written) {
      log::errorf("Cannot write the picture {}: {}", path.string(), why.empty() ? "the write failed" : why);
      return false;
    }
    return true;
  }
  // A new temporary file (unique name, O_EXCL, never a link) renamed over the picture at the end.
  std::filesystem::path temp;
  std::string open_error;
  const int fd = files::create_temporary(path, temp, open_error);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    if (fd >= 0) {
      open_error = std::generic_category().message(errno);
      ::close(fd);
      ::unlink(temp.c_str());
    }
    log::errorf("Cannot write the picture {}: {}", path.string(), open_error);
    return false;
  }
  std::string why;
  const bool written = write_png_rows(f, width, height, rows, why);
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    // libpng's own text for a failed write is "Write Error".
    log::errorf("Cannot write the picture {}: {}", path.string(),
                !written && why != "Write Error" ? why : "the disk may be full");
    std::filesystem::remove(temp, ec);
    return false;
  }
  files::move_link_aside(path);
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    log::errorf("Cannot write the picture {}: {}", path.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine::render_detail
