// The in-memory source copy behind -L; see source_lines.h.
#include "driver/source_lines.h"

#include <cstring>
#include <new>
#include <vector>

#include "driver/driver.h"

namespace tav {

int source_lines = 0;

namespace {

std::string source_text;
std::vector<std::size_t> line_starts;  // offset of each line's first character

std::string read_rest(std::FILE* stream) {
  std::string text;
  char piece[1 << 16];
  std::size_t count;
  while ((count = std::fread(piece, 1, sizeof piece, stream)) != 0) text.append(piece, count);
  return text;
}

// The line starts, found with memchr: the text is the whole source.
void index_lines() {
  line_starts.assign(1, 0);
  const char* const begin = source_text.data();
  const char* const end = begin + source_text.size();
  for (const char* at = begin; at != end;) {
    const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (newline == nullptr) break;
    at = static_cast<const char*>(newline) + 1;
    line_starts.push_back(static_cast<std::size_t>(at - begin));
  }
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

SourceLineCopy::SourceLineCopy(std::FILE*& source) : stream(source), original(source) {
  if (!source_lines && optimise != 2) return;
  source_text = read_rest(stream);
  index_lines();
  if (source_text.empty()) return;
  copy = fmemopen(&source_text[0], source_text.size(), "r");
  if (copy == nullptr) throw std::bad_alloc();
  stream = copy;
}

SourceLineCopy::~SourceLineCopy() {
  if (copy != nullptr) std::fclose(copy);
  stream = original;
  source_text.clear();
  line_starts.clear();
}

const std::string& source_copy_text() { return source_text; }

std::string quoted_source_line(unsigned number) {
  if (number == 0 || number > line_starts.size()) return std::string();
  const std::size_t start = line_starts[number - 1];
  std::size_t end = number < line_starts.size() ? line_starts[number] - 1 : source_text.size();
  if (end > start && source_text[end - 1] == '\r') --end;
  std::string line;
  for (std::size_t i = start; i < end && line.size() < MAX_QUOTED_LINE; ++i) {
    const auto c = static_cast<unsigned char>(source_text[i]);
    line += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
  }
  std::size_t first = 0;
  while (first < line.size() && is_blank(line[first])) ++first;
  std::size_t last = line.size();
  while (last > first && is_blank(line[last - 1])) --last;
  return line.substr(first, last - first);
}

}  // namespace tav
