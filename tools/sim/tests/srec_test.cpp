// S-record loading: data and entry records of all three address sizes, and rejection of damaged
// files. The records were checksummed by hand (ones' complement of the byte sum) and agree with
// what m68hc11-objcopy -O srec writes.
#include "srec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hc11sim {
namespace {

struct Loaded {
  SrecLoad load;
  std::unique_ptr<Memory> memory = std::make_unique<Memory>();
};

Loaded load(const std::string& text) {
  Loaded result;
  result.load = load_srecords(text, *result.memory);
  return result;
}

TEST(Srec, LoadsDataAndTheS9Entry) {
  const Loaded r = load(
      "S00700007465737438\n"
      "S105C010010227\r\n"
      "\n"
      "S106C000862A3950\n"
      "S5030003F9\n"
      "S903C0003C\n");
  ASSERT_TRUE(r.load.ok) << r.load.error;
  EXPECT_EQ(r.load.entry, 0xC000);
  EXPECT_EQ(r.load.bytes_loaded, 5u);
  const Memory& m = *r.memory;
  EXPECT_EQ(m[0xC000], 0x86);
  EXPECT_EQ(m[0xC001], 0x2A);
  EXPECT_EQ(m[0xC002], 0x39);
  EXPECT_EQ(m[0xC010], 0x01);
  EXPECT_EQ(m[0xC011], 0x02);
  EXPECT_EQ(m[0xC003], 0x00);
}

TEST(Srec, WiderAddressRecordsAndTheirEntries) {
  const Loaded s2 = load("S20600E000AABBB4\nS80400E0001B\n");
  ASSERT_TRUE(s2.load.ok) << s2.load.error;
  EXPECT_EQ(s2.load.entry, 0xE000);
  EXPECT_EQ((*s2.memory)[0xE001], 0xBB);
  const Loaded s3 = load("S3070000FFFE0102F8\nS7050000FFFEFD\n");
  ASSERT_TRUE(s3.load.ok) << s3.load.error;
  EXPECT_EQ(s3.load.entry, 0xFFFE);
  EXPECT_EQ((*s3.memory)[0xFFFF], 0x02);
}

TEST(Srec, WithoutEntryRecordStartsAtTheFirstData) {
  const Loaded r = load("S105C010010227\nS106C000862A3950\n");
  ASSERT_TRUE(r.load.ok) << r.load.error;
  EXPECT_EQ(r.load.entry, 0xC010);
}

TEST(Srec, OverlappingRecordsCountEachAddressOnce) {
  const Loaded r = load("S106C000862A3950\nS105C001112206\n");
  ASSERT_TRUE(r.load.ok) << r.load.error;
  EXPECT_EQ(r.load.bytes_loaded, 3u);
  EXPECT_EQ((*r.memory)[0xC001], 0x11);
  EXPECT_EQ((*r.memory)[0xC002], 0x22);
}

TEST(Srec, RejectsDamagedFilesNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"S106C000862A3950\nS106C000862A3951\n", "line 2: checksum mismatch"},
      {"S106C000862A39\n", "line 1: byte count does not match the line"},
      {"S106C000862G3950\n", "line 1: invalid hex digits"},
      {"S106C000862A395\n", "line 1: invalid hex digits"},
      {"S406C000862A3950\n", "line 1: unknown record type S4"},
      {"hello\n", "line 1: not an S-record"},
      {"S20501000001F8\n", "line 1: address beyond $FFFF"},
      {"S20600FFFF0102F8\n", "line 1: address beyond $FFFF"},
      {"S00700007465737438\nS903C0003C\n", "no data records"},
      {"", "no data records"},
  };
  for (const auto& c : cases) {
    const Loaded r = load(c.text);
    EXPECT_FALSE(r.load.ok) << c.text;
    EXPECT_EQ(r.load.error, c.error) << c.text;
  }
}

TEST(Srec, RecognisesSrecordFileNames) {
  EXPECT_TRUE(is_srecord_file_name("prog.s19"));
  EXPECT_TRUE(is_srecord_file_name("dir/PROG.S19"));
  EXPECT_TRUE(is_srecord_file_name("a.srec"));
  EXPECT_TRUE(is_srecord_file_name("a.s28"));
  EXPECT_FALSE(is_srecord_file_name("prog.asm"));
  EXPECT_FALSE(is_srecord_file_name("s19"));
  EXPECT_FALSE(is_srecord_file_name("prog.s19.asm"));
}

}  // namespace
}  // namespace hc11sim
