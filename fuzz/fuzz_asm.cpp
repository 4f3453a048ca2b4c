// libFuzzer target: the assembler library on the input as source text.
//
// The text is assembled under a file name in a folder that does not exist,
// so relative include lines find nothing; inputs that name an absolute
// include path are skipped, because they would read files of this machine
// (a large or endless one) instead of testing the assembler. A successful
// assembly is also turned into S-records and a binary. Checks: a failed
// assembly says why, and the image always has its 64 KiB.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hc11asm.h"

namespace {

constexpr const char* FUZZ_FILE_NAME = "/nonexistent-fuzz-folder/fuzz.asm";
constexpr std::size_t MEMORY_SIZE = 65536;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_asm: %s\n", what);
  std::abort();
}

std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// True when an "incl" is followed, after blanks and an optional quote, by '/'.
bool names_absolute_include(const std::string& text) {
  const std::string lower = lower_case(text);
  for (std::size_t at = lower.find("incl"); at != std::string::npos; at = lower.find("incl", at + 1)) {
    std::size_t pos = at + 4;
    while (pos < lower.size() && std::isalpha(static_cast<unsigned char>(lower[pos]))) ++pos;
    while (pos < lower.size() && (lower[pos] == ' ' || lower[pos] == '\t' || lower[pos] == '"')) ++pos;
    if (pos < lower.size() && lower[pos] == '/') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (names_absolute_include(text)) return 0;
  const hc11::AsmResult result = hc11::assemble_source(text, FUZZ_FILE_NAME, hc11::AsmOptions{});
  if (result.image.memory.size() != MEMORY_SIZE || result.image.emitted.size() != MEMORY_SIZE) {
    fail("the image is not 64 KiB");
  }
  if (!result.ok) {
    if (result.diagnostics.empty()) fail("a failed assembly without a diagnostic");
    return 0;
  }
  const std::string records = hc11::to_srecords(result.image, "fuzz", 16);
  if (records.compare(0, 2, "S0") != 0) fail("S-records do not start with S0");
  std::uint16_t base = 0;
  hc11::to_binary(result.image, &base);
  return 0;
}
