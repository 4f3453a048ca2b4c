// The mnemonics the loop passes compare records with, packed when the
// compiler is built: comparing a record's mnemonic with one of these is one
// comparison of two numbers, also where a literal would be packed when the
// comparison runs (a choice between two texts, a list of them).
#pragma once

#include "backend/insn.h"

namespace tav {
namespace mn {

constexpr Mnemonic ABA{"ABA"}, ABX{"ABX"}, ABY{"ABY"}, ADDA{"ADDA"}, ADDB{"ADDB"}, ADDD{"ADDD"};
constexpr Mnemonic ANDA{"ANDA"}, ANDB{"ANDB"}, ASL{"ASL"}, ASLA{"ASLA"}, ASLB{"ASLB"};
constexpr Mnemonic ASLD{"ASLD"}, ASR{"ASR"}, ASRA{"ASRA"}, ASRB{"ASRB"}, BCC{"BCC"}, BCS{"BCS"};
constexpr Mnemonic BEQ{"BEQ"}, BGE{"BGE"}, BHI{"BHI"}, BHS{"BHS"}, BITA{"BITA"}, BITB{"BITB"};
constexpr Mnemonic BLE{"BLE"}, BLO{"BLO"}, BLS{"BLS"}, BLT{"BLT"}, BMI{"BMI"}, BNE{"BNE"};
constexpr Mnemonic BPL{"BPL"}, BRA{"BRA"}, BSR{"BSR"}, BVC{"BVC"}, BVS{"BVS"}, CBA{"CBA"};
constexpr Mnemonic CLR{"CLR"}, CLRA{"CLRA"}, CLRB{"CLRB"}, CMPA{"CMPA"}, CMPB{"CMPB"}, COM{"COM"};
constexpr Mnemonic COMA{"COMA"}, COMB{"COMB"}, CPD{"CPD"}, CPX{"CPX"}, CPY{"CPY"}, DEC{"DEC"};
constexpr Mnemonic DECA{"DECA"}, DECB{"DECB"}, DES{"DES"}, DEX{"DEX"}, DEY{"DEY"}, EORA{"EORA"};
constexpr Mnemonic EORB{"EORB"}, FDIV{"FDIV"}, IDIV{"IDIV"}, INC{"INC"}, INCA{"INCA"};
constexpr Mnemonic INCB{"INCB"}, INS{"INS"}, INX{"INX"}, INY{"INY"}, JMP{"JMP"}, JSR{"JSR"};
constexpr Mnemonic LDAA{"LDAA"}, LDAB{"LDAB"}, LDD{"LDD"}, LDX{"LDX"}, LDY{"LDY"}, LSR{"LSR"};
constexpr Mnemonic LSRA{"LSRA"}, LSRB{"LSRB"}, LSRD{"LSRD"}, MUL{"MUL"}, NEG{"NEG"}, NEGA{"NEGA"};
constexpr Mnemonic NEGB{"NEGB"}, NOP{"NOP"}, ORAA{"ORAA"}, ORAB{"ORAB"}, PSHA{"PSHA"};
constexpr Mnemonic PSHB{"PSHB"}, PSHX{"PSHX"}, PSHY{"PSHY"}, PULA{"PULA"}, PULB{"PULB"};
constexpr Mnemonic PULX{"PULX"}, PULY{"PULY"}, ROL{"ROL"}, ROR{"ROR"}, RTI{"RTI"}, RTS{"RTS"};
constexpr Mnemonic SBA{"SBA"}, STAA{"STAA"}, STAB{"STAB"}, STD{"STD"}, STX{"STX"}, STY{"STY"};
constexpr Mnemonic SUBA{"SUBA"}, SUBB{"SUBB"}, SUBD{"SUBD"}, SWI{"SWI"}, TAB{"TAB"}, TBA{"TBA"};
constexpr Mnemonic TST{"TST"}, TSTA{"TSTA"}, TSTB{"TSTB"}, TSX{"TSX"}, TSY{"TSY"}, TXS{"TXS"};
constexpr Mnemonic TYS{"TYS"}, WAI{"WAI"}, XGDX{"XGDX"}, XGDY{"XGDY"};

}  // namespace mn
}  // namespace tav
