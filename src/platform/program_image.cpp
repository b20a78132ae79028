#include "platform/program_image.h"

#include <cstdint>

namespace platform {

namespace {

// Reads fixed-size little- or big-endian numbers at offsets that may lie outside the
// bytes; any read outside marks the whole reading as failed.
class Reader {
 public:
  Reader(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  std::uint64_t Number(std::uint64_t offset, unsigned size) {
    if (!Inside(offset, size)) {
      ok_ = false;
      return 0;
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i) {
      const auto byte = static_cast<unsigned char>(bytes_[offset + (bigEndian_ ? i : size - 1 - i)]);
      value = (value << 8) | byte;
    }
    return value;
  }

  // The run [offset, offset + length) lies inside the bytes (no wrap-around).
  bool Inside(std::uint64_t offset, std::uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }

  bool ok() const { return ok_; }

 private:
  std::string_view bytes_;
  bool bigEndian_;
  bool ok_ = true;
};

// A count times an entry size, without wrapping: tables are small next to 2^32 entries.
bool TableInside(const Reader& reader, std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize) {
  return count <= 0xFFFFFFFFu && entrySize <= 0xFFFFFFFFu && reader.Inside(offset, count * entrySize);
}

}  // namespace

bool IsWholePeImage(std::string_view bytes) {
  Reader reader(bytes, false);
  if (bytes.substr(0, 2) != "MZ") return false;
  const std::uint64_t header = reader.Number(0x3C, 4);  // e_lfanew
  if (!reader.ok() || !reader.Inside(header, 24) || bytes.substr(header, 4) != std::string_view("PE\0\0", 4)) {
    return false;
  }
  const std::uint64_t sections = reader.Number(header + 6, 2);
  const std::uint64_t optionalHeaderSize = reader.Number(header + 20, 2);
  const std::uint64_t table = header + 24 + optionalHeaderSize;
  constexpr std::uint64_t kSectionHeaderSize = 40;
  if (!reader.ok() || sections == 0 || !TableInside(reader, table, sections, kSectionHeaderSize)) return false;
  for (std::uint64_t i = 0; i < sections; ++i) {
    const std::uint64_t entry = table + i * kSectionHeaderSize;
    const std::uint64_t rawSize = reader.Number(entry + 16, 4);
    const std::uint64_t rawOffset = reader.Number(entry + 20, 4);
    if (rawSize != 0 && !reader.Inside(rawOffset, rawSize)) return false;
  }
  // An image linked with symbols (as mingw leaves them) ends with the COFF symbol table
  // and its string table, which starts with its own length.
  const std::uint64_t symbols = reader.Number(header + 12, 4);
  if (symbols != 0) {
    constexpr std::uint64_t kSymbolSize = 18;
    const std::uint64_t strings = symbols + reader.Number(header + 16, 4) * kSymbolSize;
    if (!reader.Inside(strings, reader.Number(strings, 4))) return false;
  }
  return reader.ok();
}

bool IsWholeElfImage(std::string_view bytes) {
  if (bytes.size() < 16 || bytes.substr(0, 4) !=
                               "\x7f"
                               "ELF")
    return false;
  const bool wide = bytes[4] == 2;  // ELFCLASS64
  if (!wide && bytes[4] != 1) return false;
  if (bytes[5] != 1 && bytes[5] != 2) return false;  // ELFDATA2LSB, ELFDATA2MSB
  Reader reader(bytes, bytes[5] == 2);
  const unsigned address = wide ? 8 : 4;
  const std::uint64_t programTable = reader.Number(wide ? 0x20 : 0x1C, address);
  const std::uint64_t sectionTable = reader.Number(wide ? 0x28 : 0x20, address);
  const std::uint64_t programEntry = reader.Number(wide ? 0x36 : 0x2A, 2);
  const std::uint64_t programs = reader.Number(wide ? 0x38 : 0x2C, 2);
  const std::uint64_t sectionEntry = reader.Number(wide ? 0x3A : 0x2E, 2);
  const std::uint64_t sections = reader.Number(wide ? 0x3C : 0x30, 2);
  // A program has segments to load; the entries must hold the fields read below.
  if (!reader.ok() || programs == 0 || programEntry < (wide ? 56u : 32u) ||
      !TableInside(reader, programTable, programs, programEntry)) {
    return false;
  }
  for (std::uint64_t i = 0; i < programs; ++i) {
    const std::uint64_t entry = programTable + i * programEntry;
    const std::uint64_t offset = reader.Number(entry + (wide ? 0x08 : 0x04), address);
    const std::uint64_t size = reader.Number(entry + (wide ? 0x20 : 0x10), address);
    if (size != 0 && !reader.Inside(offset, size)) return false;
  }
  if (sections == 0) return reader.ok();
  if (sectionEntry < (wide ? 64u : 40u) || !TableInside(reader, sectionTable, sections, sectionEntry)) return false;
  constexpr std::uint64_t kNoBits = 8;  // SHT_NOBITS: takes no room in the file
  for (std::uint64_t i = 0; i < sections; ++i) {
    const std::uint64_t entry = sectionTable + i * sectionEntry;
    const std::uint64_t type = reader.Number(entry + 4, 4);
    const std::uint64_t offset = reader.Number(entry + (wide ? 0x18 : 0x10), address);
    const std::uint64_t size = reader.Number(entry + (wide ? 0x20 : 0x14), address);
    if (type != kNoBits && size != 0 && !reader.Inside(offset, size)) return false;
  }
  return reader.ok();
}

}  // namespace platform
