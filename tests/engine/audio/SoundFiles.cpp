/*
 * Writes the WAV and Ogg Vorbis files that the audio tests load, both holding the same 440 Hz
 * sine. The WAV is put together field by field, while the Ogg goes through the Vorbis encoder,
 * whose packets are gathered into pages and written as these fill. A randomly named temporary
 * folder holds the files and is deleted by its destructor.
 */
#include "SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace engine::test {
namespace {

// With a peak of 0.2 the 16-bit samples stay within about 6553 of 32767, far from clipping.
float tone(int i, int rate) { return 0.2f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / rate); }

// Low byte first, as RIFF wants, whatever the host's byte order: 0x1234 goes out as 34 12.
void put16(std::ofstream& out, std::uint16_t v) { out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

void write_wav(const std::filesystem::path& file, float seconds, int rate) {
  const auto samples = static_cast<std::uint32_t>(std::lround(seconds * rate));
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // Counts the bytes after this field: 36 of header and two per sample. For 0.1 s at 8000 Hz that
  // is 800 samples, so 1636.
  put32(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per sample frame and bits per sample: one channel of two bytes.
  put32(out, static_cast<std::uint32_t>(rate) * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // Goes through int16_t first, because converting a negative float straight to an unsigned type
    // is undefined.
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(tone(static_cast<int>(i), rate) * 32767)));
  }
}

void write_ogg(const std::filesystem::path& file, float seconds, int rate) {
  std::ofstream out(file, std::ios::binary);
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) throw std::runtime_error("vorbis encoder refused");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 7);
  ogg_page page;
  const auto write_page = [&] {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };

  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  // The three headers must come first and in this order. Flushing them, instead of waiting for a
  // full page, makes the audio begin on a page of its own, as Vorbis requires.
  ogg_stream_packetin(&stream, &codebooks);
  while (ogg_stream_flush(&stream, &page) != 0) write_page();

  const int samples = static_cast<int>(std::lround(seconds * rate));
  float** buffer = vorbis_analysis_buffer(&dsp, samples);
  for (int i = 0; i < samples; ++i) buffer[0][i] = tone(i, rate);
  vorbis_analysis_wrote(&dsp, samples);
  // Writing zero samples marks the end of the stream, so the loop below also drains the last
  // blocks and the final packet is flagged as last.
  vorbis_analysis_wrote(&dsp, 0);
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) write_page();
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) write_page();

  // Cleared in reverse order of set-up; info goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

TempDir::TempDir() {
  std::random_device seed;
  path_ = std::filesystem::temp_directory_path() / ("playrooms_audio_" + std::to_string(seed()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload does not throw on a failed delete, which matters in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine::test
