#pragma once
// Reads how long a sound file plays without opening an audio device or decoding it all:
// WAV through SDL's reader, Ogg Vorbis and Ogg Opus from their stream headers and the last page's
// sample position. The file kind is told by its first bytes, not its name.

#include <filesystem>
#include <optional>
#include <string>

namespace engine::audio_detail {

// Seconds of sound in the file, or nullopt with the reason in `error`.
std::optional<float> clip_file_length(const std::filesystem::path& file, std::string& error);

}  // namespace engine::audio_detail
