// Tree evaluation for variables, elements and calls: hand-built trees over
// a fixed set of symbols, generated with register_top at a chosen register,
// compared with the exact text the templates give, the register_top that
// follows and the returned type. Expected texts are written from the
// templates by hand (register names: BX, AX, DX, CX from 0x22 up).
#include <gtest/gtest.h>

#include <cctype>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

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

class Generate : public GeneratorTest {
 public:
  void SetUp() override {
    GeneratorTest::SetUp();
    declare_globals();
    declare_routines();
    declare_frame_of_f();
    routine_being_compiled = symbols["f"];
  }

  void declare_globals() {
    declare("b", TY_BYTE);
    declare("flag", TY_BOOLEAN);
    declare("s", TY_SINT);
    declare("w", TY_WORD);
    declare("i", TY_INTEGER);
    declare("r", TY_SIGNED_REAL);
    declare("a", TY_ARRAY | TY_WORD);
    declare("ba", TY_ARRAY | TY_BYTE);
    declare("ra", TY_ARRAY | TY_SIGNED_REAL);
    declare("k", TY_ROUTINE | TY_INTEGER);  // function without parameters
  }

  // A routine with parameters of the given types (one integer unless told),
  // its scope closed again.
  void declare_routine(const char* name, TypeCode result,
                       std::initializer_list<TypeCode> parameters = {TY_INTEGER}) {
    SymbolIndex routine = declare(name, TY_ROUTINE);
    open_scope();
    const char* names[] = {"x", "y", "z"};
    int count = 0;
    for (TypeCode type : parameters) {
      SymbolIndex parameter = insert(TK_IDENT, names[count++]);
      set_symbol_type(parameter, TY_LOCAL | type);
      append_parameter(routine, parameter);
    }
    freeze_parameters(routine);
    close_scope();
    if (result != 0) set_symbol_type(routine, TY_ROUTINE | result);
  }

  void declare_routines() {
    declare_routine("g", TY_INTEGER);
    declare_routine("h", TY_BYTE);
    declare_routine("rf", TY_SIGNED_REAL);
    declare_routine("p", 0);
    declare_routine("m", 0, {TY_BYTE, TY_WORD, TY_SIGNED_REAL});
  }

  // Function f (integer result at -19) with its parameters and locals, and
  // procedure q nested in it with a local of its own; both scopes stay open.
  void declare_frame_of_f() {
    SymbolIndex f = declare("f", TY_ROUTINE);
    open_scope();
    const FrameVariable frame[] = {
        {"n", TY_LOCAL | TY_INTEGER, 6, true},      {"c", TY_LOCAL | TY_BYTE, 8, true},
        {"rp", TY_LOCAL | TY_SIGNED_REAL, 10, true}, {"pa", TY_LOCAL | TY_ARRAY | TY_WORD, 12, true},
        {"edge", TY_LOCAL | TY_BYTE, 255, true},     {"wedge", TY_LOCAL | TY_WORD, 255, true},
        {"far", TY_LOCAL | TY_INTEGER, 300, true},   {"t", TY_LOCAL | TY_INTEGER, -2, false},
        {"redge", TY_LOCAL | TY_SIGNED_REAL, 253, true},
        {"u", TY_LOCAL | TY_BYTE, -3, false},        {"rl", TY_LOCAL | TY_SIGNED_REAL, -7, false},
        {"la", TY_LOCAL | TY_ARRAY | TY_BYTE, -17, false},
    };
    for (const FrameVariable& variable : frame) {
      set_frame_offset(declare(variable.name, variable.type), variable.offset, variable.parameter);
    }
    set_symbol_type(f, TY_ROUTINE | TY_INTEGER);
    set_frame_offset(f, -19, false);
    declare("q", TY_ROUTINE);
    open_scope();
    set_frame_offset(declare("v", TY_LOCAL | TY_INTEGER), -2, false);
  }

  ExprNode* element(const char* name, ExprNode* index) {
    return node(OP_VAR, symbols.at(name), node(OP_INDEX, 0, index));
  }
  // The argument chain as the parser builds it: one cell without a right for
  // one argument; n cells and an OP_EMPTY end cell for more; an OP_EMPTY cell
  // for "()".
  ExprNode* arguments(const std::vector<ExprNode*>& values) {
    if (values.empty()) return node(OP_EMPTY);
    ExprNode* end = values.size() > 1 ? node(OP_EMPTY) : nullptr;
    for (size_t n = values.size(); n-- > 0;) end = node(OP_ARG, 0, values[n], end);
    return end;
  }
  ExprNode* call(const char* name, const std::vector<ExprNode*>& values) {
    return node(OP_VAR, symbols.at(name), node(OP_CALL, 0, arguments(values)));
  }

  // Generates `root` with register_top at `top`; returns the output text.
  std::string generate(ExprNode* root, int top, bool optimise_flag = false) {
    roots.push_back(root);
    optimise = optimise_flag ? 1 : 0;
    register_top = top;
    returned = generate_expression(root);
    return output.str();
  }

  // Generates `root` expecting a fatal error; returns the error stream text.
  std::string generate_error(ExprNode* root, int top = REG_BX) {
    roots.push_back(root);
    register_top = top;
    EXPECT_THROW(generate_expression(root), CompileError);
    return errors.str();
  }

};

struct Case {
  const char* what;
  ExprNode* (*build)(Generate&);
  int top_before;
  bool optimise;
  const char* expected;
  int top_after;
  TypeCode returns;
};

// Test names from the case number and its description (letters and digits).
template <typename Info>
std::string case_label(const Info& info) {
  std::string label = "case" + std::to_string(info.index) + "_";
  for (const char* c = info.param.what; *c; ++c) {
    label += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return label;
}

class GenerateCases : public Generate, public ::testing::WithParamInterface<Case> {};

TEST_P(GenerateCases, PrintsTemplatesAndMovesRegisterTop) {
  const Case& c = GetParam();
  EXPECT_EQ(generate(c.build(*this), c.top_before, c.optimise), c.expected) << c.what;
  EXPECT_EQ(register_top, c.top_after) << c.what;
  EXPECT_EQ(returned, c.returns) << c.what;
  EXPECT_EQ(errors.str(), "") << c.what;
}

const Case plain_variables[] = {
    {"byte global", [](Generate& g) { return g.var("b"); }, REG_BX, false,
     " LDAA B\n STAA BL\n", REG_AX, TY_BYTE},
    {"boolean global into DX", [](Generate& g) { return g.var("flag"); }, REG_DX, false,
     " LDAA FLAG\n STAA DL\n", REG_CX, TY_BOOLEAN},
    {"word global", [](Generate& g) { return g.var("w"); }, REG_BX, false,
     " LDD W\n STD BX\n", REG_AX, TY_WORD},
    {"integer global into CX", [](Generate& g) { return g.var("i"); }, REG_CX, false,
     " LDD I\n STD CX\n", REG_CX + 2, TY_INTEGER},
    {"real global fills two registers", [](Generate& g) { return g.var("r"); }, REG_BX, false,
     " LDD R\n STD BX\n LDD R+2\n STD AX\n", REG_DX, TY_SIGNED_REAL},
    {"global array name is its address", [](Generate& g) { return g.var("a"); }, REG_BX, false,
     " LDD #A\n STD BX\n", REG_AX, TY_ARRAY | TY_WORD},
    {"word parameter", [](Generate& g) { return g.var("n"); }, REG_BX, false,
     " LDD NZF,X\n STD BX\n", REG_AX, TY_LOCAL | TY_INTEGER},
    {"byte parameter reads its slot's low byte", [](Generate& g) { return g.var("c"); }, REG_AX,
     false, " LDAA CZF+1,X\n STAA AL\n", REG_DX, TY_LOCAL | TY_BYTE},
    {"word parameter at offset 255 still fits", [](Generate& g) { return g.var("wedge"); },
     REG_BX, false, " LDD WEDGEZF,X\n STD BX\n", REG_AX, TY_LOCAL | TY_WORD},
    {"byte parameter at offset 255: low byte at 256", [](Generate& g) { return g.var("edge"); },
     REG_BX, false, " STX BP\n LDD BP\n ADDD #EDGEZF+1\n XGDY\n LDAA 0,Y\n STAA BL\n", REG_AX,
     TY_LOCAL | TY_BYTE},
    {"word parameter beyond the indexed reach", [](Generate& g) { return g.var("far"); }, REG_BX,
     false, " STX BP\n LDD BP\n ADDD #FARZF\n XGDY\n LDD 0,Y\n STD BX\n", REG_AX,
     TY_LOCAL | TY_INTEGER},
    {"word local below X", [](Generate& g) { return g.var("t"); }, REG_BX, false,
     " STX BP\n LDD BP\n ADDD #TZF\n XGDY\n LDD 0,Y\n STD BX\n", REG_AX, TY_LOCAL | TY_INTEGER},
    {"byte local below X", [](Generate& g) { return g.var("u"); }, REG_AX, false,
     " STX BP\n LDD BP\n ADDD #UZF\n XGDY\n LDAA 0,Y\n STAA AL\n", REG_DX, TY_LOCAL | TY_BYTE},
    {"real local", [](Generate& g) { return g.var("rl"); }, REG_BX, false,
     " STX BP\n LDD BP\n ADDD #RLZF\n XGDY\n LDD 0,Y\n STD BX\n LDD 2,Y\n STD AX\n", REG_DX,
     TY_LOCAL | TY_SIGNED_REAL},
    {"real parameter: its four-byte slot", [](Generate& g) { return g.var("rp"); }, REG_BX,
     false, " LDD RPZF,X\n STD BX\n LDD RPZF+2,X\n STD AX\n", REG_DX,
     TY_LOCAL | TY_SIGNED_REAL},
    {"real parameter whose last byte is beyond the indexed reach",
     [](Generate& g) { return g.var("redge"); }, REG_BX, false,
     " STX BP\n LDD BP\n ADDD #REDGEZF\n XGDY\n LDD 0,Y\n STD BX\n LDD 2,Y\n STD AX\n", REG_DX,
     TY_LOCAL | TY_SIGNED_REAL},
    {"function's own name reads its result slot", [](Generate& g) { return g.var("f"); },
     REG_AX, false, " STX BP\n LDD BP\n ADDD #F\n XGDY\n LDD 0,Y\n STD AX\n", REG_DX,
     TY_ROUTINE | TY_INTEGER},
    {"local array name is X plus its offset", [](Generate& g) { return g.var("la"); }, REG_BX,
     false, " LDD #LAZF\n STX BX\n ADDD BX\n STD BX\n", REG_AX, TY_LOCAL | TY_ARRAY | TY_BYTE},
    {"array parameter name is its slot's value", [](Generate& g) { return g.var("pa"); }, REG_AX,
     false, " LDD PAZF,X\n STD AX\n", REG_DX, TY_LOCAL | TY_ARRAY | TY_WORD},
};
INSTANTIATE_TEST_SUITE_P(PlainVariables, GenerateCases, ::testing::ValuesIn(plain_variables), case_label<::testing::TestParamInfo<GenerateCases::ParamType>>);

const Case elements[] = {
    {"word element, constant index, no -O",
     [](Generate& g) { return g.element("a", g.num(3)); }, REG_BX, false,
     " LDD #A\n STD BX\n LDD #3\n STD AX\n ASL AX+1\n ROL AX\n LDD BX\n ADDD AX\n STD BX\n"
     " LDY BX\n LDD 0,Y\n STD BX\n",
     REG_AX, TY_WORD},
    {"word element, constant index, -O: offset 6",
     [](Generate& g) { return g.element("a", g.num(3)); }, REG_BX, true,
     " LDY #A+6\n LDD 0,Y\n STD BX\n", REG_AX, TY_WORD},
    {"word element, -O: negative constant index",
     [](Generate& g) { return g.element("a", g.num(-1)); }, REG_BX, true,
     " LDY #A+-2\n LDD 0,Y\n STD BX\n", REG_AX, TY_WORD},
    {"word element, -O: offset 40000 wraps to a 16-bit offset",
     [](Generate& g) { return g.element("a", g.num(20000)); }, REG_BX, true,
     " LDY #A+-25536\n LDD 0,Y\n STD BX\n", REG_AX, TY_WORD},
    {"byte element, byte constant index, -O",
     [](Generate& g) { return g.element("ba", g.byte_num(3)); }, REG_AX, true,
     " LDY #BA+3\n LDAA 0,Y\n STAA AL\n", REG_DX, TY_BYTE},
    {"real element, constant index, -O: offset 12, two registers",
     [](Generate& g) { return g.element("ra", g.num(3)); }, REG_BX, true,
     " LDY #RA+12\n LDD 0,Y\n STD BX\n LDD 2,Y\n STD AX\n", REG_DX, TY_SIGNED_REAL},
    {"byte element, word index",
     [](Generate& g) { return g.element("ba", g.var("w")); }, REG_BX, false,
     " LDD #BA\n STD BX\n LDD W\n STD AX\n LDD BX\n ADDD AX\n STD BX\n LDY BX\n LDAA 0,Y\n"
     " STAA BL\n",
     REG_AX, TY_BYTE},
    {"word element, variable index under -O is the general form",
     [](Generate& g) { return g.element("a", g.var("i")); }, REG_AX, true,
     " LDD #A\n STD AX\n LDD I\n STD DX\n ASL DX+1\n ROL DX\n LDD AX\n ADDD DX\n STD AX\n"
     " LDY AX\n LDD 0,Y\n STD AX\n",
     REG_DX, TY_WORD},
    {"real element, index scaled by 4",
     [](Generate& g) { return g.element("ra", g.var("w")); }, REG_BX, false,
     " LDD #RA\n STD BX\n LDD W\n STD AX\n ASL AX+1\n ROL AX\n ASL AX+1\n ROL AX\n"
     " LDD BX\n ADDD AX\n STD BX\n LDY BX\n LDD 0,Y\n STD BX\n LDD 2,Y\n STD AX\n",
     REG_DX, TY_SIGNED_REAL},
    {"byte index gets a zero high byte",
     [](Generate& g) { return g.element("a", g.var("b")); }, REG_BX, false,
     " LDD #A\n STD BX\n LDAA B\n STAA AL\n LDAA #0\n STAA AX\n ASL AX+1\n ROL AX\n"
     " LDD BX\n ADDD AX\n STD BX\n LDY BX\n LDD 0,Y\n STD BX\n",
     REG_AX, TY_WORD},
    {"byte element as an index is a byte value, not an address",
     [](Generate& g) { return g.element("a", g.element("ba", g.var("w"))); }, REG_BX, false,
     " LDD #A\n STD BX\n LDD #BA\n STD AX\n LDD W\n STD DX\n LDD AX\n ADDD DX\n STD AX\n"
     " LDY AX\n LDAA 0,Y\n STAA AL\n LDAA #0\n STAA AX\n ASL AX+1\n ROL AX\n"
     " LDD BX\n ADDD AX\n STD BX\n LDY BX\n LDD 0,Y\n STD BX\n",
     REG_AX, TY_WORD},
    {"real index: its integer part (high word) indexes",
     [](Generate& g) { return g.element("ba", g.var("r")); }, REG_BX, false,
     " LDD #BA\n STD BX\n LDD R\n STD AX\n LDD R+2\n STD DX\n LDD BX\n ADDD AX\n STD BX\n"
     " LDY BX\n LDAA 0,Y\n STAA BL\n",
     REG_AX, TY_BYTE},
    {"local array element, -O constant index uses the frame form",
     [](Generate& g) { return g.element("la", g.num(2)); }, REG_BX, true,
     " LDD #LAZF\n STX BX\n ADDD BX\n STD BX\n LDD #2\n STD AX\n LDD BX\n ADDD AX\n STD BX\n"
     " LDY BX\n LDAA 0,Y\n STAA BL\n",
     REG_AX, TY_LOCAL | TY_BYTE},
    {"array parameter element: base is the slot's value",
     [](Generate& g) { return g.element("pa", g.var("n")); }, REG_BX, false,
     " LDD PAZF,X\n STD BX\n LDD NZF,X\n STD AX\n ASL AX+1\n ROL AX\n LDD BX\n ADDD AX\n"
     " STD BX\n LDY BX\n LDD 0,Y\n STD BX\n",
     REG_AX, TY_LOCAL | TY_WORD},
};
INSTANTIATE_TEST_SUITE_P(Elements, GenerateCases, ::testing::ValuesIn(elements), case_label<::testing::TestParamInfo<GenerateCases::ParamType>>);

// The clean-up after a call that pushed `bytes` (written out per case).
#define CLEAN_UP(bytes) " STX BP\n TSX\n LDAB #$" bytes "\n ABX\n TXS\n LDX BP\n"

const Case calls[] = {
    {"one argument into AX: value already in place",
     [](Generate& g) { return g.call("g", {g.num(5)}); }, REG_AX, false,
     " LDD #5\n STD AX\n LDY AX\n PSHY\n JSR ZG\n" CLEAN_UP("002"), REG_DX,
     TY_ROUTINE | TY_INTEGER},
    {"two arguments: $004, the first register stays allocated",
     [](Generate& g) { return g.call("g", {g.num(1), g.num(2)}); }, REG_AX, false,
     " LDD #1\n STD AX\n LDY AX\n PSHY\n LDD #2\n STD DX\n LDY DX\n PSHY\n JSR ZG\n"
     CLEAN_UP("004"),
     REG_DX, TY_ROUTINE | TY_INTEGER},
    {"three arguments: $006",
     [](Generate& g) { return g.call("g", {g.num(1), g.var("w"), g.num(3)}); }, REG_AX, false,
     " LDD #1\n STD AX\n LDY AX\n PSHY\n LDD W\n STD DX\n LDY DX\n PSHY\n"
     " LDD #3\n STD DX\n LDY DX\n PSHY\n JSR ZG\n" CLEAN_UP("006"),
     REG_DX, TY_ROUTINE | TY_INTEGER},
    {"condition in BX: word value copied from AX",
     [](Generate& g) { return g.call("g", {g.num(1)}); }, REG_BX, false,
     " LDD #1\n STD BX\n LDY BX\n PSHY\n JSR ZG\n" CLEAN_UP("002") " LDD AX\n STD BX\n", REG_AX,
     TY_ROUTINE | TY_INTEGER},
    {"byte function into BX: AL copied",
     [](Generate& g) { return g.call("h", {g.num(1)}); }, REG_BX, false,
     " LDD #1\n STD BX\n LDY BX\n PSHY\n JSR ZH\n" CLEAN_UP("002") " LDAA AL\n STAA BL\n",
     REG_AX, TY_ROUTINE | TY_BYTE},
    {"call in DX: AX saved and restored around it",
     [](Generate& g) { return g.call("g", {g.num(1)}); }, REG_DX, false,
     " LDY AX\n PSHY\n LDD #1\n STD DX\n LDY DX\n PSHY\n JSR ZG\n" CLEAN_UP("002")
     " LDD AX\n STD DX\n PULY\n STY AX\n",
     REG_CX, TY_ROUTINE | TY_INTEGER},
    {"call in CX: AX and DX saved, restored in reverse order",
     [](Generate& g) { return g.call("h", {g.num(1)}); }, REG_CX, false,
     " LDY AX\n PSHY\n LDY DX\n PSHY\n LDD #1\n STD CX\n LDY CX\n PSHY\n JSR ZH\n"
     CLEAN_UP("002") " LDAA AL\n STAA CL\n PULY\n STY DX\n PULY\n STY AX\n",
     REG_CX + 2, TY_ROUTINE | TY_BYTE},
    {"real function into AX: AX and DX hold it",
     [](Generate& g) { return g.call("rf", {g.num(1)}); }, REG_AX, false,
     " LDD #1\n STD AX\n LDY AX\n PSHY\n JSR ZRF\n" CLEAN_UP("002"), REG_CX,
     TY_ROUTINE | TY_SIGNED_REAL},
    {"real function into BX: high word first",
     [](Generate& g) { return g.call("rf", {g.num(1)}); }, REG_BX, false,
     " LDD #1\n STD BX\n LDY BX\n PSHY\n JSR ZRF\n" CLEAN_UP("002")
     " LDD AX\n STD BX\n LDD DX\n STD AX\n",
     REG_DX, TY_ROUTINE | TY_SIGNED_REAL},
    {"real function into DX: low word first",
     [](Generate& g) { return g.call("rf", {g.num(1)}); }, REG_DX, false,
     " LDY AX\n PSHY\n LDD #1\n STD DX\n LDY DX\n PSHY\n JSR ZRF\n" CLEAN_UP("002")
     " LDD DX\n STD CX\n LDD AX\n STD DX\n PULY\n STY AX\n",
     REG_CX + 2, TY_ROUTINE | TY_SIGNED_REAL},
    {"real argument pushes its high word",
     [](Generate& g) { return g.call("g", {g.var("r"), g.var("r")}); }, REG_AX, false,
     " LDD R\n STD AX\n LDD R+2\n STD DX\n LDY AX\n PSHY\n"
     " LDD R\n STD DX\n LDD R+2\n STD CX\n LDY DX\n PSHY\n JSR ZG\n" CLEAN_UP("004"),
     REG_DX, TY_ROUTINE | TY_INTEGER},
    {"byte argument for an integer parameter: high byte cleared",
     [](Generate& g) { return g.call("g", {g.var("b")}); }, REG_AX, false,
     " LDAA B\n STAA AL\n LDAA #0\n STAA AX\n LDY AX\n PSHY\n JSR ZG\n" CLEAN_UP("002"),
     REG_DX, TY_ROUTINE | TY_INTEGER},
    {"sint argument for an integer parameter: sign extended",
     [](Generate& g) { return g.call("g", {g.var("s")}); }, REG_AX, false,
     " LDAA S\n STAA AL\n LDAA AX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA AX\n LDY AX\n PSHY\n"
     " JSR ZG\n" CLEAN_UP("002"),
     REG_DX, TY_ROUTINE | TY_INTEGER},
    {"array argument passes its address",
     [](Generate& g) { return g.call("g", {g.var("ra")}); }, REG_AX, false,
     " LDD #RA\n STD AX\n LDY AX\n PSHY\n JSR ZG\n" CLEAN_UP("002"), REG_DX,
     TY_ROUTINE | TY_INTEGER},
    {"call as an argument of a call",
     [](Generate& g) { return g.call("g", {g.num(1), g.call("g", {g.num(2)})}); }, REG_AX, false,
     " LDD #1\n STD AX\n LDY AX\n PSHY\n"
     " LDY AX\n PSHY\n LDD #2\n STD DX\n LDY DX\n PSHY\n JSR ZG\n" CLEAN_UP("002")
     " LDD AX\n STD DX\n PULY\n STY AX\n"
     " LDY DX\n PSHY\n JSR ZG\n" CLEAN_UP("004"),
     REG_DX, TY_ROUTINE | TY_INTEGER},
    {"function without parameters, plain name: called",
     [](Generate& g) { return g.var("k"); }, REG_AX, false, " JSR ZK\n", REG_DX,
     TY_ROUTINE | TY_INTEGER},
    {"function called with \"()\" into BX",
     [](Generate& g) { return g.call("k", {}); }, REG_BX, false, " JSR ZK\n LDD AX\n STD BX\n",
     REG_AX, TY_ROUTINE | TY_INTEGER},
    {"call as an index: the base in AX is saved",
     [](Generate& g) { return g.element("ba", g.call("g", {g.num(1)})); }, REG_AX, false,
     " LDD #BA\n STD AX\n LDY AX\n PSHY\n LDD #1\n STD DX\n LDY DX\n PSHY\n JSR ZG\n"
     CLEAN_UP("002") " LDD AX\n STD DX\n PULY\n STY AX\n"
     " LDD AX\n ADDD DX\n STD AX\n LDY AX\n LDAA 0,Y\n STAA AL\n",
     REG_DX, TY_BYTE},
};
INSTANTIATE_TEST_SUITE_P(Calls, GenerateCases, ::testing::ValuesIn(calls), case_label<::testing::TestParamInfo<GenerateCases::ParamType>>);

TEST_F(Generate, ProcedureCallStatementPushesInSourceOrder) {
  ExprNode* cells = arguments({num(1), num(2)});
  roots.push_back(cells);
  register_top = REG_BX;
  EXPECT_EQ(generate_call(symbols["p"], cells), TY_ROUTINE);
  EXPECT_EQ(output.str(), " LDD #1\n STD BX\n LDY BX\n PSHY\n LDD #2\n STD AX\n LDY AX\n PSHY\n"
                          " JSR ZP\n" CLEAN_UP("004"));
  EXPECT_EQ(register_top, REG_AX);
}

TEST_F(Generate, EachArgumentIsFittedToItsOwnParameter) {
  // m(byte, word, real): a word for the byte slot is pushed whole (the callee
  // reads its low byte), a byte for the word slot is widened, and a sint for
  // the four-byte real slot becomes a real: sign-extended, a zero low word
  // pushed first, then the high word, eight bytes in all.
  ExprNode* cells = arguments({var("w"), var("b"), var("s")});
  roots.push_back(cells);
  register_top = REG_BX;
  generate_call(symbols["m"], cells);
  EXPECT_EQ(output.str(), " LDD W\n STD BX\n LDY BX\n PSHY\n"
                          " LDAA B\n STAA AL\n LDAA #0\n STAA AX\n LDY AX\n PSHY\n"
                          " LDAA S\n STAA AL\n LDAA AX+1\n ASLA\n LDAA #0\n SBCA #0\n STAA AX\n"
                          " LDD #0\n STD DX\n LDY DX\n PSHY\n"
                          " LDY AX\n PSHY\n JSR ZM\n" CLEAN_UP("008"));
  EXPECT_EQ(register_top, REG_AX);
}

TEST_F(Generate, ArgumentsBeyondTheParametersArePushedAsTheyAre) {
  ExprNode* cells = arguments({num(1), var("b")});
  roots.push_back(cells);
  register_top = REG_BX;
  generate_call(symbols["g"], cells);
  EXPECT_EQ(output.str(), " LDD #1\n STD BX\n LDY BX\n PSHY\n LDAA B\n STAA AL\n LDY AX\n PSHY\n"
                          " JSR ZG\n" CLEAN_UP("004"));
}

TEST_F(Generate, ProcedureCallWithEmptyListWritesNothing) {
  ExprNode* cell = arguments({});
  roots.push_back(cell);
  EXPECT_EQ(generate_call(symbols["p"], cell), TY_ROUTINE);
  EXPECT_EQ(output.str(), "");
  EXPECT_EQ(register_top, REG_BX);
}

TEST_F(Generate, ByteCountOfTheLargestCall) {
  std::vector<ExprNode*> values;
  for (int n = 0; n < 127; ++n) values.push_back(num(n));
  generate(call("g", values), REG_AX);
  const std::string text = output.str();
  EXPECT_NE(text.find(" JSR ZG\n STX BP\n TSX\n LDAB #$0FE\n"), std::string::npos);
  EXPECT_EQ(register_top, REG_DX);
}

TEST_F(Generate, TooManyArguments) {
  std::vector<ExprNode*> values;
  for (int n = 0; n < 128; ++n) values.push_back(num(n));
  EXPECT_EQ(generate_error(call("g", values), REG_AX), "line 0: error: too many arguments\n");
  EXPECT_EQ(output.str(), "");
}

struct ErrorCase {
  const char* what;
  ExprNode* (*build)(Generate&);
  const char* routine;  // the routine being compiled
  const char* expected;
};

class GenerateErrors : public Generate, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(GenerateErrors, StopsWithMessage) {
  const ErrorCase& c = GetParam();
  routine_being_compiled = symbols[c.routine];
  EXPECT_EQ(generate_error(c.build(*this)), c.expected) << c.what;
}

const ErrorCase errors[] = {
    {"unknown node kind", [](Generate& g) { return g.node(OP_INDEX, 0, g.num(1)); }, "f",
     "error: expected ID but found [\nline 0: syntax error\n"},
    {"argument cell as an expression", [](Generate& g) { return g.node(OP_ARG, 0, g.num(1)); },
     "f", "error: expected ID but found ,\nline 0: syntax error\n"},
    {"undefined symbol", [](Generate& g) { return g.node(OP_VAR, 999, g.node(OP_EMPTY)); }, "f",
     "line 0: error: undefined symbol\n"},
    {"index after a routine", [](Generate& g) { return g.element("g", g.num(1)); }, "f",
     "line 0: error: function/procedure unexpected\n"},
    {"index after a scalar", [](Generate& g) { return g.element("w", g.num(1)); }, "f",
     "line 0: error: expected array name\n"},
    {"call of a variable", [](Generate& g) { return g.call("w", {g.num(1)}); }, "f",
     "line 0: error: expected function/procedure\n"},
    {"call of a procedure", [](Generate& g) { return g.call("p", {g.num(1)}); }, "f",
     "line 0: error: expected function\n"},
    {"procedure name as a value", [](Generate& g) { return g.var("p"); }, "f",
     "line 0: error: undefined type\n"},
    {"function with parameters named alone", [](Generate& g) { return g.var("g"); }, "f",
     "line 0: error: missing arguments\n"},
    {"function with parameters called with ()", [](Generate& g) { return g.call("g", {}); }, "f",
     "line 0: error: missing arguments\n"},
    {"local of the enclosing routine", [](Generate& g) { return g.var("t"); }, "q",
     "line 0: error: variable of an enclosing routine is not reachable\n"},
    {"array of the enclosing routine",
     [](Generate& g) { return g.element("la", g.num(1)); }, "q",
     "line 0: error: variable of an enclosing routine is not reachable\n"},
    {"local of a nested routine", [](Generate& g) { return g.var("v"); }, "f",
     "line 0: error: variable of an enclosing routine is not reachable\n"},
};
INSTANTIATE_TEST_SUITE_P(Errors, GenerateErrors, ::testing::ValuesIn(errors), case_label<::testing::TestParamInfo<GenerateErrors::ParamType>>);

TEST_F(Generate, NestedRoutineReadsItsOwnLocalAndCallsTheEnclosingFunction) {
  routine_being_compiled = symbols["q"];
  EXPECT_EQ(generate(node(OP_ADD, 0, var("v"), var("f")), REG_AX),
            " STX BP\n LDD BP\n ADDD #VZQZF\n XGDY\n LDD 0,Y\n STD AX\n"
            " LDY AX\n PSHY\n JSR ZF\n LDD AX\n STD DX\n PULY\n STY AX\n"
            " LDD AX\n ADDD DX\n STD AX\n");
  EXPECT_EQ(register_top, REG_DX);
}

TEST_F(Generate, FrameAccessCheckForStores) {
  routine_being_compiled = symbols["q"];
  check_frame_access(symbols["w"]);
  check_frame_access(symbols["v"]);
  check_frame_access(symbols["q"]);
  EXPECT_THROW(check_frame_access(symbols["n"]), CompileError);
  EXPECT_THROW(check_frame_access(symbols["f"]), CompileError);
  EXPECT_EQ(errors.str(),
            "line 0: error: variable of an enclosing routine is not reachable\n"
            "line 0: error: variable of an enclosing routine is not reachable\n");
}

TEST_F(Generate, RealInTheLastRegisterIsTooComplex) {
  EXPECT_EQ(generate_error(var("r"), REG_LAST), "line 0: error: expression too complex\n");
}

}  // namespace
}  // namespace tav
