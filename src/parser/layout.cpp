// The entry jump and the storage lines of a program's globals.
#include "parser/layout.h"

#include <string>

#include "driver/output.h"
#include "parser/firmware.h"

namespace tav {

namespace {

constexpr const char* ENTRY_JUMP = " JMP ZMAIN\n";
constexpr const char* HELD_TEXT = "%s";

std::string held;        // the storage lines (and their -L comments) while held back
bool holding = false;    // the declarations' output goes to `held`
bool deferred = false;   // `held` is written after the main program

// Whether every line of the held text is a comment or a reservation (RMB),
// which takes no byte where the variables lie in RAM.
bool only_reservations(const std::string& text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] != '*' && line.find(" RMB ") == std::string::npos) return false;
    start = end + 1;
  }
  return true;
}

// The -L comments at the end of the held text quote the line being read,
// which is not a declaration: they stay where they are.
std::string take_trailing_comments() {
  std::size_t keep = held.size();
  while (keep > 0) {
    const std::size_t before = keep >= 2 ? held.rfind('\n', keep - 2) : std::string::npos;
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    if (held[start] != '*') break;
    keep = start;
  }
  std::string tail = held.substr(keep);
  held.resize(keep);
  return tail;
}

void write_held() {
  if (!held.empty()) emit(HELD_TEXT, held.c_str());
  held.clear();
}

}  // namespace

void begin_storage(bool may_hold) {
  if (!may_hold) return emit("%s", ENTRY_JUMP);
  held.clear();
  holding = true;
  emit_capture = &held;
}

void end_storage(bool routines_follow) {
  if (!holding) return;
  holding = false;
  emit_capture = nullptr;
  if (routines_follow) {
    emit("%s", ENTRY_JUMP);
    return write_held();
  }
  const std::string tail = take_trailing_comments();
  if (data_in_ram() && only_reservations(held)) {
    write_held();
  } else if (data_in_ram()) {
    emit("%s", ENTRY_JUMP);
    write_held();
  } else {
    deferred = true;
  }
  if (!tail.empty()) emit(HELD_TEXT, tail.c_str());
}

void write_held_storage() {
  if (!deferred) return;
  deferred = false;
  write_held();
}

void reset_layout() {
  if (holding) emit_capture = nullptr;
  held.clear();
  holding = false;
  deferred = false;
}

}  // namespace tav
