// -L: the source kept line by line, so that each statement can quote its
// line as an assembler comment before its code.
//
// The scanner reads its stream in pieces and keeps no line text, and the
// source may be a pipe; so with -L the compilation first reads the whole
// source into memory and scans a stream over that copy, while the lines are
// looked up in the copy by number. -O2 reads the whole source the same way,
// so that the back end can look at the text before it is compiled. Without
// either nothing here runs.
#pragma once

#include <cstdio>
#include <string>

namespace tav {

extern int source_lines;  // 1 = -L

// With -L, replaces `stream` by a stream over an in-memory copy of what is
// left of it and indexes the copy's lines; the destructor closes the copy,
// puts the original stream back and forgets the lines. Without -L, or for a
// source that is empty, the stream is left as it is.
struct SourceLineCopy {
  explicit SourceLineCopy(std::FILE*& stream);
  ~SourceLineCopy();
  SourceLineCopy(const SourceLineCopy&) = delete;
  SourceLineCopy& operator=(const SourceLineCopy&) = delete;
  std::FILE*& stream;
  std::FILE* original;
  std::FILE* copy = nullptr;
};

// Line `number` (from 1) as a comment can show it: a line end (LF, CR LF)
// dropped, every other control character a blank, leading and trailing
// blanks removed, at most MAX_QUOTED_LINE characters. Empty when unknown.
constexpr std::size_t MAX_QUOTED_LINE = 200;
std::string quoted_source_line(unsigned number);

// The copy of the source while a SourceLineCopy holds it (empty otherwise).
const std::string& source_copy_text();

}  // namespace tav
