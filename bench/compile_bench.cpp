// Compile-speed benchmark: each source file named on the command line is
// compiled in-process with tav::compile_source, without and with -O, as one
// Google Benchmark each. The counters give the source lines per second, the
// source lines and the bytes of assembly written. A compilation that does
// not succeed stops its benchmark with an error and makes the exit status 1.
//
// Usage: compile_bench [--once] [--benchmark_...] SOURCE.pas...
//   --once  one iteration per benchmark (the smoke test), no timing loop
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace {

struct Source {
  std::string name;
  std::string text;
  double lines;
};

bool any_failure = false;

bool read_source(const char* path, Source& source) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  source.text = text.str();
  source.lines = static_cast<double>(std::count(source.text.begin(), source.text.end(), '\n'));
  const char* slash = std::strrchr(path, '/');
  source.name = slash ? slash + 1 : path;
  return true;
}

void compile_benchmark(benchmark::State& state, const Source* source, bool optimise) {
  std::size_t output_bytes = 0;
  for (auto _ : state) {
    const tav::CompileResult result = tav::compile_source(source->text, optimise);
    if (result.status != tav::STATUS_OK) {
      any_failure = true;
      state.SkipWithError(("status " + std::to_string(result.status) + ": " + result.errors).c_str());
      break;
    }
    output_bytes = result.output.size();
  }
  state.counters["lines/s"] =
      benchmark::Counter(source->lines, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["lines"] = source->lines;
  state.counters["out_bytes"] = static_cast<double>(output_bytes);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bool once = false;
  std::vector<Source> sources;
  sources.reserve(static_cast<std::size_t>(argc));
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--once") == 0) {
      once = true;
      continue;
    }
    Source source;
    if (!read_source(argv[i], source)) {
      std::cerr << "compile_bench: can't read " << argv[i] << "\n";
      return 1;
    }
    sources.push_back(std::move(source));
  }
  if (sources.empty()) {
    std::cerr << "usage: compile_bench [--once] [--benchmark_...] SOURCE.pas...\n";
    return 1;
  }
  for (const Source& source : sources) {
    for (const bool optimise : {false, true}) {
      const std::string name = "compile" + std::string(optimise ? "_O/" : "/") + source.name;
      auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), compile_benchmark, &source,
                                                     optimise);
      benchmark->Unit(benchmark::kMillisecond);
      if (once) benchmark->Iterations(1);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return any_failure ? 1 : 0;
}
