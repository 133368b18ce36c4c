#pragma once
// Small sound files written by the tests themselves, in a folder removed with the fixture.

#include <filesystem>

namespace engine::test {

// 16-bit mono PCM WAV of `seconds` of a quiet tone.
void write_wav(const std::filesystem::path& file, float seconds, int rate = 8000);
// Ogg Vorbis of `seconds` of a quiet tone.
void write_ogg(const std::filesystem::path& file, float seconds, int rate = 22050);

// A fresh folder under the system's temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::test
