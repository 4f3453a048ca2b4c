// Replays inputs through a fuzz target without libFuzzer: every argument is
// a file, or a folder whose files (sorted by name) are run one by one. Used by
// the ordinary build to keep the regression inputs of each target running
// under CTest and the sanitizer build; a finding aborts, a clean run exits 0.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_input(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> input_files(const fs::path& argument) {
  std::vector<fs::path> files;
  if (!fs::is_directory(argument)) return {argument};
  for (const auto& entry : fs::directory_iterator(argument)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    if (!fs::exists(argv[i])) {
      std::fprintf(stderr, "replay: no such input %s\n", argv[i]);
      return 2;
    }
    for (const fs::path& file : input_files(argv[i])) {
      static const std::uint8_t no_bytes = 0;
      const std::vector<std::uint8_t> bytes = read_input(file);
      LLVMFuzzerTestOneInput(bytes.empty() ? &no_bytes : bytes.data(), bytes.size());
      ++runs;
    }
  }
  std::printf("replay: %d inputs ran clean\n", runs);
  return 0;
}
