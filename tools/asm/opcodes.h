// The 68HC11 instruction set as one constant table: every mnemonic in every addressing
// mode it has, with its prefix byte (page 2 $18, page 3 $1A, page 4 $CD, or none), opcode
// and cycle count. Rows of one mnemonic are adjacent, so a mnemonic's forms are a range of
// the table. Alternative names (LDAD, LSL, BHS, ...) map onto the canonical mnemonic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hc11 {

enum AddressMode : uint8_t {
  MODE_INH,        // no operand
  MODE_IMM8,       // #byte
  MODE_IMM16,      // #word
  MODE_DIR,        // address $00..$FF in one byte
  MODE_EXT,        // 16-bit address
  MODE_IDX,        // offset,X
  MODE_IDY,        // offset,Y
  MODE_REL,        // branch offset
  MODE_BIT_DIR,    // BSET/BCLR direct address, mask
  MODE_BIT_IDX,    // BSET/BCLR offset,X, mask
  MODE_BIT_IDY,    // BSET/BCLR offset,Y, mask
  MODE_BRBIT_DIR,  // BRSET/BRCLR direct address, mask, branch offset
  MODE_BRBIT_IDX,  // BRSET/BRCLR offset,X, mask, branch offset
  MODE_BRBIT_IDY,  // BRSET/BRCLR offset,Y, mask, branch offset
  MODE_COUNT
};

struct OpcodeEntry {
  const char* mnemonic;
  AddressMode mode;
  uint8_t prefix;  // 0 for page 1
  uint8_t opcode;
  uint8_t cycles;  // 0 for TEST, which runs until reset
};

// The forms of one mnemonic: a range of the table, empty for an unknown name.
struct InstructionForms {
  const OpcodeEntry* begin = nullptr;
  const OpcodeEntry* end = nullptr;
};

constexpr uint8_t OPCODE_BRA = 0x20;
constexpr uint8_t OPCODE_BSR = 0x8D;
constexpr uint8_t OPCODE_JMP_EXT = 0x7E;
constexpr uint8_t OPCODE_JSR_EXT = 0xBD;
constexpr uint8_t CYCLES_JMP_EXT = 3;
constexpr uint8_t CYCLES_JSR_EXT = 6;

// Case-insensitive; an alternative name gives the forms of its canonical mnemonic.
InstructionForms find_instruction(std::string_view mnemonic);
const OpcodeEntry* find_form(const InstructionForms& forms, AddressMode mode);
int operand_length(AddressMode mode);
int instruction_length(const OpcodeEntry& entry);

// The whole table, for checks over every entry.
const OpcodeEntry* opcode_table_begin();
const OpcodeEntry* opcode_table_end();

}  // namespace hc11
