// The profiler behind --profile: cycles and instructions counted per instruction address during
// the run, then summed per routine and per source line with the help of the program's listing.
//
// A routine is everything from one label to the next, by address: the labels are those the
// listing shows on an instruction or on "EQU *", leaving out the compiler's local labels (LL1,
// NLL2, ...). A source line is one that tav11 -L quoted ("* 12: total := total + i"): the
// instructions that follow such a comment in the listing count for that line, up to the next
// quoted line or "EQU *" label (a routine's entry). Cycles spent entering interrupts and waiting in WAI belong to no
// instruction and are summed apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hc11sim {

struct Profile {
  std::vector<uint64_t> cycles = std::vector<uint64_t>(65536);
  std::vector<uint64_t> instructions = std::vector<uint64_t>(65536);
  uint64_t interrupt_cycles = 0;  // interrupt entries and WAI waits
};

// Counts one step that began at `pc`; a step without an instruction is interrupt time.
void profile_step(Profile& profile, uint16_t pc, uint64_t cycles, uint64_t instructions);

struct SourceLine {
  std::string file;  // the listing's file section (the .asm or .A11 the line was compiled into)
  unsigned number = 0;
  std::string text;
};

struct ListingMap {
  std::vector<std::pair<uint16_t, std::string>> labels;  // by address
  std::vector<SourceLine> lines;
  std::vector<int> line_at = std::vector<int>(65536, -1);  // index into lines per address
};

// Reads the rows of an hc11-asm listing (the symbol tables at its end are not needed).
ListingMap parse_listing(const std::string& listing);

struct ProfileEntry {
  std::string name;     // routine label, or "FILE N: text" of a source line
  uint64_t cycles = 0;
  uint64_t instructions = 0;
  unsigned line = 0;    // source lines: the line number and its file and text
  std::string file;
  std::string text;
};

struct ProfileReport {
  bool has_listing = false;
  uint64_t total_cycles = 0;
  std::vector<ProfileEntry> routines;  // by cycles, most first
  std::vector<ProfileEntry> lines;     // the same, for quoted source lines
};

ProfileReport summarise_profile(const Profile& profile, const ListingMap* listing);

// The two tables as text, and as the JSON member "profile": {"routines": [...], "lines": [...]}.
std::string format_profile_human(const ProfileReport& report);
std::string format_profile_json(const ProfileReport& report);

}  // namespace hc11sim
