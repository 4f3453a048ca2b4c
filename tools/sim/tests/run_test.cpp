// Port windows and run control: port writes are logged with their width, port reads consume the
// input list, and run() stops with the right status, PC and counters for each stop condition.
#include "run.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "machine.h"

namespace hc11sim {
namespace {

constexpr uint16_t kEntry = 0xC000;

std::unique_ptr<Machine> machine_with(const std::vector<uint8_t>& code,
                                      const std::vector<uint16_t>& inputs = {}) {
  auto machine = std::make_unique<Machine>();
  for (std::size_t i = 0; i < code.size(); ++i) machine->memory[kEntry + i] = code[i];
  machine->inputs = inputs;
  start_program(*machine, kEntry, kDefaultStackPointer);
  return machine;
}

bool same(const PortWrite& a, const PortWrite& b) {
  return a.address == b.address && a.width == b.width && a.value == b.value;
}

void expect_port_log(const Machine& m, const std::vector<PortWrite>& expected) {
  ASSERT_EQ(m.port_writes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(same(m.port_writes[i], expected[i]))
        << "entry " << i << ": " << std::hex << m.port_writes[i].address << " "
        << int(m.port_writes[i].width) << " " << m.port_writes[i].value;
  }
}

TEST(Ports, WritesAreLoggedWithTheirWidthAndReachMemory) {
  // LDY #$1000; LDAA #$2A; STAA 0,Y; LDD #$BEEF; STD 2,Y; STX $10FF; STAA $1100; STAB $0FFF; RTS
  auto m =
      machine_with({0x18, 0xCE, 0x10, 0x00, 0x86, 0x2A, 0x18, 0xA7, 0x00, 0xCC, 0xBE, 0xEF, 0x18,
                    0xED, 0x02, 0xFF, 0x10, 0xFF, 0xB7, 0x11, 0x00, 0xF7, 0x0F, 0xFF, 0x39});
  m->cpu.x = 0x1234;
  ASSERT_EQ(run(*m, {}).status, RunStatus::Ok);
  expect_port_log(*m, {{0x1000, 1, 0x2A}, {0x1002, 2, 0xBEEF}, {0x10FF, 2, 0x1234}});
  EXPECT_EQ(m->memory[0x1000], 0x2A);
  EXPECT_EQ(m->memory[0x1002], 0xBE);
  EXPECT_EQ(m->memory[0x1003], 0xEF);
  EXPECT_EQ(m->memory[0x10FF], 0x12);
  EXPECT_EQ(m->memory[0x1100], 0xBE);  // STAA after STX: A holds $BE from LDD #$BEEF
}

TEST(Ports, ByteReadsTakeTheLowByteAndWordReadsTheWholeValue) {
  // LDY #$1000; LDAA 0,Y; STAA $2000; LDD 0,Y; LDX $1010; RTS
  auto m = machine_with({0x18, 0xCE, 0x10, 0x00, 0x18, 0xA6, 0x00, 0xB7, 0x20, 0x00, 0x18, 0xEC,
                         0x00, 0xFE, 0x10, 0x10, 0x39},
                        {0x1234, 0xABCD, 7, 99});
  ASSERT_EQ(run(*m, {}).status, RunStatus::Ok);
  EXPECT_EQ(m->memory[0x2000], 0x34);
  EXPECT_EQ(reg_d(m->cpu), 0xABCD);
  EXPECT_EQ(m->cpu.x, 7);
  EXPECT_EQ(m->next_input, 3u);
}

TEST(Ports, ReadModifyWriteReadsOnceAndWritesOnce) {
  // LDY #$1000; INC 0,Y; BSET 1,Y #$80; TST 2,Y; CLR 3,Y; RTS
  // TST only reads and CLR only writes, so each touches the port once.
  auto m = machine_with({0x18, 0xCE, 0x10, 0x00, 0x18, 0x6C, 0x00, 0x18, 0x1C, 0x01, 0x80, 0x18,
                         0x6D, 0x02, 0x18, 0x6F, 0x03, 0x39},
                        {41, 0x0102, 9, 77});
  ASSERT_EQ(run(*m, {}).status, RunStatus::Ok);
  expect_port_log(*m, {{0x1000, 1, 42}, {0x1001, 1, 0x82}, {0x1003, 1, 0}});
  EXPECT_EQ(m->next_input, 3u);
}

TEST(Ports, WindowsAreConfigurableAndIndependent) {
  // LDAA $2000; STAA $3000; STAA $1000; RTS  with input window $2000 and output window $3000 only
  auto m = machine_with({0xB6, 0x20, 0x00, 0xB7, 0x30, 0x00, 0xB7, 0x10, 0x00, 0x39}, {0x55});
  m->in_ports = {0x2000, 0x2000};
  m->out_ports = {0x3000, 0x30FF};
  m->memory[0x2000] = 0x11;
  ASSERT_EQ(run(*m, {}).status, RunStatus::Ok);
  expect_port_log(*m, {{0x3000, 1, 0x55}});
}

TEST(Ports, ExhaustedInputStopsBeforeTheReadingInstruction) {
  // LDAA #1; INC $1000; RTS with no input: INC must neither complete nor write
  auto m = machine_with({0x86, 0x01, 0x7C, 0x10, 0x00, 0x39});
  m->memory[0x1000] = 0x77;
  const RunResult result = run(*m, {});
  EXPECT_EQ(result.status, RunStatus::Input);
  EXPECT_EQ(result.pc, kEntry + 2);
  EXPECT_EQ(m->cpu.pc, kEntry + 2);
  EXPECT_EQ(m->instructions, 1u);
  EXPECT_EQ(m->cycles, 2u);
  EXPECT_TRUE(m->port_writes.empty());
  EXPECT_EQ(m->memory[0x1000], 0x77);
}

TEST(Run, StartPushesTheSentinelBelowTheGivenStackPointer) {
  auto machine = std::make_unique<Machine>();
  start_program(*machine, 0x8000, 0x6000);
  EXPECT_EQ(machine->cpu.pc, 0x8000);
  EXPECT_EQ(machine->cpu.sp, 0x5FFE);
  EXPECT_EQ(machine->memory[0x6000], kSentinelAddress & 0xFF);
  EXPECT_EQ(machine->memory[0x5FFF], kSentinelAddress >> 8);
}

TEST(Run, FinalRtsToTheSentinelEndsOk) {
  // BSR sub; RTS; sub: LDAA #5; STAA $1000; RTS
  auto m = machine_with({0x8D, 0x01, 0x39, 0x86, 0x05, 0xB7, 0x10, 0x00, 0x39});
  const RunResult result = run(*m, {});
  EXPECT_EQ(result.status, RunStatus::Ok);
  EXPECT_EQ(result.pc, kSentinelAddress);
  EXPECT_EQ(m->instructions, 5u);
  EXPECT_EQ(m->cycles, 6u + 2 + 4 + 5 + 5);
  EXPECT_EQ(m->cpu.sp, kDefaultStackPointer);
  expect_port_log(*m, {{0x1000, 1, 5}});
}

TEST(Run, LoopSumsOneToTen) {
  // CLRA; LDAB #10; loop: ABA; DECB; BNE loop; STAA $1000; RTS
  auto m = machine_with({0x4F, 0xC6, 0x0A, 0x1B, 0x5A, 0x26, 0xFC, 0xB7, 0x10, 0x00, 0x39});
  ASSERT_EQ(run(*m, {}).status, RunStatus::Ok);
  expect_port_log(*m, {{0x1000, 1, 55}});
  EXPECT_EQ(m->instructions, 2u + 30 + 2);
  EXPECT_EQ(m->cycles, 2u + 2 + 10 * (2 + 2 + 3) + 4 + 5);
}

TEST(Run, EachStopConditionHasItsStatusAndPc) {
  struct Case {
    std::vector<uint8_t> code;
    RunStatus status;
    uint16_t pc;
    uint64_t instructions;
  };
  const Case cases[] = {
      {{0x01, 0x41}, RunStatus::Illegal, kEntry + 1, 1},
      {{0x01, 0x18, 0x01}, RunStatus::Illegal, kEntry + 1, 1},
      {{0x01, 0xCF}, RunStatus::Halt, kEntry + 1, 1},
      {{0x3E}, RunStatus::Halt, kEntry, 0},
      {{0x3F}, RunStatus::Halt, kEntry, 0},
      {{0x00}, RunStatus::Halt, kEntry, 0},
      {{0x20, 0xFE}, RunStatus::Timeout, kEntry, 100},
      {{0xB6, 0x10, 0x00}, RunStatus::Input, kEntry, 0},
  };
  for (const Case& c : cases) {
    auto m = machine_with(c.code);
    RunOptions options;
    options.max_steps = 100;
    const RunResult result = run(*m, options);
    EXPECT_EQ(status_name(result.status), std::string(status_name(c.status))) << result.message;
    EXPECT_EQ(result.pc, c.pc) << result.message;
    EXPECT_EQ(m->instructions, c.instructions) << result.message;
  }
}

TEST(Run, MessagesNameTheCause) {
  auto illegal = machine_with({0x18, 0x01});
  EXPECT_EQ(run(*illegal, {}).message, "illegal opcode 18 01 at $C000");
  auto halt = machine_with({0x3F});
  EXPECT_EQ(run(*halt, {}).message, "halt instruction SWI at $C000");
  auto loop = machine_with({0x20, 0xFE});
  RunOptions options;
  options.max_steps = 7;
  EXPECT_EQ(run(*loop, options).message, "step limit of 7 reached at $C000");
}

TEST(Run, TraceShowsEachInstructionWithRegistersAfter) {
  // LDAA #$05; LDY #$1234; BRSET $40,#$01,+0; RTS
  auto m = machine_with({0x86, 0x05, 0x18, 0xCE, 0x12, 0x34, 0x12, 0x40, 0x01, 0x00, 0x39});
  std::ostringstream trace;
  RunOptions options;
  options.trace = &trace;
  ASSERT_EQ(run(*m, options).status, RunStatus::Ok);
  std::istringstream lines(trace.str());
  std::string first, second, third, fourth, extra;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  std::getline(lines, fourth);
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_EQ(first.rfind("C000  86 05", 0), 0u) << first;
  EXPECT_NE(first.find("LDAA #$05"), std::string::npos) << first;
  EXPECT_NE(first.find("A=05"), std::string::npos) << first;
  EXPECT_NE(second.find("18 CE 12 34"), std::string::npos) << second;
  EXPECT_NE(second.find("LDY #$1234"), std::string::npos) << second;
  EXPECT_NE(second.find("Y=1234"), std::string::npos) << second;
  EXPECT_NE(third.find("BRSET $40,#$01,$C00A"), std::string::npos) << third;
  EXPECT_NE(fourth.find("RTS"), std::string::npos) << fourth;
  EXPECT_NE(fourth.find("SP=7FFF"), std::string::npos) << fourth;
}

}  // namespace
}  // namespace hc11sim
