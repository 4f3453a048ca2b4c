// S-records and raw binary from a memory image; records and checksums worked out by hand
// (checksum = ones' complement of the low byte of count + address bytes + data bytes).
// srecord_tools.py checks hc11-asm output with the srecord package's own tools as well.
#include <gtest/gtest.h>

#include <stdexcept>

#include "asm_test_util.h"

namespace hc11 {
namespace {

struct SRecordFixture : ::testing::Test {
  SRecordFixture() {
    image.memory.assign(0x10000, 0);
    image.emitted.assign(0x10000, false);
    put(0x2000, {0x8E, 0x01, 0xFF});
    put(0x2010, {0x01, 0x02});
    image.entry = 0x2000;
  }

  void put(uint16_t address, const std::vector<uint8_t>& bytes) {
    for (uint8_t byte : bytes) {
      image.memory[address] = byte;
      image.emitted[address++] = true;
    }
  }

  AsmImage image;
};

TEST_F(SRecordFixture, RecordsFollowTheRunsOfEmittedBytes) {
  EXPECT_EQ(to_srecords(image, "t.s19"),
            "S0080000742E73313978\n"
            "S10620008E01FF4B\n"
            "S10520100102C7\n"
            "S9032000DC\n");
}

TEST_F(SRecordFixture, RecordLengthSplitsRuns) {
  EXPECT_EQ(to_srecords(image, "", 2),
            "S0030000FC\n"
            "S10520008E014B\n"
            "S1042002FFDA\n"
            "S10520100102C7\n"
            "S9032000DC\n");
}

TEST_F(SRecordFixture, LastAddressOfMemoryAndEntryAddress) {
  put(0xFFFF, {0x55});
  image.entry = 0xFFFE;
  std::string records = to_srecords(image, "", 16);
  EXPECT_NE(records.find("S104FFFF55A8\n"), std::string::npos);
  EXPECT_EQ(records.substr(records.size() - 11), "S903FFFEFF\n");
}

TEST_F(SRecordFixture, RecordLengthOutsideOneTo252IsRejected) {
  EXPECT_THROW(to_srecords(image, "", 0), std::invalid_argument);
  EXPECT_THROW(to_srecords(image, "", 253), std::invalid_argument);
  EXPECT_NO_THROW(to_srecords(image, "", 252));
}

TEST_F(SRecordFixture, BinarySpansLowestToHighestWithGapsErased) {
  uint16_t base = 0;
  std::vector<uint8_t> expected{0x8E, 0x01, 0xFF};
  expected.resize(16, 0xFF);
  expected.push_back(0x01);
  expected.push_back(0x02);
  EXPECT_EQ(to_binary(image, &base), expected);
  EXPECT_EQ(base, 0x2000);
  EXPECT_TRUE(to_binary(AsmImage{}).empty());
}

}  // namespace
}  // namespace hc11
