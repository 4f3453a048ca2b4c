// The loader walks the text line by line, splitting each into a statement; an include
// line is followed at once by the statements of its file, read recursively. Include
// errors are stored in the include statement, so the passes report them in line order.
#include "source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hc11 {
namespace fs = std::filesystem;
namespace {

struct Loader {
  const AsmOptions& options;
  std::vector<Statement> statements;
  std::vector<std::string> open_files;  // canonical paths, the innermost last
  int scope = 0;                         // of the file being read
  int scopes = 0;                        // files read so far besides the main text
};

void load_text(Loader& loader, const std::string& text, const std::string& file_name);

std::string canonical_path(const std::string& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path : canonical.string();
}

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The file of that name in folder: the exact name, else the first (by name) that differs
// only in case.
std::string find_in_folder(const fs::path& folder, const std::string& name) {
  fs::path exact = folder / name;
  if (is_file(exact)) return exact.string();
  fs::path search = exact.parent_path();
  std::string wanted = fs::path(name).filename().string();
  std::string found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(search.empty() ? "." : search, error)) {
    std::string candidate = search.empty() ? entry.path().filename().string() : entry.path().string();
    if (same_ignoring_case(entry.path().filename().string(), wanted) && is_file(entry.path()) &&
        (found.empty() || candidate < found)) {
      found = candidate;
    }
  }
  return found;
}

std::string find_include(const std::string& name, const std::string& including_file,
                         const std::vector<std::string>& include_dirs) {
  if (fs::path(name).is_absolute()) return is_file(name) ? name : "";
  std::string found = find_in_folder(fs::path(including_file).parent_path(), name);
  for (std::size_t i = 0; found.empty() && i < include_dirs.size(); ++i) {
    found = find_in_folder(include_dirs[i], name);
  }
  return found;
}

// include-operand -> '"' name '"' | name
std::string include_name(const std::string& operand) {
  if (!operand.empty() && operand[0] == '"') {
    std::size_t close = operand.find('"', 1);
    return close == std::string::npos ? "" : operand.substr(1, close - 1);
  }
  return operand.substr(0, operand.find_first_of(" \t"));
}

std::string include_chain(const Loader& loader, const std::string& again) {
  std::string chain;
  auto first = std::find(loader.open_files.begin(), loader.open_files.end(), again);
  for (auto file = first; file != loader.open_files.end(); ++file) chain += *file + " -> ";
  return chain + again;
}

// Reads the file named by the include statement at index; returns an error or "".
std::string include_file(Loader& loader, std::size_t index) {
  std::string name = include_name(loader.statements[index].operand);
  if (name.empty()) return "INCL needs a file name";
  std::string path = find_include(name, loader.statements[index].file, loader.options.include_dirs);
  if (path.empty()) return "cannot find include file '" + name + "'";
  std::string canonical = canonical_path(path);
  auto& open = loader.open_files;
  if (std::find(open.begin(), open.end(), canonical) != open.end()) {
    return "include cycle: " + include_chain(loader, canonical);
  }
  if (static_cast<int>(open.size()) > MAX_INCLUDE_DEPTH) {
    return "includes nested deeper than " + std::to_string(MAX_INCLUDE_DEPTH) + " levels";
  }
  std::string text;
  if (!read_text_file(path, text)) return "cannot read include file '" + path + "'";
  open.push_back(canonical);
  const int outer_scope = loader.scope;
  loader.scope = ++loader.scopes;
  load_text(loader, text, path);
  loader.scope = outer_scope;
  open.pop_back();
  return "";
}

void load_text(Loader& loader, const std::string& text, const std::string& file_name) {
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Statement statement = read_statement(line);
    statement.file = file_name;
    statement.line = number;
    statement.scope = loader.scope;
    loader.statements.push_back(std::move(statement));
    std::size_t index = loader.statements.size() - 1;
    if (loader.statements[index].directive == DIRECTIVE_INCLUDE && loader.statements[index].error.empty()) {
      std::string error = include_file(loader, index);
      if (!error.empty()) loader.statements[index].error = error;
    }
    start = end + 1;
  }
}

}  // namespace

std::vector<Statement> load_program(const std::string& text, const std::string& file_name,
                                    const AsmOptions& options) {
  Loader loader{options, {}, {canonical_path(file_name)}};
  load_text(loader, text, file_name);
  return std::move(loader.statements);
}

bool read_text_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream contents;
  contents << in.rdbuf();
  text = contents.str();
  return !in.bad();
}

}  // namespace hc11
