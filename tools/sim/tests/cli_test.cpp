// Command-line parsing, input value lists and the two report formats of hc11-sim.
#include "cli.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hc11sim {
namespace {

std::string parse(const std::vector<std::string>& args, CliOptions& options) {
  options = CliOptions{};
  return parse_command_line(args, options);
}

TEST(CommandLine, DefaultsNeedOnlyTheProgram) {
  CliOptions o;
  ASSERT_EQ(parse({"prog.s19"}, o), "");
  EXPECT_EQ(o.program, "prog.s19");
  EXPECT_EQ(o.stack_pointer, 0x7FFF);
  EXPECT_EQ(o.out_ports.low, 0x1000);
  EXPECT_EQ(o.out_ports.high, 0x10FF);
  EXPECT_EQ(o.in_ports.low, 0x1000);
  EXPECT_EQ(o.in_ports.high, 0x10FF);
  EXPECT_EQ(o.max_steps, 10'000'000u);
  EXPECT_FALSE(o.trace || o.json || o.dump || o.help);
}

TEST(CommandLine, EveryOptionInBothSpellings) {
  CliOptions o;
  ASSERT_EQ(parse({"--sp", "6000", "--out-ports=2000-20ff", "--in-ports", "$3000-$3001", "--input",
                   "1,0x10", "--input=-1", "--input-file", "in.txt", "--max-steps=42", "--trace",
                   "--json", "--dump", "0x100-0x10F", "-I", "inc", "-Ilib", "main.asm"},
                  o),
            "");
  EXPECT_EQ(o.stack_pointer, 0x6000);
  EXPECT_EQ(o.out_ports.low, 0x2000);
  EXPECT_EQ(o.out_ports.high, 0x20FF);
  EXPECT_EQ(o.in_ports.low, 0x3000);
  EXPECT_EQ(o.in_ports.high, 0x3001);
  EXPECT_EQ(o.inputs, (std::vector<uint16_t>{1, 16, 0xFFFF}));
  EXPECT_EQ(o.input_file, "in.txt");
  EXPECT_EQ(o.max_steps, 42u);
  EXPECT_TRUE(o.trace && o.json && o.dump);
  EXPECT_EQ(o.dump_range.low, 0x100);
  EXPECT_EQ(o.dump_range.high, 0x10F);
  EXPECT_EQ(o.include_dirs, (std::vector<std::string>{"inc", "lib"}));
  EXPECT_EQ(o.program, "main.asm");
}

TEST(CommandLine, RejectsBadArguments) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "no program file given"},
      {{"a.s19", "b.s19"}, "more than one program file given"},
      {{"--frobnicate", "a.s19"}, "unknown option --frobnicate"},
      {{"a.s19", "--sp"}, "--sp needs a value"},
      {{"--sp", "10000", "a.s19"}, "bad --sp address: 10000"},
      {{"--sp", "12G4", "a.s19"}, "bad --sp address: 12G4"},
      {{"--out-ports", "1100-1000", "a.s19"},
       "bad --out-ports range (want LO-HI in hex): 1100-1000"},
      {{"--dump", "1000", "a.s19"}, "bad --dump range (want LO-HI in hex): 1000"},
      {{"--max-steps", "-5", "a.s19"}, "bad --max-steps count: -5"},
      {{"--input", "1,,x", "a.s19"}, "bad input value: x"},
      {{"--json=yes", "a.s19"}, "--json takes no value"},
      {{"--regs", "1800", "a.s19"}, "bad --regs address (want a multiple of 1000 in hex): 1800"},
      {{"--ports", "--regs", "2000", "a.s19"}, "--ports and --regs exclude each other"},
  };
  for (const auto& [args, error] : cases) {
    CliOptions o;
    EXPECT_EQ(parse(args, o), error);
  }
  CliOptions o;
  EXPECT_EQ(parse({"--help"}, o), "");
  EXPECT_TRUE(o.help);
}

// Which runs get the register block, and which port windows they then watch.
TEST(CommandLine, RegisterBlockOrPortWindows) {
  struct Case {
    std::vector<std::string> args;
    bool block;
    AddressRange out, in;
  };
  const AddressRange none = kNoAddresses, standard{0x1000, 0x10FF}, other{0x2000, 0x20FF};
  const std::vector<Case> cases = {
      {{"a.s19"}, true, none, none},
      {{"--regs", "$2000", "a.s19"}, true, none, none},
      {{"--ports", "a.s19"}, false, standard, standard},
      {{"--out-ports", "2000-20FF", "a.s19"}, false, other, standard},
      {{"--regs", "1000", "--in-ports", "2000-20FF", "a.s19"}, true, none, other},
  };
  for (const Case& c : cases) {
    CliOptions o;
    ASSERT_EQ(parse(c.args, o), "");
    EXPECT_EQ(uses_register_block(o), c.block) << c.args[0];
    const AddressRange out = effective_out_ports(o), in = effective_in_ports(o);
    EXPECT_EQ(out.low, c.out.low) << c.args[0];
    EXPECT_EQ(out.high, c.out.high) << c.args[0];
    EXPECT_EQ(in.low, c.in.low) << c.args[0];
    EXPECT_EQ(in.high, c.in.high) << c.args[0];
  }
  CliOptions o;
  ASSERT_EQ(parse({"--regs=3000", "--input-text", "a b", "a.s19"}, o), "");
  EXPECT_EQ(o.regs_base, 0x3000);
  EXPECT_TRUE(o.has_input_text);
  EXPECT_EQ(o.input_text, "a b");
}

TEST(InputValues, DecimalHexAndNegativeSeparatedByCommasOrWhitespace) {
  std::vector<uint16_t> values;
  ASSERT_EQ(parse_input_values(" 0, 65535\n-32768\t0x7fFF,$10  -1 ", values), "");
  EXPECT_EQ(values, (std::vector<uint16_t>{0, 65535, 0x8000, 0x7FFF, 0x10, 0xFFFF}));
  for (const char* bad : {"65536", "-32769", "0x10000", "0x", "$", "-", "1.5", "12a"}) {
    std::vector<uint16_t> ignored;
    EXPECT_EQ(parse_input_values(bad, ignored), std::string("bad input value: ") + bad);
  }
}

std::unique_ptr<Machine> finished_machine() {
  auto m = std::make_unique<Machine>();
  m->port_writes = {{0x1000, 1, 42}, {0x1002, 2, 0xFFFE}};
  m->cycles = 123;
  m->instructions = 45;
  m->cpu = Cpu{0x01, 0x02, 0xD0, 0x0304, 0x0506, 0x7FFF, 0xFFFE};
  m->memory[0x0100] = 7;
  m->memory[0x0101] = 255;
  return m;
}

TEST(Report, JsonIsOneObjectWithDecimalNumbers) {
  const auto m = finished_machine();
  Report report{"ok", "returned \"home\"", m.get(), 67, true, {0x0100, 0x0102}};
  EXPECT_EQ(
      format_json(report),
      "{\"status\": \"ok\", \"ports\": [[4096, 1, 42], [4098, 2, 65534]], \"cycles\": 123, "
      "\"instructions\": 45, \"code_bytes\": 67, \"message\": \"returned \\\"home\\\"\", "
      "\"pc\": 65534, \"registers\": {\"a\": 1, \"b\": 2, \"x\": 772, \"y\": 1286, "
      "\"sp\": 32767, \"ccr\": 208}, \"memory\": {\"start\": 256, \"bytes\": [7, 255, 0]}}\n");
}

// On the register block the report carries the bytes sent on the SCI, each byte one character
// (NUL and bytes from $80 up escaped).
TEST(Report, JsonCarriesTheSerialOutputOfTheRegisterBlock) {
  const auto m = finished_machine();
  chip_reset(m->chip, kDefaultRegisterBase);
  m->chip.sci.output = std::string("Hi \"x\"\n\x80\xff\0", 10);
  Report report{"ok", "", m.get(), 0, false, {}};
  const std::string json = format_json(report);
  EXPECT_NE(json.find(", \"serial\": \"Hi \\\"x\\\"\\u000a\\u0080\\u00ff\\u0000\"}\n"),
            std::string::npos)
      << json;
}

TEST(Report, JsonForAnAssemblyErrorHasNoMachineState) {
  Report report{"asm-error", "assembly of x.asm failed", nullptr, 0, false, {}};
  EXPECT_EQ(format_json(report),
            "{\"status\": \"asm-error\", \"ports\": [], \"cycles\": 0, \"instructions\": 0, "
            "\"code_bytes\": 0, \"message\": \"assembly of x.asm failed\"}\n");
}

TEST(Report, HumanFormListsPortWritesThenTheSummary) {
  const auto m = finished_machine();
  Report report{"ok", "done", m.get(), 67, true, {0x010E, 0x0111}};
  EXPECT_EQ(format_human(report),
            "OUT $1000 = 42 (1)\n"
            "OUT $1002 = 65534 (2)\n"
            "status: ok (done)\n"
            "cycles: 123\n"
            "instructions: 45\n"
            "code bytes: 67\n"
            "$010E: 00 00\n"
            "$0110: 00 00\n");
}

}  // namespace
}  // namespace hc11sim
