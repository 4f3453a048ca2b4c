// -O2 improves routines' lists on worker threads: the output must be the
// same byte for byte whether no worker, one or several run, for programs
// whose routines depend on each other (a callee that returns its result in
// D, summaries of callees, recursion, branches widened with labels of their
// own), and a compilation that stops at an error must have written the same
// routines before it.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "backend/list_jobs.h"
#include "driver/diagnostics.h"
#include "driver/driver.h"

namespace tav {
namespace {

CompileResult compile_with_workers(const std::string& source, int workers) {
  set_list_job_workers(workers);
  CompileResult result = compile_source(source, 2);
  set_list_job_workers(-1);
  return result;
}

std::string far_loop(const std::string& counter) {
  std::string body = "  while " + counter + " < 100 do begin\n";
  for (int i = 0; i < 40; ++i) body += "    g := g + " + counter + " * 3;\n";
  return body + "    " + counter + " := " + counter + " + 1\n  end;\n";
}

// Routines that call the ones before them, one of them recursive, loops too
// long for short branches, and a main program that calls them all.
std::string dependent_routines() {
  std::string source = "program p(output);\nvar g, h: word;\n";
  source += "function twice(x: word): word;\nbegin\n  twice := x + x\nend;\n";
  source += "function down(n: word): word;\nbegin\n  if n = 0 then down := 0 else down := down(n - 1) + 1\nend;\n";
  for (int r = 0; r < 6; ++r) {
    const std::string name = "r" + std::to_string(r);
    source += "procedure " + name + "(a: word);\nvar i: word;\nbegin\n  i := a;\n  h := twice(a);\n" +
              far_loop("i") + "  g := g + down(3)" +
              (r > 0 ? ";\n  r" + std::to_string(r - 1) + "(h)\n" : "\n") + "end;\n";
  }
  source += "begin\n  g := 1;\n  r5(2);\n  outpw(4096, g);\n  outpw(4096, twice(h))\nend.\n";
  return source;
}

TEST(ListJobs, OutputIsTheSameOnAnyNumberOfWorkers) {
  const std::string source = dependent_routines();
  const CompileResult alone = compile_with_workers(source, 0);
  ASSERT_EQ(alone.status, 0) << alone.errors;
  EXPECT_NE(alone.output.find("\nLL0"), std::string::npos) << "no list took a label of its own";
  for (const int workers : {1, 3, 8}) {
    const CompileResult shared = compile_with_workers(source, workers);
    EXPECT_EQ(shared.status, 0);
    EXPECT_EQ(shared.output, alone.output) << workers << " workers";
    EXPECT_EQ(shared.errors, alone.errors);
  }
}

TEST(ListJobs, AnErrorKeepsTheRoutinesBeforeIt) {
  std::string source = dependent_routines();
  source.insert(source.find("begin\n  g := 1;"), "procedure broken;\nbegin\n  g := \nend;\n");
  const CompileResult alone = compile_with_workers(source, 0);
  ASSERT_EQ(alone.status, 1);
  EXPECT_NE(alone.output.find("ZR5 EQU *"), std::string::npos);
  const CompileResult shared = compile_with_workers(source, 3);
  EXPECT_EQ(shared.status, 1);
  EXPECT_EQ(shared.output, alone.output);
  EXPECT_EQ(shared.errors, alone.errors);
}

// A worker's messages are held, with the line its job names, until the
// compiler's thread writes them.
TEST(ListJobs, AWorkersMessagesAreHeldWithTheirLine) {
  std::string messages;
  bool thrown = false;
  std::thread worker([&] {
    const HeldMessages held(messages, 12);
    report_warning("warning: a note");
    try {
      internal_error("a broken list");
    } catch (const CompileError& error) {
      thrown = error.status == 1;
    }
  });
  worker.join();
  EXPECT_TRUE(thrown);
  EXPECT_EQ(messages, "line 12: warning: a note\nline 12: internal compiler error: a broken list\n");
}

}  // namespace
}  // namespace tav
