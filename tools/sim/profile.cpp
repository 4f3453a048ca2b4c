// Counting and summing for the profiler; see profile.h.
#include "profile.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace hc11sim {
namespace {

constexpr const char* kNoLabel = "(before any label)";
constexpr const char* kInterrupts = "(interrupt entry and WAI)";
constexpr const char* kNoListing = "(no listing)";

// The label whose range holds `address`.
const char* routine_of(const ListingMap& listing, uint16_t address) {
  const auto& labels = listing.labels;
  auto after = std::upper_bound(labels.begin(), labels.end(), address,
                                [](uint16_t a, const auto& label) { return a < label.first; });
  return after == labels.begin() ? kNoLabel : std::prev(after)->second.c_str();
}

void add(ProfileEntry& entry, uint64_t cycles, uint64_t instructions) {
  entry.cycles += cycles;
  entry.instructions += instructions;
}

std::vector<ProfileEntry> sorted(std::map<std::string, ProfileEntry>& entries) {
  std::vector<ProfileEntry> out;
  for (auto& [key, entry] : entries) out.push_back(entry);
  std::stable_sort(out.begin(), out.end(), [](const ProfileEntry& a, const ProfileEntry& b) {
    return a.cycles > b.cycles;
  });
  return out;
}

std::string line_name(const SourceLine& line) {
  return line.file + " " + std::to_string(line.number) + ": " + line.text;
}

std::string json_text(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') out += '\\';
    if (byte < 0x20 || byte >= 0x80) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string human_table(const char* title, const std::vector<ProfileEntry>& entries,
                        uint64_t total) {
  std::string out = std::string(title) + "\n      cycles       %  instructions\n";
  for (const ProfileEntry& e : entries) {
    char row[64];
    const double share = total ? 100.0 * static_cast<double>(e.cycles) / total : 0.0;
    std::snprintf(row, sizeof row, "%12llu  %5.1f%%  %12llu  ",
                  static_cast<unsigned long long>(e.cycles), share,
                  static_cast<unsigned long long>(e.instructions));
    out += row + e.name + "\n";
  }
  return out;
}

std::string json_entries(const std::vector<ProfileEntry>& entries, bool lines) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ProfileEntry& e = entries[i];
    out += i ? ", {" : "{";
    if (lines)
      out += "\"file\": " + json_text(e.file) + ", \"line\": " + std::to_string(e.line) +
             ", \"text\": " + json_text(e.text);
    else
      out += "\"name\": " + json_text(e.name);
    out += ", \"cycles\": " + std::to_string(e.cycles) +
           ", \"instructions\": " + std::to_string(e.instructions) + "}";
  }
  return out + "]";
}

}  // namespace

void profile_step(Profile& profile, uint16_t pc, uint64_t cycles, uint64_t instructions) {
  if (instructions == 0) {
    profile.interrupt_cycles += cycles;
    return;
  }
  profile.cycles[pc] += cycles;
  profile.instructions[pc] += instructions;
}

ProfileReport summarise_profile(const Profile& profile, const ListingMap* listing) {
  ProfileReport report;
  report.has_listing = listing != nullptr;
  std::map<std::string, ProfileEntry> routines, lines;
  for (unsigned pc = 0; pc < profile.cycles.size(); ++pc) {
    const uint64_t cycles = profile.cycles[pc], count = profile.instructions[pc];
    if (count == 0) continue;
    report.total_cycles += cycles;
    const std::string name = listing ? routine_of(*listing, static_cast<uint16_t>(pc)) : kNoListing;
    routines[name].name = name;
    add(routines[name], cycles, count);
    const int line = listing ? listing->line_at[pc] : -1;
    if (line < 0) continue;
    const SourceLine& source = listing->lines[line];
    ProfileEntry& entry = lines[std::to_string(line)];
    entry.name = line_name(source);
    entry.file = source.file;
    entry.line = source.number;
    entry.text = source.text;
    add(entry, cycles, count);
  }
  if (profile.interrupt_cycles) {
    routines[kInterrupts].name = kInterrupts;
    add(routines[kInterrupts], profile.interrupt_cycles, 0);
    report.total_cycles += profile.interrupt_cycles;
  }
  report.routines = sorted(routines);
  report.lines = sorted(lines);
  return report;
}

std::string format_profile_human(const ProfileReport& report) {
  std::string out = human_table("profile by routine:", report.routines, report.total_cycles);
  if (!report.lines.empty())
    out += human_table("profile by source line:", report.lines, report.total_cycles);
  return out;
}

std::string format_profile_json(const ProfileReport& report) {
  return "\"profile\": {\"routines\": " + json_entries(report.routines, false) +
         ", \"lines\": " + json_entries(report.lines, true) + "}";
}

}  // namespace hc11sim
