/*
 * Works out a sound file's playing time in seconds. clip_file_length looks at the first four bytes
 * and hands the path to the WAV or the Ogg reader, which opens the file afresh. The WAV reader
 * divides the size of the sample data by the bytes per second; the Ogg reader hops from page
 * header to page header without decoding. A failure at any step returns nullopt with the reason in
 * `error`.
 */
#include "ClipLength.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include <SDL.h>

namespace engine::audio_detail {
namespace {

// Starts at the highest byte and shifts down to the first: the bytes 44 AC (hex) give 0xAC44,
// which is 44100. At most 8 bytes fit the result.
std::uint64_t read_le(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::optional<float> wav_length(const std::filesystem::path& file, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) {
    error = SDL_GetError();
    return std::nullopt;
  }
  // The 1 makes SDL close rw, on failure too, so no path here closes it.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &bytes)) {
    error = std::string("not a readable WAV file: ") + SDL_GetError();
    return std::nullopt;
  }
  SDL_FreeWAV(data);
  // One frame is a sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so 176400
  // bytes at 44100 Hz last 1 second.
  const int frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (frame <= 0 || spec.freq <= 0) {
    error = "the WAV file has no sample format";
    return std::nullopt;
  }
  return static_cast<float>(static_cast<double>(bytes) / frame / spec.freq);
}

// An Ogg page header: capture "OggS", version, flags, granule position, serial, sequence, CRC,
// segment count, then the segment table.
struct OggPage {
  std::int64_t granule = 0;
  std::uint32_t serial = 0;
  std::size_t body = 0;
  std::array<unsigned char, 255> segments{};
  int segment_count = 0;
};

// Leaves the stream at the start of the page's body, whose size is the sum of the segment table.
// False at the end of the file or at anything that is not a page header, which is what ends the
// walk in ogg_length.
bool read_page(std::ifstream& in, OggPage& page) {
  unsigned char h[27];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  if (std::memcmp(h, "OggS", 4) != 0 || h[4] != 0) return false;
  page.granule = static_cast<std::int64_t>(read_le(h + 6, 8));
  page.serial = static_cast<std::uint32_t>(read_le(h + 14, 4));
  page.segment_count = h[26];
  if (!in.read(reinterpret_cast<char*>(page.segments.data()), page.segment_count)) return false;
  page.body = 0;
  for (int i = 0; i < page.segment_count; ++i) page.body += page.segments[i];
  return true;
}

std::optional<float> ogg_length(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  OggPage page;
  // At least 19 body bytes means that the Opus fields read below, up to byte 11, were filled from
  // the file.
  if (!read_page(in, page) || page.body < 19) {
    error = "not a readable Ogg file";
    return std::nullopt;
  }
  std::array<unsigned char, 64> head{};
  const std::size_t head_bytes = std::min(page.body, head.size());
  if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head_bytes))) {
    error = "the Ogg file ends inside its first page";
    return std::nullopt;
  }
  // Moves past the rest of the first page so that the walk starts on a header: a body of 200 bytes
  // has 64 read and 136 skipped.
  in.seekg(static_cast<std::streamoff>(page.body - head_bytes), std::ios::cur);
  const std::uint32_t stream = page.serial;
  double rate = 0.0;
  std::int64_t pre_skip = 0;
  // The rate ends at byte 15, hence the 16 bytes asked for.
  if (head_bytes >= 16 && std::memcmp(head.data(), "\x01vorbis", 7) == 0) {
    rate = static_cast<double>(read_le(head.data() + 12, 4));
  } else if (std::memcmp(head.data(), "OpusHead", 8) == 0) {
    rate = 48000.0;  // Opus positions count at 48 kHz whatever the input rate was
    pre_skip = static_cast<std::int64_t>(read_le(head.data() + 10, 2));
  } else {
    error = "the Ogg file holds neither Vorbis nor Opus sound";
    return std::nullopt;
  }
  if (rate <= 0.0) {
    error = "the Ogg stream has no sample rate";
    return std::nullopt;
  }
  // Walk the pages; the last position given for this stream is its length in samples.
  std::int64_t last = -1;
  while (read_page(in, page)) {
    // Pages of other streams in the file are passed over. A granule of -1 means that no packet
    // ends on the page, so it must not replace the last position.
    if (page.serial == stream && page.granule >= 0) last = page.granule;
    in.seekg(static_cast<std::streamoff>(page.body), std::ios::cur);
    if (!in) break;
  }
  // Also catches -1, when no page gave a position. For Opus, a last position of 480312 with a
  // pre-skip of 312 leaves 480000 samples, or 10 seconds.
  if (last <= pre_skip) {
    error = "the Ogg file holds no sound";
    return std::nullopt;
  }
  return static_cast<float>(static_cast<double>(last - pre_skip) / rate);
}

}  // namespace

std::optional<float> clip_file_length(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return std::nullopt;
  }
  char magic[4] = {};
  in.read(magic, sizeof magic);
  if (in.gcount() == 4 && std::memcmp(magic, "RIFF", 4) == 0) return wav_length(file, error);
  if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) return ogg_length(file, error);
  error = "unsupported sound format (WAV and Ogg are read)";
  return std::nullopt;
}

}  // namespace engine::audio_detail
