// Small questions about the records of an instruction list, shared by the
// rewrites of a routine's ends and their peephole rules.
#pragma once

#include <cstddef>
#include <string>

#include "backend/insn.h"

namespace tav {
struct LabelIndex;
}

namespace tav {

bool is_unconditional_jump(const Insn& insn);  // BRA or JMP
bool is_removed(const Insn& insn);             // a record a rewrite emptied
void remove_record(Insn& insn);                // empties it (dropped when the pass ends)
// A label, a comment line or a removed record: nothing that runs.
bool is_inert(const Insn& insn);
bool is_record(const Insn& insn, const char* mnemonic, InsnMode mode);
bool is_memory(const Insn& insn, const char* mnemonic, const char* operand);
Insn record(const char* mnemonic, InsnMode mode, int offset = 0);
Insn label_record(int label);
bool names_label(const InsnList& list, int label);  // a branch to it
std::size_t find_label(const InsnList& list, int label);  // or the list's size
// Remembers where the list's labels stand, so that find_label looks them up
// (checked, and searched for as before where the list has changed since).
void index_labels(const InsnList& list);
// The index that index_labels built last.
const LabelIndex& indexed_labels();
// The same among the `reach` records either side of `at` (or the list's size).
std::size_t find_label_near(const InsnList& list, std::size_t at, int label, std::size_t reach);
// Whether D's value after record `at` is never read: A and B are both loaded
// again on the straight path first (at most `jumps` BRA or JMP followed; a
// conditional branch or a record that may read them: no).
bool d_unread_after(const InsnList& list, std::size_t at, int jumps);
// Whether the registers `regs` (REG_*_BIT) hold nothing that is read after
// record `at`: on every path, conditional branches followed both ways (at
// most `branches` of them), they are written before anything reads them.
bool registers_dead_after(const InsnList& list, std::size_t at, unsigned regs, int branches);
// The record before `at` that is not a comment line, or `at` itself.
std::size_t previous_record(const InsnList& list, std::size_t at);
// Whether a frame address is taken anywhere (an array local passed or indexed).
bool frame_address_taken(const InsnList& list);
// Whether the record's place is plain memory: a frame variable or a named
// global or cell (a numeric address may be a port).
bool is_plain_place(const Insn& insn);
// Whether the text is a decimal number of one to five digits (an immediate
// the compiler wrote as a number, not a name).
bool is_decimal(const std::string& text);

}  // namespace tav
