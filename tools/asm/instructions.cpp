// One function per operand kind picks the table row and appends the operand bytes; the
// size decisions live in the statement's StatementState (see instructions.h).
#include "instructions.h"

#include "asm_error.h"
#include "operand.h"

namespace hc11 {
namespace {

constexpr int64_t BRANCH_MIN = -128;
constexpr int64_t BRANCH_MAX = 127;
constexpr uint8_t LONG_BRANCH_SKIP = 3;  // length of the JMP that a relaxed Bcc skips

struct Encoding {
  std::vector<uint8_t> bytes;
  int cycles = 0;
};

Encoding start_encoding(const OpcodeEntry& entry) {
  Encoding encoding;
  if (entry.prefix) encoding.bytes.push_back(entry.prefix);
  encoding.bytes.push_back(entry.opcode);
  encoding.cycles = entry.cycles;
  return encoding;
}

void append_byte(Encoding& encoding, int64_t value) {
  encoding.bytes.push_back(static_cast<uint8_t>(value & 0xFF));
}

void append_word(Encoding& encoding, int64_t value) {
  append_byte(encoding, value >> 8);
  append_byte(encoding, value);
}

const OpcodeEntry& require_form(const InstructionForms& forms, AddressMode mode, const char* mode_name) {
  const OpcodeEntry* entry = find_form(forms, mode);
  if (!entry) throw AsmError{std::string(forms.begin->mnemonic) + " has no " + mode_name + " mode"};
  return *entry;
}

Encoding encode_immediate(const InstructionForms& forms, const ExprValue& value, PassState& pass) {
  const OpcodeEntry* entry = find_form(forms, MODE_IMM8);
  if (!entry) entry = &require_form(forms, MODE_IMM16, "immediate");
  Encoding encoding = start_encoding(*entry);
  if (entry->mode == MODE_IMM8) {
    check_range(pass, value, -128, 255, "immediate value");
    append_byte(encoding, value.value);
  } else {
    check_range(pass, value, -32768, 65535, "immediate value");
    append_word(encoding, value.value);
  }
  return encoding;
}

Encoding encode_indexed(const InstructionForms& forms, AddressMode mode, const ExprValue& offset,
                        PassState& pass) {
  Encoding encoding = start_encoding(require_form(forms, mode, mode == MODE_IDX ? "indexed X" : "indexed Y"));
  check_range(pass, offset, 0, 255, "indexed offset");
  append_byte(encoding, offset.value);
  return encoding;
}

// Direct when known on the first pass and below $100; promoted to extended for good later.
bool use_direct(const InstructionForms& forms, const ExprValue& value, StatementState& state,
                PassState& pass) {
  if (!find_form(forms, MODE_DIR)) return false;
  bool fits = value.known && value.value >= 0 && value.value <= 0xFF;
  if (!state.mode_decided) {
    state.mode_decided = true;
    state.extended = !(fits && value.settled);
  } else if (!state.extended && value.known && !fits) {
    state.extended = true;
    pass.changed = true;
  }
  return !state.extended;
}

Encoding encode_memory(const InstructionForms& forms, const ExprValue& address, StatementState& state,
                       PassState& pass) {
  check_address(pass, address);
  if (use_direct(forms, address, state, pass)) {
    Encoding encoding = start_encoding(*find_form(forms, MODE_DIR));
    append_byte(encoding, address.value);
    return encoding;
  }
  Encoding encoding = start_encoding(require_form(forms, MODE_EXT, "extended"));
  append_word(encoding, address.value);
  return encoding;
}

Encoding encode_jump(uint8_t opcode, int cycles, int64_t target) {
  Encoding encoding{{opcode}, cycles};
  append_word(encoding, target);
  return encoding;
}

// BRA -> JMP, BSR -> JSR, Bcc -> B(not cc) over a JMP.
Encoding encode_long_branch(const OpcodeEntry& branch, int64_t target) {
  if (branch.opcode == OPCODE_BRA) return encode_jump(OPCODE_JMP_EXT, CYCLES_JMP_EXT, target);
  if (branch.opcode == OPCODE_BSR) return encode_jump(OPCODE_JSR_EXT, CYCLES_JSR_EXT, target);
  Encoding encoding{{static_cast<uint8_t>(branch.opcode ^ 1), LONG_BRANCH_SKIP, OPCODE_JMP_EXT},
                    branch.cycles + CYCLES_JMP_EXT};
  append_word(encoding, target);
  return encoding;
}

Encoding encode_branch(const OpcodeEntry& branch, const ExprValue& target, StatementState& state,
                       PassState& pass) {
  check_address(pass, target);
  int64_t offset = target.value - (pass.location + instruction_length(branch));
  bool fits = offset >= BRANCH_MIN && offset <= BRANCH_MAX;
  if (target.known && !fits && !state.relaxed) {
    if (pass.options.strict_branches) {
      report_error(pass, "branch offset " + std::to_string(offset) + " out of range -128..127");
    } else {
      state.relaxed = true;
      pass.changed = true;
    }
  }
  if (state.relaxed) return encode_long_branch(branch, target.value);
  Encoding encoding = start_encoding(branch);
  append_byte(encoding, offset);
  return encoding;
}

Encoding encode_general(const Statement& statement, StatementState& state, PassState& pass) {
  Cursor cursor{statement.operand};
  Operand operand = parse_operand(cursor, expression_context(pass));
  expect_operand_end(cursor);
  const InstructionForms& forms = statement.instruction;
  switch (operand.kind) {
    case OPERAND_NONE: throw AsmError{"missing operand for " + statement.operation};
    case OPERAND_IMMEDIATE: return encode_immediate(forms, operand.value, pass);
    case OPERAND_INDEXED_X: return encode_indexed(forms, MODE_IDX, operand.value, pass);
    case OPERAND_INDEXED_Y: return encode_indexed(forms, MODE_IDY, operand.value, pass);
    case OPERAND_ADDRESS: break;
  }
  const OpcodeEntry* branch = find_form(forms, MODE_REL);
  return branch ? encode_branch(*branch, operand.value, state, pass)
                : encode_memory(forms, operand.value, state, pass);
}

AddressMode bit_mode(OperandKind location, bool with_target) {
  if (location == OPERAND_INDEXED_X) return with_target ? MODE_BRBIT_IDX : MODE_BIT_IDX;
  if (location == OPERAND_INDEXED_Y) return with_target ? MODE_BRBIT_IDY : MODE_BIT_IDY;
  return with_target ? MODE_BRBIT_DIR : MODE_BIT_DIR;
}

// BSET/BCLR opr,mask and BRSET/BRCLR opr,mask,target with a direct or indexed opr.
Encoding encode_bit(const Statement& statement, bool with_target, PassState& pass) {
  Cursor cursor{statement.operand};
  BitOperand operand = parse_bit_operand(cursor, expression_context(pass), with_target);
  expect_operand_end(cursor);
  AddressMode mode = bit_mode(operand.location.kind, with_target);
  Encoding encoding = start_encoding(*find_form(statement.instruction, mode));
  bool direct = operand.location.kind == OPERAND_ADDRESS;
  check_range(pass, operand.location.value, 0, 255, direct ? "direct address" : "indexed offset");
  append_byte(encoding, operand.location.value.value);
  check_range(pass, operand.mask, -128, 255, "bit mask");
  append_byte(encoding, operand.mask.value);
  if (with_target) {
    check_address(pass, operand.target);
    int64_t offset = operand.target.value - (pass.location + static_cast<int64_t>(encoding.bytes.size()) + 1);
    check_range(pass, {offset, operand.target.known, true}, BRANCH_MIN, BRANCH_MAX, "branch offset");
    append_byte(encoding, offset);
  }
  return encoding;
}

bool is_bit_instruction(const InstructionForms& forms) {
  return find_form(forms, MODE_BIT_DIR) || find_form(forms, MODE_BRBIT_DIR);
}

}  // namespace

void run_instruction(const Statement& statement, StatementState& state, PassState& pass) {
  const InstructionForms& forms = statement.instruction;
  Encoding encoding;
  if (const OpcodeEntry* inherent = find_form(forms, MODE_INH)) {
    encoding = start_encoding(*inherent);
  } else if (is_bit_instruction(forms)) {
    encoding = encode_bit(statement, find_form(forms, MODE_BRBIT_DIR) != nullptr, pass);
  } else {
    encoding = encode_general(statement, state, pass);
  }
  pass.row.cycles = encoding.cycles;
  emit_bytes(pass, encoding.bytes);
}

}  // namespace hc11
