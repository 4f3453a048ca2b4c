// The template cases of the code generator: register naming, the memory
// operands of -O, and one table per operator family of hand-built trees
// (constant and variable leaves) generated from a chosen register_top and
// label_counter, compared with the exact text of the templates, the
// register_top and label_counter that follow, and the returned type.
//
// Expected texts are written by hand from the instruction templates:
// registers are BX, AX, DX, CX, R2AH.. from 0x22 up; globals are named by
// their upper-case name, frame variables of function fn by NAME + "ZFN".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/registers.h"
#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"
#include "expr/tree.h"
#include "scanner/reserved_words.h"
#include "symbols/symbols.h"
#include "codegen_test_support.h"

namespace tav {
namespace {

class Codegen : public GeneratorTest {
 public:
  void SetUp() override {
    GeneratorTest::SetUp();
    declare("b", TY_BYTE);
    declare("s", TY_SINT);
    declare("w", TY_WORD);
    declare("i", TY_INTEGER);
    declare("flag", TY_BOOLEAN);
    declare("r", TY_SIGNED_REAL);
    declare("a", TY_ARRAY | TY_WORD);
    declare_frames();
  }

  void declare_frame(const std::vector<FrameVariable>& frame) {
    for (const FrameVariable& variable : frame) {
      set_frame_offset(declare(variable.name, variable.type), variable.offset, variable.parameter);
    }
  }

  // Function fn, whose body is being compiled, with parameters and locals;
  // routine inner nested in it with a parameter of its own. Scopes stay open.
  void declare_frames() {
    SymbolIndex fn = declare("fn", TY_ROUTINE);
    open_scope();
    declare_frame({{"pb", TY_LOCAL | TY_BYTE, 6, true},
                   {"pw", TY_LOCAL | TY_WORD, 8, true},
                   {"pr", TY_LOCAL | TY_SIGNED_REAL, 10, true},
                   {"edge", TY_LOCAL | TY_BYTE, 255, true},
                   {"wedge", TY_LOCAL | TY_WORD, 255, true},
                   {"far", TY_LOCAL | TY_WORD, 300, true},
                   {"lw", TY_LOCAL | TY_WORD, -2, false},
                   {"lb", TY_LOCAL | TY_BYTE, -3, false}});
    set_symbol_type(fn, TY_ROUTINE | TY_INTEGER);
    declare("inner", TY_ROUTINE);
    open_scope();
    declare_frame({{"iv", TY_LOCAL | TY_WORD, 6, true}});
    routine_being_compiled = fn;
  }

  ExprNode* signed_num(int value) {
    ExprNode* constant = node(OP_CONST, value);
    constant->signed_constant = true;
    return constant;
  }
  ExprNode* boolean_num(int value) {
    ExprNode* constant = node(OP_CONST, value);
    constant->boolean_constant = true;
    return constant;
  }
  ExprNode* op(std::uint16_t kind, ExprNode* left, ExprNode* right = nullptr) {
    return node(kind, 0, left, right);
  }

  // Generates `root` from register_top `top` and label_counter `labels`.
  std::string generate(ExprNode* root, int top, int labels, bool optimise_flag) {
    roots.push_back(root);
    optimise = optimise_flag ? 1 : 0;
    register_top = top;
    label_counter = labels;
    returned = generate_expression(root);
    return output.str();
  }

  // Generates `root` expecting a fatal error; returns the error stream text.
  std::string generate_error(ExprNode* root, int top, bool optimise_flag) {
    roots.push_back(root);
    optimise = optimise_flag ? 1 : 0;
    register_top = top;
    EXPECT_THROW(generate_expression(root), CompileError);
    return errors.str();
  }

};

// ---- register naming ----

TEST_F(Codegen, WordAndByteNamesOfEveryCell) {
  const std::map<int, std::string> word_names = {
      {0x20, "BP"},   {0x22, "BX"},   {0x24, "AX"},  {0x26, "DX"},
      {0x28, "CX"},   {0x2A, "R2AH"}, {0x2C, "R2CH"}, {0x2E, "R2EH"}};
  for (const auto& [number, name] : word_names) EXPECT_EQ(word_register_name(number), name);
  const std::map<int, std::string> byte_names = {
      {0x20, "BP"}, {0x22, "BL"}, {0x23, "BH"}, {0x24, "AL"},     {0x25, "AH"},
      {0x26, "DL"}, {0x27, "DH"}, {0x28, "CL"}, {0x29, "CH"},     {0x2A, "R2AH+1"},
      {0x2C, "R2CH+1"}, {0x2E, "R2EH+1"}};
  for (const auto& [number, name] : byte_names) EXPECT_EQ(byte_register_name(number), name);
}

TEST_F(Codegen, NamesStayValidAcrossManyCalls) {
  const char* first = word_register_name(REG_BX);
  for (int call = 0; call < 40; ++call) byte_register_name(REG_DX);
  EXPECT_STREQ(first, "BX");
  EXPECT_STREQ(word_register_name(REG_CX), "CX");
  EXPECT_STREQ(first, "BX");
}

TEST_F(Codegen, ResetRegistersRestartsStackAndLabels) {
  register_top = 0x2A;
  label_counter = 40;
  reset_registers();
  EXPECT_EQ(register_top, REG_BX);
  EXPECT_EQ(label_counter, 1);
}

TEST_F(Codegen, NamesBeyondTheLastCellStopTheCompilation) {
  EXPECT_THROW(word_register_name(0x30), CompileError);
  EXPECT_THROW(byte_register_name(0x30), CompileError);
  EXPECT_THROW(real_register_name(0x2E), CompileError);
  EXPECT_STREQ(real_register_name(0x2C), "R2CH");
  EXPECT_EQ(errors.str(), "line 0: error: expression too complex\n"
                          "line 0: error: expression too complex\n"
                          "line 0: error: expression too complex\n");
}

TEST_F(Codegen, TemplateSizeAcceptsOnlyTheFourClasses) {
  for (int size : {1, 3, 4, 5}) EXPECT_EQ(template_size(size), size);
  for (int size : {0, 2, 6, 7}) EXPECT_THROW(template_size(size), CompileError);
  EXPECT_NE(errors.str().find("line 0: error: undefined type\n"), std::string::npos);
}

// ---- memory operands ----

TEST_F(Codegen, MemoryOperandsAreEncodablePlainVariables) {
  const std::map<std::string, std::string> direct = {
      {"b", "B"},          {"w", "W"},       {"flag", "FLAG"},
      {"pb", "PBZFN+1,X"}, {"pw", "PWZFN,X"}, {"wedge", "WEDGEZFN,X"}};
  for (const auto& [name, operand] : direct) {
    ExprNode* leaf = var(name.c_str());
    roots.push_back(leaf);
    EXPECT_TRUE(is_memory_operand(leaf)) << name;
    EXPECT_EQ(memory_operand(symbols.at(name)), operand) << name;
  }
  // Reals, arrays, routines, offsets outside 0..255 (a byte parameter's value
  // byte at 255 + 1 included), elements and constants are not.
  for (const char* name : {"r", "a", "fn", "pr", "edge", "far", "lw", "lb"}) {
    ExprNode* leaf = var(name);
    roots.push_back(leaf);
    EXPECT_FALSE(is_memory_operand(leaf)) << name;
  }
  ExprNode* element = node(OP_VAR, symbols.at("a"), node(OP_INDEX, 0, num(1)));
  ExprNode* constant = num(1);
  roots.push_back(element);
  roots.push_back(constant);
  EXPECT_FALSE(is_memory_operand(element));
  EXPECT_FALSE(is_memory_operand(constant));
}

// ---- template tables ----

struct Case {
  const char* name;
  ExprNode* (*build)(Codegen&);
  bool optimise;
  int top_before;
  int labels_before;
  const char* expected;
  int top_after;
  int labels_after;
  TypeCode returns;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Templates : public Codegen, public ::testing::WithParamInterface<Case> {};

TEST_P(Templates, PrintsTheTemplateAndMovesRegisterTopAndLabels) {
  const Case& c = GetParam();
  std::string text = generate(c.build(*this), c.top_before, c.labels_before, c.optimise);
  EXPECT_EQ(text, c.expected);
  EXPECT_EQ(register_top, c.top_after);
  EXPECT_EQ(label_counter, c.labels_after);
  EXPECT_EQ(returned, c.returns);
  EXPECT_EQ(errors.str(), "");
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

constexpr bool PLAIN = false;
constexpr bool OPT = true;
constexpr int BX = 0x22, AX = 0x24, DX = 0x26, CX = 0x28;

// Operand loads that recur in the expected texts.
#define LOAD_W_BX " LDD W\n STD BX\n"
#define LOAD_W_AX " LDD W\n STD AX\n"
#define LOAD_B_BL " LDAA B\n STAA BL\n"
#define LOAD_B_AL " LDAA B\n STAA AL\n"
#define LOAD_R_BX " LDD R\n STD BX\n LDD R+2\n STD AX\n"
#define LOAD_R_DX " LDD R\n STD DX\n LDD R+2\n STD CX\n"
// The branch tail of a signed `<` / `>=` and of `<=` / `>`: labels LL1, LL2 into BL.
#define BRANCH_TAIL_BL " LDAA #0\n JMP LL2\nLL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n"

const Case CONSTANT_CASES[] = {
    {"word_constant_is_unsigned", [](Codegen& t) { return t.num(-3); }, PLAIN, BX, 1,
     " LDD #-3\n STD BX\n", AX, 1, 4},
    {"negated_literal_constant_is_signed", [](Codegen& t) { return t.signed_num(-3); }, PLAIN, BX,
     1, " LDD #-3\n STD BX\n", AX, 1, 0x0C},
    {"byte_constant", [](Codegen& t) { return t.byte_num(7); }, PLAIN, AX, 1,
     " LDAA #7\n STAA AL\n", DX, 1, 3},
    {"folded_boolean_constant", [](Codegen& t) { return t.boolean_num(-1); }, OPT, BX, 1,
     " LDD #-1\n STD BX\n", AX, 1, 1},
    {"byte_constant_beyond_8_bits_prints_low_byte", [](Codegen& t) { return t.byte_num(300); },
     PLAIN, BX, 1, " LDAA #44\n STAA BL\n", AX, 1, 3},
    {"byte_constant_negative_prints_low_byte", [](Codegen& t) { return t.byte_num(-1); }, PLAIN,
     BX, 1, " LDAA #255\n STAA BL\n", AX, 1, 3},
};
INSTANTIATE_TEST_SUITE_P(Constants, Templates, ::testing::ValuesIn(CONSTANT_CASES), case_name);

const Case ADD_SUBTRACT_CASES[] = {
    {"add_words", [](Codegen& t) { return t.op(OP_ADD, t.num(1), t.num(2)); }, PLAIN, BX, 1,
     " LDD #1\n STD BX\n LDD #2\n STD AX\n LDD BX\n ADDD AX\n STD BX\n", AX, 1, 4},
    {"add_bytes_from_ax", [](Codegen& t) { return t.op(OP_ADD, t.byte_num(1), t.byte_num(2)); },
     PLAIN, AX, 1, " LDAA #1\n STAA AL\n LDAA #2\n STAA DL\n LDAA AL\n ADDA DL\n STAA AL\n", DX,
     1, 3},
    {"add_reals", [](Codegen& t) { return t.op(OP_ADD, t.var("r"), t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX LOAD_R_DX
     " LDD BX+2\n ADDD DX+2\n STD BX+2\n LDAB BX+1\n ADCB DX+1\n STAB BX+1\n"
     " LDAA BX\n ADCA DX\n STAA BX\n",
     DX, 1, 0x0D},
    {"add_without_right_operand", [](Codegen& t) { return t.op(OP_ADD, t.num(4)); }, PLAIN, BX,
     1, " LDD #4\n STD BX\n", AX, 1, 4},
    {"add_integer_and_word_is_signed",
     [](Codegen& t) { return t.op(OP_ADD, t.var("i"), t.var("w")); }, PLAIN, BX, 1,
     " LDD I\n STD BX\n" LOAD_W_AX " LDD BX\n ADDD AX\n STD BX\n", AX, 1, 0x0C},
    {"add_sint_to_word_sign_extends_it",
     [](Codegen& t) { return t.op(OP_ADD, t.var("s"), t.var("w")); }, PLAIN, BX, 1,
     " LDAA S\n STAA BL\n" LOAD_W_AX " LDAA BX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA BX\n"
     " LDD BX\n ADDD AX\n STD BX\n",
     AX, 1, 0x0C},
    {"add_byte_and_sint_stays_8_bit_signed",
     [](Codegen& t) { return t.op(OP_ADD, t.var("b"), t.var("s")); }, PLAIN, BX, 1,
     LOAD_B_BL " LDAA S\n STAA AL\n LDAA BL\n ADDA AL\n STAA BL\n", AX, 1, 0x0B},
    {"add_word_to_byte_widened_by_its_conversion_node_once",
     [](Codegen& t) { return t.op(OP_ADD, t.op(OP_CV_BYTE_WORD, t.var("b")), t.var("w")); },
     PLAIN, BX, 1, LOAD_B_BL " LDAA #0\n STAA BX\n" LOAD_W_AX " LDD BX\n ADDD AX\n STD BX\n",
     AX, 1, 4},
    {"opt_add_word_constant", [](Codegen& t) { return t.op(OP_ADD, t.var("w"), t.num(5)); }, OPT,
     BX, 1, LOAD_W_BX " LDD BX\n ADDD #5\n STD BX\n", AX, 1, 4},
    {"opt_add_byte_constant_to_byte_stays_8_bit",
     [](Codegen& t) { return t.op(OP_ADD, t.var("b"), t.byte_num(200)); }, OPT, BX, 1,
     LOAD_B_BL " LDAA BL\n ADDA #200\n STAA BL\n", AX, 1, 3},
    {"opt_add_word_constant_to_byte_widens_it",
     [](Codegen& t) { return t.op(OP_ADD, t.var("b"), t.num(300)); }, OPT, BX, 1,
     LOAD_B_BL " LDAA #0\n STAA BX\n LDD BX\n ADDD #300\n STD BX\n", AX, 1, 4},
    {"opt_add_signed_constant_to_sint_sign_extends_it",
     [](Codegen& t) { return t.op(OP_ADD, t.var("s"), t.signed_num(-1)); }, OPT, AX, 1,
     " LDAA S\n STAA AL\n LDAA AX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA AX\n"
     " LDD AX\n ADDD #-1\n STD AX\n",
     DX, 1, 0x0C},
    {"opt_add_global_word", [](Codegen& t) { return t.op(OP_ADD, t.var("w"), t.var("w")); },
     OPT, BX, 1, LOAD_W_BX " LDD BX\n ADDD W\n STD BX\n", AX, 1, 4},
    {"opt_add_byte_parameter_low_byte",
     [](Codegen& t) { return t.op(OP_ADD, t.var("b"), t.var("pb")); }, OPT, BX, 1,
     LOAD_B_BL " LDAA BL\n ADDA PBZFN+1,X\n STAA BL\n", AX, 1, 3},
    {"opt_add_word_parameter", [](Codegen& t) { return t.op(OP_ADD, t.var("w"), t.var("pw")); },
     OPT, AX, 1, LOAD_W_AX " LDD AX\n ADDD PWZFN,X\n STD AX\n", DX, 1, 4},
    {"opt_add_local_falls_back_to_register",
     [](Codegen& t) { return t.op(OP_ADD, t.var("w"), t.var("lw")); }, OPT, BX, 1,
     LOAD_W_BX " STX BP\n LDD BP\n ADDD #LWZFN\n XGDY\n LDD 0,Y\n STD AX\n"
     " LDD BX\n ADDD AX\n STD BX\n",
     AX, 1, 4},
    {"opt_add_far_parameter_falls_back",
     [](Codegen& t) { return t.op(OP_ADD, t.var("w"), t.var("far")); }, OPT, BX, 1,
     LOAD_W_BX " STX BP\n LDD BP\n ADDD #FARZFN\n XGDY\n LDD 0,Y\n STD AX\n"
     " LDD BX\n ADDD AX\n STD BX\n",
     AX, 1, 4},
    {"opt_add_byte_parameter_at_255_falls_back",
     [](Codegen& t) { return t.op(OP_ADD, t.var("b"), t.var("edge")); }, OPT, BX, 1,
     LOAD_B_BL " STX BP\n LDD BP\n ADDD #EDGEZFN+1\n XGDY\n LDAA 0,Y\n STAA AL\n"
     " LDAA BL\n ADDA AL\n STAA BL\n",
     AX, 1, 3},
    {"opt_add_real_constant_widens_it",
     [](Codegen& t) { return t.op(OP_ADD, t.var("r"), t.num(1)); }, OPT, BX, 1,
     LOAD_R_BX " LDD #1\n STD DX\n LDD #0\n STD CX\n"
     " LDD BX+2\n ADDD DX+2\n STD BX+2\n LDAB BX+1\n ADCB DX+1\n STAB BX+1\n"
     " LDAA BX\n ADCA DX\n STAA BX\n",
     DX, 1, 0x0D},
    {"opt_add_folded_boolean_is_masked_not_immediate",
     [](Codegen& t) { return t.op(OP_ADD, t.var("w"), t.boolean_num(-1)); }, OPT, BX, 1,
     LOAD_W_BX " LDD #-1\n STD AX\n LDAA AL\n ANDA #1\n STAA AL\n LDAA #0\n STAA AX\n"
     " LDD BX\n ADDD AX\n STD BX\n",
     AX, 1, 4},
    {"opt_add_byte_variable_to_word_widens_it",
     [](Codegen& t) { return t.op(OP_ADD, t.var("w"), t.var("b")); }, OPT, BX, 1,
     LOAD_W_BX LOAD_B_AL " LDAA #0\n STAA AX\n LDD BX\n ADDD AX\n STD BX\n", AX, 1, 4},
    {"mixed_word_left_moves_real_right_up",
     [](Codegen& t) { return t.op(OP_ADD, t.var("w"), t.var("r")); }, PLAIN, BX, 1,
     LOAD_W_BX " LDD R\n STD AX\n LDD R+2\n STD DX\n"
     " LDD DX\n STD CX\n LDD AX\n STD DX\n LDD #0\n STD AX\n"
     " LDD BX+2\n ADDD DX+2\n STD BX+2\n LDAB BX+1\n ADCB DX+1\n STAB BX+1\n"
     " LDAA BX\n ADCA DX\n STAA BX\n",
     DX, 1, 0x0D},
    {"subtract_words", [](Codegen& t) { return t.op(OP_SUB, t.num(9), t.num(4)); }, PLAIN, BX,
     1, " LDD #9\n STD BX\n LDD #4\n STD AX\n LDD BX\n SUBD AX\n STD BX\n", AX, 1, 4},
    {"opt_subtract_constant_is_general",
     [](Codegen& t) { return t.op(OP_SUB, t.var("w"), t.num(5)); }, OPT, BX, 1,
     LOAD_W_BX " LDD #5\n STD AX\n LDD BX\n SUBD AX\n STD BX\n", AX, 1, 4},
    {"opt_subtract_global_byte", [](Codegen& t) { return t.op(OP_SUB, t.var("b"), t.var("b")); },
     OPT, BX, 1, LOAD_B_BL " LDAA BL\n SUBA B\n STAA BL\n", AX, 1, 3},
    {"opt_subtract_word_parameter",
     [](Codegen& t) { return t.op(OP_SUB, t.var("w"), t.var("pw")); }, OPT, BX, 1,
     LOAD_W_BX " LDD BX\n SUBD PWZFN,X\n STD BX\n", AX, 1, 4},
    {"subtract_reals", [](Codegen& t) { return t.op(OP_SUB, t.var("r"), t.var("r")); }, OPT, BX,
     1,
     LOAD_R_BX LOAD_R_DX
     " LDD BX+2\n SUBD DX+2\n STD BX+2\n LDAB BX+1\n SBCB DX+1\n STAB BX+1\n"
     " LDAA BX\n SBCA DX\n STAA BX\n",
     DX, 1, 0x0D},
    {"negated_literal_is_signed", [](Codegen& t) { return t.op(OP_SUB, t.num(3)); }, PLAIN, BX,
     1, " LDD #3\n STD BX\n LDD #0\n SUBD BX\n STD BX\n", AX, 1, 0x0C},
    {"negated_word_stays_unsigned", [](Codegen& t) { return t.op(OP_SUB, t.var("w")); }, PLAIN,
     BX, 1, LOAD_W_BX " LDD #0\n SUBD BX\n STD BX\n", AX, 1, 4},
    {"negate_byte", [](Codegen& t) { return t.op(OP_SUB, t.byte_num(3)); }, PLAIN, BX, 1,
     " LDAA #3\n STAA BL\n LDAA #0\n SUBA BL\n STAA BL\n", AX, 1, 3},
    {"negate_real", [](Codegen& t) { return t.op(OP_SUB, t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX
     " LDD #0\n SUBD BX+2\n STD BX+2\n LDAB #0\n SBCB BX+1\n STAB BX+1\n"
     " LDAA #0\n SBCA BX\n STAA BX\n",
     DX, 1, 0x0D},
};
INSTANTIATE_TEST_SUITE_P(AddSubtract, Templates, ::testing::ValuesIn(ADD_SUBTRACT_CASES),
                         case_name);

const Case LOGIC_CASES[] = {
    {"bitand_words", [](Codegen& t) { return t.op(OP_BITAND, t.num(12), t.num(10)); }, PLAIN, BX,
     1, " LDD #12\n STD BX\n LDD #10\n STD AX\n LDD BX\n ANDA AX\n ANDB AX+1\n STD BX\n", AX, 1,
     4},
    {"bitor_bytes", [](Codegen& t) { return t.op(OP_BITOR, t.byte_num(1), t.byte_num(2)); },
     PLAIN, BX, 1, " LDAA #1\n STAA BL\n LDAA #2\n STAA AL\n LDAA BL\n ORAA AL\n STAA BL\n", AX,
     1, 3},
    {"bitxor_reals", [](Codegen& t) { return t.op(OP_BITXOR, t.var("r"), t.var("r")); }, PLAIN,
     BX, 1,
     LOAD_R_BX LOAD_R_DX
     " LDD BX\n EORA DX\n EORB DX+1\n STD BX\n LDD BX+2\n EORA DX+2\n EORB DX+3\n STD BX+2\n",
     DX, 1, 0x0D},
    {"boolean_and", [](Codegen& t) { return t.op(OP_AND, t.var("flag"), t.var("flag")); }, PLAIN,
     BX, 1, " LDAA FLAG\n STAA BL\n LDAA FLAG\n STAA AL\n LDAA BL\n ANDA AL\n STAA BL\n", AX, 1,
     1},
    {"boolean_or_from_ax", [](Codegen& t) { return t.op(OP_OR, t.var("flag"), t.var("flag")); },
     OPT, AX, 1, " LDAA FLAG\n STAA AL\n LDAA FLAG\n STAA DL\n LDAA AL\n ORAA DL\n STAA AL\n",
     DX, 1, 1},
    {"boolean_xor", [](Codegen& t) { return t.op(OP_XOR, t.var("flag"), t.var("flag")); }, PLAIN,
     BX, 1, " LDAA FLAG\n STAA BL\n LDAA FLAG\n STAA AL\n LDAA BL\n EORA AL\n STAA BL\n", AX, 1,
     1},
    {"not_word", [](Codegen& t) { return t.op(OP_NOT, t.num(5)); }, PLAIN, BX, 1,
     " LDD #5\n STD BX\n LDAD BX\n EORA #$0FF\n EORB #$0FF\n STAD BX\n", AX, 1, 4},
    {"not_boolean", [](Codegen& t) { return t.op(OP_NOT, t.var("flag")); }, PLAIN, BX, 1,
     " LDAA FLAG\n STAA BL\n LDAA BL\n EORA #$0FF\n STAA BL\n", AX, 1, 1},
    {"not_real", [](Codegen& t) { return t.op(OP_NOT, t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX
     " LDAD BX\n EORA #$0FF\n EORB #$0FF\n STAD BX\n LDAD BX+2\n EORA #$0FF\n EORB #$0FF\n"
     " STAD BX+2\n",
     DX, 1, 0x0D},
    {"not_integer_stays_signed", [](Codegen& t) { return t.op(OP_NOT, t.var("i")); }, PLAIN, BX,
     1, " LDD I\n STD BX\n LDAD BX\n EORA #$0FF\n EORB #$0FF\n STAD BX\n", AX, 1, 0x0C},
};
INSTANTIATE_TEST_SUITE_P(Logic, Templates, ::testing::ValuesIn(LOGIC_CASES), case_name);

#define EIGHT_LEFT_STEPS                                                                  \
  " ASL BX+1\n ROL BX\n ASL BX+1\n ROL BX\n ASL BX+1\n ROL BX\n ASL BX+1\n ROL BX\n"      \
  " ASL BX+1\n ROL BX\n ASL BX+1\n ROL BX\n ASL BX+1\n ROL BX\n ASL BX+1\n ROL BX\n"

const Case SHIFT_CASES[] = {
    {"shl_word_loop_by_nonzero_constant_needs_no_zero_test",
     [](Codegen& t) { return t.op(OP_SHL, t.var("w"), t.num(3)); }, PLAIN, BX, 1,
     LOAD_W_BX " LDD #3\n STD AX\nLL1 EQU *\n ASL BX+1\n ROL BX\n DEC AL\n BNE LL1\n", AX, 2,
     4},
    {"shr_word_loop_tests_a_variable_count_for_zero",
     [](Codegen& t) { return t.op(OP_SHR, t.var("w"), t.var("w")); }, PLAIN, BX, 7,
     LOAD_W_BX LOAD_W_AX " LDAA AL\n BEQ LL8\nLL7 EQU *\n LSR BX\n ROR BX+1\n DEC AL\n BNE LL7\n"
     "LL8 EQU *\n",
     AX, 9, 4},
    {"shl_by_constant_zero_tests_it",
     [](Codegen& t) { return t.op(OP_SHL, t.var("w"), t.num(256)); }, PLAIN, BX, 1,
     LOAD_W_BX " LDD #256\n STD AX\n LDAA AL\n BEQ LL2\nLL1 EQU *\n ASL BX+1\n ROL BX\n"
     " DEC AL\n BNE LL1\nLL2 EQU *\n",
     AX, 3, 4},
    {"shr_byte_loop", [](Codegen& t) { return t.op(OP_SHR, t.var("b"), t.byte_num(2)); }, PLAIN,
     BX, 1, LOAD_B_BL " LDAA #2\n STAA AL\nLL1 EQU *\n LSR BL\n DEC AL\n BNE LL1\n", AX, 2, 3},
    {"shl_byte_loop", [](Codegen& t) { return t.op(OP_SHL, t.var("b"), t.var("b")); }, PLAIN, BX,
     1,
     LOAD_B_BL LOAD_B_AL " LDAA AL\n BEQ LL2\nLL1 EQU *\n ASL BL\n DEC AL\n BNE LL1\n"
     "LL2 EQU *\n",
     AX, 3, 3},
    {"shr_sint_is_arithmetic", [](Codegen& t) { return t.op(OP_SHR, t.var("s"), t.byte_num(1)); },
     PLAIN, BX, 1,
     " LDAA S\n STAA BL\n LDAA #1\n STAA AL\nLL1 EQU *\n ASR BL\n DEC AL\n BNE LL1\n", AX, 2,
     0x0B},
    {"shr_integer_is_arithmetic", [](Codegen& t) { return t.op(OP_SHR, t.var("i"), t.var("b")); },
     PLAIN, BX, 1,
     " LDD I\n STD BX\n" LOAD_B_AL " LDAA AL\n BEQ LL2\nLL1 EQU *\n ASR BX\n ROR BX+1\n"
     " DEC AL\n BNE LL1\nLL2 EQU *\n",
     AX, 3, 0x0C},
    {"shr_byte_by_word_count_widens_the_byte",
     [](Codegen& t) { return t.op(OP_SHR, t.var("b"), t.var("w")); }, PLAIN, BX, 1,
     LOAD_B_BL LOAD_W_AX " LDAA #0\n STAA BX\n LDAA AL\n BEQ LL2\nLL1 EQU *\n LSR BX\n"
     " ROR BX+1\n DEC AL\n BNE LL1\nLL2 EQU *\n",
     AX, 3, 4},
    {"shl_real_loop", [](Codegen& t) { return t.op(OP_SHL, t.var("r"), t.num(2)); }, OPT, BX, 1,
     LOAD_R_BX " LDD #2\n STD DX\nLL1 EQU *\n ASL BX+3\n ROL BX+2\n ROL BX+1\n ROL BX\n"
     " DEC DL\n BNE LL1\n",
     DX, 2, 0x0D},
    {"shr_real_loop_is_arithmetic", [](Codegen& t) { return t.op(OP_SHR, t.var("r"), t.var("b")); },
     PLAIN, BX, 1,
     LOAD_R_BX " LDAA B\n STAA DL\n LDAA DL\n BEQ LL2\nLL1 EQU *\n ASR BX\n ROR BX+1\n"
     " ROR BX+2\n ROR BX+3\n DEC DL\n BNE LL1\nLL2 EQU *\n",
     DX, 3, 0x0D},
    {"opt_shr_by_one", [](Codegen& t) { return t.op(OP_SHR, t.var("w"), t.num(1)); }, OPT, BX, 1,
     LOAD_W_BX " LSR BX\n ROR BX+1\n", AX, 1, 4},
    {"opt_shr_integer_by_one_is_arithmetic",
     [](Codegen& t) { return t.op(OP_SHR, t.var("i"), t.num(1)); }, OPT, BX, 1,
     " LDD I\n STD BX\n ASR BX\n ROR BX+1\n", AX, 1, 0x0C},
    {"opt_shl_by_zero", [](Codegen& t) { return t.op(OP_SHL, t.var("w"), t.num(0)); }, OPT, BX,
     1, LOAD_W_BX, AX, 1, 4},
    {"opt_shl_by_256_uses_the_low_byte_zero",
     [](Codegen& t) { return t.op(OP_SHL, t.var("w"), t.num(256)); }, OPT, BX, 1, LOAD_W_BX, AX,
     1, 4},
    {"opt_shl_by_sixteen_clears", [](Codegen& t) { return t.op(OP_SHL, t.var("w"), t.num(16)); },
     OPT, BX, 1, LOAD_W_BX " LDD #0\n STD BX\n", AX, 1, 4},
    {"opt_shr_by_0x1F2_clears", [](Codegen& t) { return t.op(OP_SHR, t.var("w"), t.num(0x1F2)); },
     OPT, AX, 1, LOAD_W_AX " LDD #0\n STD AX\n", DX, 1, 4},
    {"opt_shr_integer_by_sixteen_leaves_the_sign",
     [](Codegen& t) { return t.op(OP_SHR, t.var("i"), t.num(16)); }, OPT, BX, 1,
     " LDD I\n STD BX\n LDAA BX\n ASLA\n LDAA #0\n SBCA #0\n TAB\n STD BX\n", AX, 1, 0x0C},
    {"opt_shl_by_eight", [](Codegen& t) { return t.op(OP_SHL, t.var("w"), t.num(8)); }, OPT, BX,
     1, LOAD_W_BX EIGHT_LEFT_STEPS, AX, 1, 4},
    {"opt_shl_by_nine_loads_count", [](Codegen& t) { return t.op(OP_SHL, t.var("w"), t.num(9)); },
     OPT, BX, 3, LOAD_W_BX " LDD #9\n STD AX\nLL3 EQU *\n ASL BX+1\n ROL BX\n DEC AL\n BNE LL3\n",
     AX, 4, 4},
    {"opt_shr_by_fifteen_from_ax",
     [](Codegen& t) { return t.op(OP_SHR, t.var("w"), t.byte_num(15)); }, OPT, AX, 1,
     LOAD_W_AX " LDD #15\n STD DX\nLL1 EQU *\n LSR AX\n ROR AX+1\n DEC DL\n BNE LL1\n", DX, 2,
     4},
    {"opt_shl_byte_by_byte_constant_stays_8_bit",
     [](Codegen& t) { return t.op(OP_SHL, t.var("b"), t.byte_num(1)); }, OPT, BX, 1,
     LOAD_B_BL " ASL BL\n", AX, 1, 3},
    {"opt_shr_byte_by_byte_constant_stays_8_bit",
     [](Codegen& t) { return t.op(OP_SHR, t.var("b"), t.byte_num(2)); }, OPT, BX, 1,
     LOAD_B_BL " LSR BL\n LSR BL\n", AX, 1, 3},
    {"opt_shr_sint_by_byte_constant_is_arithmetic",
     [](Codegen& t) { return t.op(OP_SHR, t.var("s"), t.byte_num(3)); }, OPT, BX, 1,
     " LDAA S\n STAA BL\n ASR BL\n ASR BL\n ASR BL\n", AX, 1, 0x0B},
    {"opt_shr_sint_by_twenty_leaves_its_sign",
     [](Codegen& t) { return t.op(OP_SHR, t.var("s"), t.byte_num(20)); }, OPT, BX, 1,
     " LDAA S\n STAA BL\n LDAA BL\n ASLA\n LDAA #0\n SBCA #0\n STAA BL\n", AX, 1, 0x0B},
    {"opt_shl_byte_by_ten_loops_on_the_byte",
     [](Codegen& t) { return t.op(OP_SHL, t.var("b"), t.byte_num(10)); }, OPT, BX, 1,
     LOAD_B_BL " LDD #10\n STD AX\nLL1 EQU *\n ASL BL\n DEC AL\n BNE LL1\n", AX, 2, 3},
    {"opt_shl_byte_by_word_constant_widens_it",
     [](Codegen& t) { return t.op(OP_SHL, t.var("b"), t.num(300)); }, OPT, BX, 1,
     LOAD_B_BL " LDAA #0\n STAA BX\n LDD #0\n STD BX\n", AX, 1, 4},
};
INSTANTIATE_TEST_SUITE_P(Shifts, Templates, ::testing::ValuesIn(SHIFT_CASES), case_name);

const Case COMPARISON_CASES[] = {
    {"lt_unsigned_words", [](Codegen& t) { return t.op(OP_LT, t.var("w"), t.var("w")); }, PLAIN,
     BX, 1, LOAD_W_BX LOAD_W_AX " LDD BX\n SUBD AX\n STAA BL\n SBCA BL\n STAA BL\n", AX, 1, 1},
    {"lt_signed_variable_and_constant",
     [](Codegen& t) { return t.op(OP_LT, t.var("i"), t.num(10)); }, PLAIN, BX, 1,
     " LDD I\n STD BX\n LDD #10\n STD AX\n LDD BX\n SUBD AX\n BLT LL1\n" BRANCH_TAIL_BL, AX,
     3, 1},
    {"lt_word_and_negated_literal_is_signed",
     [](Codegen& t) { return t.op(OP_LT, t.var("w"), t.signed_num(-1)); }, PLAIN, BX, 1,
     LOAD_W_BX " LDD #-1\n STD AX\n LDD BX\n SUBD AX\n BLT LL1\n" BRANCH_TAIL_BL, AX, 3, 1},
    {"lt_unsigned_variable_and_constant",
     [](Codegen& t) { return t.op(OP_LT, t.var("w"), t.num(10)); }, PLAIN, BX, 1,
     LOAD_W_BX " LDD #10\n STD AX\n LDD BX\n SUBD AX\n STAA BL\n SBCA BL\n STAA BL\n", AX, 1, 1},
    {"lt_of_two_constants_is_unsigned",
     [](Codegen& t) { return t.op(OP_LT, t.num(1), t.num(2)); }, PLAIN, BX, 1,
     " LDD #1\n STD BX\n LDD #2\n STD AX\n LDD BX\n SUBD AX\n STAA BL\n SBCA BL\n STAA BL\n", AX,
     1, 1},
    {"lt_signed_right_operand", [](Codegen& t) { return t.op(OP_LT, t.num(0), t.var("i")); },
     PLAIN, BX, 1,
     " LDD #0\n STD BX\n LDD I\n STD AX\n LDD BX\n SUBD AX\n BLT LL1\n" BRANCH_TAIL_BL, AX, 3,
     1},
    {"lt_signed_bytes", [](Codegen& t) { return t.op(OP_LT, t.var("s"), t.var("s")); }, PLAIN,
     BX, 1,
     " LDAA S\n STAA BL\n LDAA S\n STAA AL\n LDAA BL\n SUBA AL\n BLT LL1\n" BRANCH_TAIL_BL, AX,
     3, 1},
    {"lt_unsigned_bytes", [](Codegen& t) { return t.op(OP_LT, t.var("b"), t.byte_num(9)); },
     PLAIN, BX, 1,
     LOAD_B_BL " LDAA #9\n STAA AL\n LDAA BL\n SUBA AL\n STAA BL\n SBCA BL\n STAA BL\n", AX, 1,
     1},
    {"ge_signed_bytes", [](Codegen& t) { return t.op(OP_GE, t.var("s"), t.byte_num(3)); }, PLAIN,
     BX, 1,
     " LDAA S\n STAA BL\n LDAA #3\n STAA AL\n LDAA BL\n SUBA AL\n BGE LL1\n" BRANCH_TAIL_BL,
     AX, 3, 1},
    {"ge_unsigned_bytes", [](Codegen& t) { return t.op(OP_GE, t.var("b"), t.byte_num(3)); },
     PLAIN, BX, 1,
     LOAD_B_BL " LDAA #3\n STAA AL\n LDAA BL\n SUBA AL\n STAA BL\n SBCA BL\n EORA #$0FF\n"
     " STAA BL\n",
     AX, 1, 1},
    {"ge_unsigned_words", [](Codegen& t) { return t.op(OP_GE, t.var("w"), t.var("w")); }, PLAIN,
     AX, 1,
     LOAD_W_AX " LDD W\n STD DX\n LDD AX\n SUBD DX\n STAA AL\n SBCA AL\n EORA #$0FF\n STAA AL\n",
     DX, 1, 1},
    {"ge_signed_words", [](Codegen& t) { return t.op(OP_GE, t.var("i"), t.var("i")); }, PLAIN, BX,
     1,
     " LDD I\n STD BX\n LDD I\n STD AX\n LDD BX\n SUBD AX\n BGE LL1\n" BRANCH_TAIL_BL, AX, 3, 1},
    {"le_signed_words", [](Codegen& t) { return t.op(OP_LE, t.var("i"), t.var("i")); }, PLAIN, BX,
     1,
     " LDD I\n STD BX\n LDD I\n STD AX\n LDD BX\n SUBD AX\n BLE LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"le_unsigned_bytes", [](Codegen& t) { return t.op(OP_LE, t.var("b"), t.var("b")); }, PLAIN,
     BX, 4,
     LOAD_B_BL LOAD_B_AL " LDAA BL\n SUBA AL\n BLS LL4\n LDAA #0\n JMP LL5\nLL4 EQU *\n"
     " LDAA #$0FF\nLL5 EQU *\n STAA BL\n",
     AX, 6, 1},
    {"le_signed_bytes", [](Codegen& t) { return t.op(OP_LE, t.var("s"), t.byte_num(2)); },
     PLAIN, BX, 1,
     " LDAA S\n STAA BL\n LDAA #2\n STAA AL\n LDAA BL\n SUBA AL\n BLE LL1\n LDAA #0\n"
     " JMP LL2\nLL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"le_unsigned_words", [](Codegen& t) { return t.op(OP_LE, t.var("w"), t.var("w")); }, PLAIN,
     BX, 1,
     LOAD_W_BX LOAD_W_AX " LDD BX\n SUBD AX\n BLS LL1\n LDAA #0\n JMP LL2\nLL1 EQU *\n"
     " LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"gt_unsigned_bytes", [](Codegen& t) { return t.op(OP_GT, t.var("b"), t.var("b")); }, PLAIN,
     BX, 1,
     LOAD_B_BL LOAD_B_AL " LDAA BL\n SUBA AL\n BHI LL1\n LDAA #0\n JMP LL2\nLL1 EQU *\n"
     " LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"gt_signed_words", [](Codegen& t) { return t.op(OP_GT, t.var("w"), t.var("i")); }, PLAIN, BX,
     1,
     LOAD_W_BX " LDD I\n STD AX\n LDD BX\n SUBD AX\n BGT LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"gt_unsigned_words", [](Codegen& t) { return t.op(OP_GT, t.var("w"), t.num(3)); }, PLAIN, BX,
     1,
     LOAD_W_BX " LDD #3\n STD AX\n LDD BX\n SUBD AX\n BHI LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"gt_signed_bytes", [](Codegen& t) { return t.op(OP_GT, t.var("b"), t.var("s")); }, PLAIN, BX,
     1,
     LOAD_B_BL " LDAA S\n STAA AL\n LDAA BL\n SUBA AL\n BGT LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"eq_words", [](Codegen& t) { return t.op(OP_EQ, t.var("w"), t.num(3)); }, PLAIN, BX, 1,
     LOAD_W_BX " LDD #3\n STD AX\n LDD BX\n SUBD AX\n BEQ LL1\nLL2 EQU *\n LDAA #$0FF\n"
     "LL1 EQU *\n EORA #$0FF\n STAA BL\n",
     AX, 3, 1},
    {"eq_bytes", [](Codegen& t) { return t.op(OP_EQ, t.var("s"), t.var("s")); }, PLAIN, BX, 1,
     " LDAA S\n STAA BL\n LDAA S\n STAA AL\n LDAA BL\n SUBA AL\n BEQ LL1\nLL2 EQU *\n"
     " LDAA #$0FF\nLL1 EQU *\n EORA #$0FF\n STAA BL\n",
     AX, 3, 1},
    {"ne_bytes", [](Codegen& t) { return t.op(OP_NE, t.var("b"), t.var("b")); }, PLAIN, BX, 5,
     LOAD_B_BL LOAD_B_AL " LDAA BL\n SUBA AL\n BEQ LL5\nLL6 EQU *\n LDAA #$0FF\nLL5 EQU *\n"
     " STAA BL\n",
     AX, 7, 1},
    {"ne_words", [](Codegen& t) { return t.op(OP_NE, t.var("w"), t.var("w")); }, PLAIN, BX, 1,
     LOAD_W_BX LOAD_W_AX " LDD BX\n SUBD AX\n BEQ LL1\nLL2 EQU *\n LDAA #$0FF\nLL1 EQU *\n"
     " STAA BL\n",
     AX, 3, 1},
    {"two_le_take_consecutive_labels",
     [](Codegen& t) {
       return t.op(OP_AND, t.op(OP_LE, t.var("w"), t.var("w")),
                   t.op(OP_LE, t.var("w"), t.var("w")));
     },
     PLAIN, BX, 1,
     LOAD_W_BX LOAD_W_AX " LDD BX\n SUBD AX\n BLS LL1\n LDAA #0\n JMP LL2\nLL1 EQU *\n"
     " LDAA #$0FF\nLL2 EQU *\n STAA BL\n" LOAD_W_AX
     " LDD W\n STD DX\n LDD AX\n SUBD DX\n BLS LL3\n LDAA #0\n JMP LL4\nLL3 EQU *\n"
     " LDAA #$0FF\nLL4 EQU *\n STAA AL\n LDAA BL\n ANDA AL\n STAA BL\n",
     AX, 5, 1},
    {"lt_reals", [](Codegen& t) { return t.op(OP_LT, t.var("r"), t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX LOAD_R_DX
     " LDD BX+2\n SUBD DX+2\n LDD BX\n SBCB DX+1\n SBCA DX\n BLT LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"ge_reals", [](Codegen& t) { return t.op(OP_GE, t.var("r"), t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX LOAD_R_DX
     " LDD BX+2\n SUBD DX+2\n LDD BX\n SBCB DX+1\n SBCA DX\n BGE LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"gt_reals_subtract_left_from_right",
     [](Codegen& t) { return t.op(OP_GT, t.var("r"), t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX LOAD_R_DX
     " LDD DX+2\n SUBD BX+2\n LDD DX\n SBCB BX+1\n SBCA BX\n BLT LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"le_reals", [](Codegen& t) { return t.op(OP_LE, t.var("r"), t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX LOAD_R_DX
     " LDD DX+2\n SUBD BX+2\n LDD DX\n SBCB BX+1\n SBCA BX\n BGE LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"eq_reals", [](Codegen& t) { return t.op(OP_EQ, t.var("r"), t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX LOAD_R_DX
     " LDD BX\n SUBD DX\n BNE LL1\n LDD BX+2\n SUBD DX+2\n BNE LL1\n LDAA #$0FF\n JMP LL2\n"
     "LL1 EQU *\n LDAA #0\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"ne_reals", [](Codegen& t) { return t.op(OP_NE, t.var("r"), t.var("r")); }, PLAIN, BX, 1,
     LOAD_R_BX LOAD_R_DX
     " LDD BX\n SUBD DX\n BNE LL1\n LDD BX+2\n SUBD DX+2\n BNE LL1\n LDAA #0\n JMP LL2\n"
     "LL1 EQU *\n LDAA #$0FF\nLL2 EQU *\n STAA BL\n",
     AX, 3, 1},
    {"mixed_sint_and_word_sign_extends_left",
     [](Codegen& t) { return t.op(OP_LT, t.var("s"), t.var("w")); }, PLAIN, BX, 1,
     " LDAA S\n STAA BL\n" LOAD_W_AX " LDAA BX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA BX\n"
     " LDD BX\n SUBD AX\n BLT LL1\n" BRANCH_TAIL_BL,
     AX, 3, 1},
    {"widened_byte_stays_unsigned",
     [](Codegen& t) { return t.op(OP_GE, t.op(OP_CV_BYTE_WORD, t.var("b")), t.var("w")); },
     PLAIN, BX, 1,
     LOAD_B_BL " LDAA #0\n STAA BX\n" LOAD_W_AX " LDD BX\n SUBD AX\n STAA BL\n SBCA BL\n"
     " EORA #$0FF\n STAA BL\n",
     AX, 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Comparisons, Templates, ::testing::ValuesIn(COMPARISON_CASES),
                         case_name);

// Signed div / mod: BX and AX made positive (labels LL1, LL2), and BX negated
// when the pushed sign is negative (LL3).
#define SIGNED_MAGNITUDES                                                                  \
  " LDD BX\n BPL LL1\n LDD #0\n SUBD BX\n STD BX\nLL1 EQU *\n"                              \
  " LDD AX\n BPL LL2\n LDD #0\n SUBD AX\n STD AX\nLL2 EQU *\n"
#define APPLY_SIGN_TO_BX " PULA\n TSTA\n BPL LL3\n LDD #0\n SUBD BX\n STD BX\nLL3 EQU *\n"

#define MUL_LOOP_BX_AX(n, m)                                                               \
  " LDD BX\n STD BP\n LDY #0\n STY BX\n LDY #16\nLL" n " EQU *\n LSR AX\n ROR AX+1\n"     \
  " BCC LL" m "\n LDD BX\n ADDD BP\n STD BX\nLL" m " EQU *\n ASL BP+1\n ROL BP\n DEY\n"    \
  " BNE LL" n "\n* mul BX, AX\n"

const Case MULTIPLY_CASES[] = {
    {"multiply_bytes", [](Codegen& t) { return t.op(OP_MUL, t.byte_num(3), t.byte_num(4)); },
     PLAIN, BX, 1,
     " LDAA #3\n STAA BL\n LDAA #4\n STAA AL\n LDAA AL\n LDAB BL\n MUL\n STAB BL\n", AX, 3, 3},
    {"multiply_words", [](Codegen& t) { return t.op(OP_MUL, t.var("w"), t.var("w")); }, PLAIN,
     BX, 1, LOAD_W_BX LOAD_W_AX MUL_LOOP_BX_AX("1", "2"), AX, 3, 4},
    {"multiply_words_from_dx", [](Codegen& t) { return t.op(OP_MUL, t.var("w"), t.var("w")); },
     PLAIN, DX, 9,
     " LDD W\n STD DX\n LDD W\n STD CX\n LDD DX\n STD BP\n LDY #0\n STY DX\n LDY #16\n"
     "LL9 EQU *\n LSR CX\n ROR CX+1\n BCC LL10\n LDD DX\n ADDD BP\n STD DX\nLL10 EQU *\n"
     " ASL BP+1\n ROL BP\n DEY\n BNE LL9\n* mul DX, CX\n",
     CX, 11, 4},
    {"opt_multiply_by_constant", [](Codegen& t) { return t.op(OP_MUL, t.var("w"), t.num(10)); },
     OPT, BX, 1, LOAD_W_BX " LDD #10\n STD AX\n" MUL_LOOP_BX_AX("1", "2"), AX, 3, 4},
    {"opt_multiply_byte_by_byte_constant_stays_8_bit",
     [](Codegen& t) { return t.op(OP_MUL, t.var("b"), t.byte_num(3)); }, OPT, BX, 1,
     LOAD_B_BL " LDAA BL\n LDAB #3\n MUL\n STAB BL\n", AX, 3, 3},
    {"opt_multiply_byte_by_word_constant_widens_it",
     [](Codegen& t) { return t.op(OP_MUL, t.var("b"), t.num(300)); }, OPT, BX, 1,
     LOAD_B_BL " LDAA #0\n STAA BX\n LDD #300\n STD AX\n" MUL_LOOP_BX_AX("1", "2"), AX, 3, 4},
    {"opt_multiply_word_by_byte_variable_is_not_a_memory_operand",
     [](Codegen& t) { return t.op(OP_MUL, t.var("w"), t.var("b")); }, OPT, BX, 1,
     LOAD_W_BX LOAD_B_AL " LDAA #0\n STAA AX\n" MUL_LOOP_BX_AX("1", "2"), AX, 3, 4},
    {"opt_multiply_global_word", [](Codegen& t) { return t.op(OP_MUL, t.var("w"), t.var("w")); },
     OPT, BX, 1, LOAD_W_BX LOAD_W_AX MUL_LOOP_BX_AX("1", "2"), AX, 3, 4},
    {"opt_multiply_word_parameter",
     [](Codegen& t) { return t.op(OP_MUL, t.var("w"), t.var("pw")); }, OPT, BX, 1,
     LOAD_W_BX " LDD PWZFN,X\n STD AX\n" MUL_LOOP_BX_AX("1", "2"), AX, 3, 4},
    {"opt_multiply_global_byte", [](Codegen& t) { return t.op(OP_MUL, t.var("b"), t.var("b")); },
     OPT, BX, 1, LOAD_B_BL " LDAA BL\n LDAB B\n MUL\n STAB BL\n", AX, 3, 3},
    {"opt_multiply_byte_parameter",
     [](Codegen& t) { return t.op(OP_MUL, t.var("b"), t.var("pb")); }, OPT, BX, 1,
     LOAD_B_BL " LDAA BL\n LDAB PBZFN+1,X\n MUL\n STAB BL\n", AX, 3, 3},
    {"opt_multiply_local_falls_back",
     [](Codegen& t) { return t.op(OP_MUL, t.var("b"), t.var("lb")); }, OPT, BX, 1,
     LOAD_B_BL " STX BP\n LDD BP\n ADDD #LBZFN\n XGDY\n LDAA 0,Y\n STAA AL\n"
     " LDAA AL\n LDAB BL\n MUL\n STAB BL\n",
     AX, 3, 3},
    {"divide_words", [](Codegen& t) { return t.op(OP_DIV, t.var("w"), t.var("w")); }, PLAIN, BX,
     1, LOAD_W_BX LOAD_W_AX " STX BP\n LDD BX\n LDX AX\n IDIV\n STX BX\n LDX BP\n", AX, 1, 4},
    {"modulo_words", [](Codegen& t) { return t.op(OP_MOD, t.var("w"), t.num(7)); }, OPT, BX, 1,
     LOAD_W_BX " LDD #7\n STD AX\n STX BP\n LDD BX\n LDX AX\n IDIV\n STD BX\n LDX BP\n", AX, 1,
     4},
    {"divide_bytes", [](Codegen& t) { return t.op(OP_DIV, t.var("b"), t.byte_num(3)); }, PLAIN,
     BX, 1,
     LOAD_B_BL " LDAA #3\n STAA AL\n STX BP\n LDAA AL\n LDAB #0\n XGDX\n LDAA BL\n LDAB #0\n"
     " IDIV\n STX BX\n LDX BP\n",
     AX, 1, 3},
    {"modulo_bytes_leaves_the_remainder_in_the_low_byte",
     [](Codegen& t) { return t.op(OP_MOD, t.var("b"), t.var("b")); }, PLAIN, BX, 1,
     LOAD_B_BL LOAD_B_AL " STX BP\n LDAA AL\n LDAB #0\n XGDX\n LDAA BL\n LDAB #0\n IDIV\n"
     " STAA BL\n LDX BP\n",
     AX, 1, 3},
    {"divide_integers_truncates_toward_zero",
     [](Codegen& t) { return t.op(OP_DIV, t.var("i"), t.var("w")); }, PLAIN, BX, 1,
     " LDD I\n STD BX\n" LOAD_W_AX " LDAA BX\n EORA AX\n PSHA\n" SIGNED_MAGNITUDES
     " STX BP\n LDD BX\n LDX AX\n IDIV\n STX BX\n LDX BP\n" APPLY_SIGN_TO_BX,
     AX, 4, 0x0C},
    {"modulo_integers_takes_the_dividends_sign",
     [](Codegen& t) { return t.op(OP_MOD, t.var("w"), t.var("i")); }, PLAIN, BX, 1,
     LOAD_W_BX " LDD I\n STD AX\n LDAA BX\n PSHA\n" SIGNED_MAGNITUDES
     " STX BP\n LDD BX\n LDX AX\n IDIV\n STD BX\n LDX BP\n" APPLY_SIGN_TO_BX,
     AX, 4, 0x0C},
    {"divide_sint_by_byte_sign_extends_both",
     [](Codegen& t) { return t.op(OP_DIV, t.var("s"), t.var("b")); }, OPT, BX, 1,
     " LDAA S\n STAA BL\n" LOAD_B_AL " LDAA BX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA BX\n"
     " LDAA AX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA AX\n LDAA BX\n EORA AX\n PSHA\n"
     SIGNED_MAGNITUDES " STX BP\n LDD BX\n LDX AX\n IDIV\n STX BX\n LDX BP\n" APPLY_SIGN_TO_BX,
     AX, 4, 0x0B},
};
INSTANTIATE_TEST_SUITE_P(MultiplyDivide, Templates, ::testing::ValuesIn(MULTIPLY_CASES),
                         case_name);

// The magnitudes of BX:AX and DX:CX, their product's sign in BP.
#define REAL_MAGNITUDES                                                                       \
  " LDAA BX\n EORA DX\n STAA BP\n"                                                            \
  " LDAA BX\n BPL LL1\n LDD #0\n SUBD BX+2\n STD BX+2\n LDAB #0\n SBCB BX+1\n STAB BX+1\n"    \
  " LDAA #0\n SBCA BX\n STAA BX\nLL1 EQU *\n"                                                 \
  " LDAA DX\n BPL LL2\n LDD #0\n SUBD DX+2\n STD DX+2\n LDAB #0\n SBCB DX+1\n STAB DX+1\n"    \
  " LDAA #0\n SBCA DX\n STAA DX\nLL2 EQU *\n"
#define REAL_SIGN_OF_BX                                                                       \
  " LDAA BP\n BPL LL5\n LDD #0\n SUBD BX+2\n STD BX+2\n LDAB #0\n SBCB BX+1\n STAB BX+1\n"    \
  " LDAA #0\n SBCA BX\n STAA BX\nLL5 EQU *\n"
// A negative product of BX:AX by DX:CX: -(BX:AX + 1) when the product's low
// word CX is not 0, so that it rounds down.
#define REAL_PRODUCT_SIGN_OF_BX                                                                \
  " LDAA BP\n BPL LL5\n LDD #0\n SUBD DX+2\n LDAA #0\n SBCA BX+3\n STAA BX+3\n LDAA #0\n"   \
  " SBCA BX+2\n STAA BX+2\n LDAA #0\n SBCA BX+1\n STAA BX+1\n LDAA #0\n SBCA BX\n STAA BX\n" \
  "LL5 EQU *\n"

const Case REAL_MULTIPLY_CASES[] = {
    {"multiply_reals", [](Codegen& t) { return t.op(OP_MUL, t.var("r"), t.var("r")); }, OPT, BX,
     1,
     LOAD_R_BX LOAD_R_DX REAL_MAGNITUDES
     " LDY #0\n PSHY\n PSHY\n LDAA #32\n PSHA\n TSY\n"
     "LL3 EQU *\n LDAB DX+3\n LSRB\n BCC LL4\n LDD 3,Y\n ADDD BX+2\n STD 3,Y\n LDAB 2,Y\n"
     " ADCB BX+1\n STAB 2,Y\n LDAA 1,Y\n ADCA BX\n STAA 1,Y\nLL4 EQU *\n ROR 1,Y\n ROR 2,Y\n"
     " ROR 3,Y\n ROR 4,Y\n ROR DX\n ROR DX+1\n ROR DX+2\n ROR DX+3\n DEC 0,Y\n BNE LL3\n"
     " LDD 3,Y\n STD BX\n LDD DX\n STD BX+2\n PULA\n PULY\n PULY\n" REAL_PRODUCT_SIGN_OF_BX,
     DX, 6, 0x0D},
    {"divide_as_reals_converts_integer_right",
     [](Codegen& t) { return t.op(OP_DIVIDE, t.op(OP_CV_WORD_REAL, t.var("w")), t.var("w")); },
     PLAIN, BX, 1,
     LOAD_W_BX " LDD #0\n STD AX\n LDD W\n STD DX\n LDD #0\n STD CX\n" REAL_MAGNITUDES
     " LDY #0\n PSHY\n PSHY\n LDAA #48\n PSHA\n TSY\n"
     "LL3 EQU *\n ASL BX+3\n ROL BX+2\n ROL BX+1\n ROL BX\n ROL 4,Y\n ROL 3,Y\n ROL 2,Y\n"
     " ROL 1,Y\n LDD 3,Y\n SUBD DX+2\n LDD 1,Y\n SBCB DX+1\n SBCA DX\n BCS LL4\n LDD 3,Y\n"
     " SUBD DX+2\n STD 3,Y\n LDD 1,Y\n SBCB DX+1\n SBCA DX\n STD 1,Y\n INC BX+3\nLL4 EQU *\n"
     " DEC 0,Y\n BNE LL3\n PULA\n PULY\n PULY\n" REAL_SIGN_OF_BX,
     DX, 6, 0x0D},
};
INSTANTIATE_TEST_SUITE_P(RealMultiplyDivide, Templates, ::testing::ValuesIn(REAL_MULTIPLY_CASES),
                         case_name);

const Case CONVERSION_CASES[] = {
    {"bool_to_byte", [](Codegen& t) { return t.op(OP_CV_BOOL_BYTE, t.var("flag")); }, PLAIN, BX,
     1, " LDAA FLAG\n STAA BL\n LDAA BL\n ANDA #1\n STAA BL\n", AX, 1, 3},
    {"bool_to_word", [](Codegen& t) { return t.op(OP_CV_BOOL_WORD, t.var("flag")); }, PLAIN, BX,
     1, " LDAA FLAG\n STAA BL\n LDAA BL\n ANDA #1\n STAA BL\n LDAA #0\n STAA BX\n", AX, 1, 4},
    {"bool_to_real", [](Codegen& t) { return t.op(OP_CV_BOOL_REAL, t.var("flag")); }, PLAIN, BX,
     1,
     " LDAA FLAG\n STAA BL\n LDAA BL\n ANDA #1\n STAA BL\n LDAA #0\n STAA BX\n LDD #0\n"
     " STD AX\n",
     DX, 1, 0x0D},
    {"byte_to_word", [](Codegen& t) { return t.op(OP_CV_BYTE_WORD, t.var("b")); }, PLAIN, AX, 1,
     LOAD_B_AL " LDAA #0\n STAA AX\n", DX, 1, 4},
    {"sint_to_word_sign_extends", [](Codegen& t) { return t.op(OP_CV_BYTE_WORD, t.var("s")); },
     PLAIN, BX, 1, " LDAA S\n STAA BL\n LDAA BX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA BX\n", AX,
     1, 0x0C},
    {"byte_to_word_twice_widens_once", [](Codegen& t) {
       return t.op(OP_CV_BYTE_WORD, t.op(OP_CV_BYTE_WORD, t.var("b")));
     },
     PLAIN, BX, 1, LOAD_B_BL " LDAA #0\n STAA BX\n", AX, 1, 4},
    {"byte_to_word_above_a_word_prints_nothing",
     [](Codegen& t) { return t.op(OP_CV_BYTE_WORD, t.var("i")); }, PLAIN, BX, 1,
     " LDD I\n STD BX\n", AX, 1, 0x0C},
    {"bool_to_word_above_a_byte_widens_the_byte",
     [](Codegen& t) { return t.op(OP_CV_BOOL_WORD, t.var("b")); }, PLAIN, BX, 1,
     LOAD_B_BL " LDAA #0\n STAA BX\n", AX, 1, 4},
    {"byte_to_word_above_a_real_keeps_its_integer_part",
     [](Codegen& t) { return t.op(OP_CV_BYTE_WORD, t.var("r")); }, PLAIN, BX, 1, LOAD_R_BX, AX,
     1, 0x0C},
    {"byte_to_real", [](Codegen& t) { return t.op(OP_CV_BYTE_REAL, t.var("b")); }, PLAIN, BX, 1,
     LOAD_B_BL " LDAA #0\n STAA BX\n LDD #0\n STD AX\n", DX, 1, 0x0D},
    {"sint_to_real_sign_extends", [](Codegen& t) { return t.op(OP_CV_BYTE_REAL, t.var("s")); },
     PLAIN, BX, 1,
     " LDAA S\n STAA BL\n LDAA BX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA BX\n LDD #0\n STD AX\n",
     DX, 1, 0x0D},
    {"word_to_real", [](Codegen& t) { return t.op(OP_CV_WORD_REAL, t.var("w")); }, PLAIN, BX, 1,
     LOAD_W_BX " LDD #0\n STD AX\n", DX, 1, 0x0D},
    {"word_to_real_twice_converts_once", [](Codegen& t) {
       return t.op(OP_CV_WORD_REAL, t.op(OP_CV_WORD_REAL, t.num(0)));
     },
     PLAIN, BX, 1, " LDD #0\n STD BX\n LDD #0\n STD AX\n", DX, 1, 0x0D},
    {"chr_of_word_keeps_low_byte", [](Codegen& t) { return t.op(OP_CHR, t.var("w")); }, PLAIN, BX,
     1, LOAD_W_BX, AX, 1, 3},
    {"chr_of_boolean_masks", [](Codegen& t) { return t.op(OP_CHR, t.var("flag")); }, PLAIN, BX, 1,
     " LDAA FLAG\n STAA BL\n LDAA BL\n ANDA #1\n STAA BL\n", AX, 1, 3},
    {"ord_of_byte_clears_high_byte", [](Codegen& t) { return t.op(OP_ORD, t.var("b")); }, PLAIN,
     BX, 1, LOAD_B_BL " LDAA #0\n STAA BX\n", AX, 1, 0x0C},
    {"ord_of_sint_extends_sign", [](Codegen& t) { return t.op(OP_ORD, t.var("s")); }, PLAIN, AX,
     1, " LDAA S\n STAA AL\n LDAA AX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA AX\n", DX, 1, 0x0C},
    {"wrd_of_sint_extends_sign", [](Codegen& t) { return t.op(OP_WRD, t.var("s")); }, PLAIN, BX,
     1, " LDAA S\n STAA BL\n LDAA BX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA BX\n", AX, 1, 4},
    {"chr_of_integer_is_its_low_byte", [](Codegen& t) { return t.op(OP_CHR, t.var("i")); }, PLAIN,
     BX, 1, " LDD I\n STD BX\n", AX, 1, 3},
    {"ord_of_word_is_unchanged", [](Codegen& t) { return t.op(OP_ORD, t.var("w")); }, PLAIN, BX,
     1, LOAD_W_BX, AX, 1, 0x0C},
    {"wrd_of_boolean", [](Codegen& t) { return t.op(OP_WRD, t.var("flag")); }, PLAIN, BX, 1,
     " LDAA FLAG\n STAA BL\n LDAA BL\n ANDA #1\n STAA BL\n LDAA #0\n STAA BX\n", AX, 1, 4},
    {"wrd_of_byte_constant", [](Codegen& t) { return t.op(OP_WRD, t.byte_num(200)); }, PLAIN, BX,
     1, " LDAA #200\n STAA BL\n LDAA #0\n STAA BX\n", AX, 1, 4},
    {"port_byte_input", [](Codegen& t) { return t.op(OP_INP, t.num(4096)); }, PLAIN, BX, 1,
     " LDD #4096\n STD BX\n LDY BX\n LDAA 0,Y\n STAA BL\n", AX, 1, 3},
    {"port_word_input", [](Codegen& t) { return t.op(OP_INPW, t.var("w")); }, PLAIN, AX, 1,
     LOAD_W_AX " LDY AX\n LDD 0,Y\n STD AX\n", DX, 1, 4},
    {"port_address_of_a_byte_is_widened", [](Codegen& t) { return t.op(OP_INP, t.var("b")); },
     PLAIN, BX, 1, LOAD_B_BL " LDAA #0\n STAA BX\n LDY BX\n LDAA 0,Y\n STAA BL\n", AX, 1, 3},
    {"port_address_of_a_sint_is_sign_extended",
     [](Codegen& t) { return t.op(OP_INPW, t.var("s")); }, PLAIN, BX, 1,
     " LDAA S\n STAA BL\n LDAA BX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA BX\n"
     " LDY BX\n LDD 0,Y\n STD BX\n",
     AX, 1, 4},
};
INSTANTIATE_TEST_SUITE_P(Conversions, Templates, ::testing::ValuesIn(CONVERSION_CASES),
                         case_name);

// ---- messages and limits ----

TEST_F(Codegen, RealOperandOfOrdPrintsTheNonOrdinalMessageAndGoesOn) {
  std::string text = generate(op(OP_ORD, var("r")), REG_BX, 1, false);
  EXPECT_EQ(text, LOAD_R_BX);
  EXPECT_EQ(info.str(), "error: can't convert non ordinal to ordinal\n");
  EXPECT_EQ(register_top, REG_AX);
  EXPECT_EQ(returned, TY_INTEGER);
}

TEST_F(Codegen, AnEighthRegisterIsTooComplex) {
  ExprNode* chain = num(8);
  for (int depth = 7; depth >= 1; --depth) chain = op(OP_ADD, num(depth), chain);
  EXPECT_EQ(generate_error(chain, REG_BX, false), "line 0: error: expression too complex\n");
  // Seven registers still work: the same chain one level shorter.
  ExprNode* seven = num(7);
  for (int depth = 6; depth >= 1; --depth) seven = op(OP_ADD, num(depth), seven);
  EXPECT_NO_THROW(generate(seven, REG_BX, 1, false));
}

TEST_F(Codegen, RealMultiplyNeedsNoRegisterBeyondItsOperands) {
  // Left in CX and R2AH, right in R2CH and R2EH: the last cells.
  generate(op(OP_MUL, var("r"), var("r")), REG_CX, 1, false);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(register_top, 0x2C);
  EXPECT_EQ(generate_error(op(OP_DIVIDE, var("r"), var("r")), 0x2A, false),
            "line 0: error: expression too complex\n");
}

TEST_F(Codegen, DivAndModOfARealQuotientStopWithTheTypeMessage) {
  ExprNode* quotient = op(OP_DIVIDE, op(OP_CV_WORD_REAL, var("w")), var("w"));
  EXPECT_EQ(generate_error(op(OP_DIV, var("w"), quotient), REG_BX, false),
            "line 0: DIV did not expect type REAL\n");
}

TEST_F(Codegen, ModOfARealStopsWithTheTypeMessage) {
  EXPECT_EQ(generate_error(op(OP_MOD, var("r"), var("i")), REG_BX, false),
            "line 0: MOD did not expect type REAL\n");
}

TEST_F(Codegen, OptMemoryOperandOfAnEnclosingRoutineIsUnreachable) {
  EXPECT_EQ(generate_error(op(OP_ADD, var("w"), var("iv")), REG_BX, true),
            "line 0: error: variable of an enclosing routine is not reachable\n");
}

}  // namespace
}  // namespace tav
