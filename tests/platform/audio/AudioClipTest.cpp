/*
 * Builds small Ogg files byte by byte and checks the length read from them, or that reading is
 * refused. Page wraps a packet in a page header and Identification makes the opening Vorbis packet
 * with its sample rate; the test joins them and passes each case through one temporary file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"

namespace lf {
namespace {

// An Ogg page: the capture pattern, the header, one segment of `packet`.
std::string Page(std::uint64_t granule, const std::string& packet) {
  std::string page = "OggS";
  page += '\0';  // version
  page += '\0';  // header type
  for (int i = 0; i < 8; ++i) page += static_cast<char>(granule >> (8 * i) & 0xFF);
  page += std::string(12, '\0');  // serial, sequence, checksum
  page += '\1';
  // A single length byte describes the packet, so it must stay under 255 bytes: in Ogg, 255 means
  // the packet goes on in another segment.
  page += static_cast<char>(packet.size());
  return page + packet;
}

std::string Identification(std::uint32_t rate) {
  std::string packet = "\x01vorbis";
  packet += std::string(4, '\0');  // version
  packet += '\2';                  // channels
  // Low byte first: 44100 is 0xAC44 and is written as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) packet += static_cast<char>(rate >> (8 * i) & 0xFF);
  return packet + std::string(16, '\0');
}

TEST(AudioClipTest, ReadsAnOggFilesLengthFromItsFirstAndLastPages) {
  struct Case {
    const char* name;
    std::string bytes;
    bool readable;
    double seconds;
  };
  // The last page's 88200 samples at 44100 a second give 2.0. A page header with one segment takes
  // 28 bytes, so the cut at 20 ends inside it.
  const Case cases[] = {
      {"two seconds at 44.1 kHz",
       Page(0, Identification(44100)) + Page(0, std::string(40, 'x')) +
           Page(88200, std::string(40, 'y')),
       true, 2.0},
      {"a rate of zero", Page(0, Identification(0)) + Page(100, "z"), false, 0},
      {"not Ogg", std::string(80, 'R'), false, 0},
      {"Ogg but not Vorbis", Page(0, std::string(30, 'o')) + Page(100, "z"), false, 0},
      {"cut short", Page(0, Identification(44100)).substr(0, 20), false, 0},
  };
  const auto file = std::filesystem::temp_directory_path() / "linefall_clip_test.ogg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(file, std::ios::binary) << c.bytes;
    double seconds = 0;
    EXPECT_EQ(ReadOggLength(file, seconds), c.readable);
    if (c.readable) {
      EXPECT_DOUBLE_EQ(seconds, c.seconds);
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace lf
