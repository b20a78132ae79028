#include "platform/program_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace {

void Put(std::string& bytes, std::size_t offset, std::uint64_t value, unsigned size) {
  for (unsigned i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The smallest PE layout the test reads: DOS header, "PE\0\0" at 0x40, a file header
// without optional header, one section whose 16 bytes of raw data end the file at 0x110.
std::string SmallPe() {
  std::string bytes(0x110, '\0');
  bytes.replace(0, 2, "MZ");
  Put(bytes, 0x3C, 0x40, 4);
  bytes.replace(0x40, 4, std::string("PE\0\0", 4));
  Put(bytes, 0x46, 1, 2);           // sections
  Put(bytes, 0x58 + 16, 0x10, 4);   // raw data size
  Put(bytes, 0x58 + 20, 0x100, 4);  // raw data offset
  return bytes;
}

// The same with one symbol and a string table of its length alone after the section.
std::string SmallPeWithSymbols() {
  std::string bytes = SmallPe() + std::string(18, 'S') + std::string("\x04\0\0\0", 4);
  Put(bytes, 0x4C, 0x110, 4);  // symbol table
  Put(bytes, 0x50, 1, 4);      // symbols
  return bytes;
}

// The smallest 64-bit little-endian ELF layout: one segment over the first 0x100 bytes,
// the section header table (a null section and one of 0x20 bytes at 0xC0) ending the file.
std::string SmallElf() {
  std::string bytes(0x180, '\0');
  bytes.replace(0, 4,
                "\x7f"
                "ELF");
  bytes[4] = 2;                       // 64-bit
  bytes[5] = 1;                       // little-endian
  Put(bytes, 0x20, 0x40, 8);          // program header table
  Put(bytes, 0x28, 0x100, 8);         // section header table
  Put(bytes, 0x36, 56, 2);            // program header size
  Put(bytes, 0x38, 1, 2);             // program headers
  Put(bytes, 0x3A, 64, 2);            // section header size
  Put(bytes, 0x3C, 2, 2);             // sections
  Put(bytes, 0x40 + 0x20, 0x100, 8);  // the segment's file size
  Put(bytes, 0x140 + 4, 1, 4);        // section 1: program data
  Put(bytes, 0x140 + 0x18, 0xC0, 8);
  Put(bytes, 0x140 + 0x20, 0x20, 8);
  return bytes;
}

struct ImageCase {
  const char* name;
  std::function<bool(std::string_view)> test;
  std::function<std::string()> image;
  bool whole;
  friend void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }
};

class ImageTest : public testing::TestWithParam<ImageCase> {};

TEST_P(ImageTest, WholeOnlyWhenEveryPartIsInsideTheFile) {
  EXPECT_EQ(GetParam().test(GetParam().image()), GetParam().whole);
}

std::string With(std::string bytes, std::size_t offset, std::uint64_t value, unsigned size) {
  Put(bytes, offset, value, size);
  return bytes;
}

const auto kPe = platform::IsWholePeImage;
const auto kElf = platform::IsWholeElfImage;

INSTANTIATE_TEST_SUITE_P(
    Layouts, ImageTest,
    testing::Values(
        ImageCase{"PeWhole", kPe, SmallPe, true},
        ImageCase{"PeWithDataAfterTheSections", kPe, [] { return SmallPe() + "tail"; }, true},
        ImageCase{"PeCutInTheLastSection", kPe, [] { return SmallPe().substr(0, 0x10F); }, false},
        ImageCase{"PeCutInTheSectionTable", kPe, [] { return SmallPe().substr(0, 0x70); }, false},
        ImageCase{"PeWithoutMz", kPe, [] { return With(SmallPe(), 0, 0, 2); }, false},
        ImageCase{"PeHeaderOffsetOutside", kPe, [] { return With(SmallPe(), 0x3C, 0xFFFFFFF0, 4); }, false},
        ImageCase{"PeWithoutSignature", kPe, [] { return With(SmallPe(), 0x40, 0, 1); }, false},
        ImageCase{"PeSectionBeyondTheEnd", kPe, [] { return With(SmallPe(), 0x58 + 20, 0xFFFFFFFF, 4); }, false},
        ImageCase{"PeWithSymbols", kPe, [] { return SmallPeWithSymbols(); }, true},
        ImageCase{"PeCutInTheStringTable", kPe, [] { return SmallPeWithSymbols().substr(0, 0x125); }, false},
        ImageCase{"PeAnElfImage", kPe, SmallElf, false}, ImageCase{"ElfWhole", kElf, SmallElf, true},
        ImageCase{"ElfCutAtTheLastByte", kElf, [] { return SmallElf().substr(0, 0x17F); }, false},
        ImageCase{"ElfCutInTheSegment", kElf, [] { return SmallElf().substr(0, 0x80); }, false},
        ImageCase{"ElfSectionBeyondTheEnd", kElf, [] { return With(SmallElf(), 0x140 + 0x18, 0x170, 8); }, false},
        ImageCase{"ElfNoBitsSectionBeyondTheEnd", kElf,
                  [] { return With(With(SmallElf(), 0x140 + 4, 8, 4), 0x140 + 0x18, 0x170, 8); }, true},
        ImageCase{"ElfWithoutSegments", kElf, [] { return With(SmallElf(), 0x38, 0, 2); }, false},
        ImageCase{"ElfWrappingSegment", kElf, [] { return With(SmallElf(), 0x40 + 8, ~std::uint64_t{0}, 8); }, false},
        ImageCase{"ElfBadClass", kElf, [] { return With(SmallElf(), 4, 3, 1); }, false},
        ImageCase{"ElfAPeImage", kElf, SmallPe, false}, ImageCase{"EmptyPe", kPe, [] { return std::string(); }, false},
        ImageCase{"EmptyElf", kElf, [] { return std::string(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
