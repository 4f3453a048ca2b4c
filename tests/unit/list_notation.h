// The instruction-list notation of the backend's unit tests: one instruction
// per line; "LL3:" defines a label, "n,X" / "n,Y" go through the index
// registers, "n,F" is a frame slot (X in a routine) and "#n,F" its offset,
// "RAW text" is raw text.
#pragma once

#include <sstream>
#include <string>

#include "backend/insn.h"
#include "codegen/registers.h"

namespace tav {
namespace list_notation {

inline bool ends_with(const std::string& text, const char* tail) {
  const std::string end(tail);
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

inline Insn parse_line(const std::string& line) {
  Insn insn;
  if (line.back() == ':') {
    insn.mode = MODE_LABEL;
    insn.label = std::stoi(line.substr(2));
    return insn;
  }
  std::istringstream words(line);
  std::string mnemonic, operand;
  words >> mnemonic >> operand;
  insn.mnemonic = mnemonic.c_str();
  if (mnemonic == "RAW") {
    insn.mode = MODE_RAW;
    insn.operand = " " + operand + "\n";
  } else if (operand.empty()) {
    insn.mode = MODE_INHERENT;
  } else if (operand[0] == '#' && ends_with(operand, ",F")) {
    insn.mode = MODE_FRAME_IMMEDIATE;
    insn.offset = std::stoi(operand.substr(1));
  } else if (operand[0] == '#') {
    insn.mode = MODE_IMMEDIATE;
    insn.operand = operand.substr(1);
  } else if (operand.rfind("LL", 0) == 0) {
    insn.mode = MODE_BRANCH;
    insn.offset = std::stoi(operand.substr(2));
  } else if (ends_with(operand, ",F")) {
    insn.mode = MODE_FRAME;
    insn.offset = std::stoi(operand);
  } else if (ends_with(operand, ",X")) {
    insn.mode = MODE_INDEXED_X;
    insn.offset = std::stoi(operand);
  } else if (ends_with(operand, ",Y")) {
    insn.mode = MODE_INDEXED_Y;
    insn.offset = std::stoi(operand);
  } else {
    insn.mode = MODE_MEMORY;
    insn.operand = operand;
  }
  return insn;
}

inline InsnList parse_list(const std::string& text) {
  InsnList list;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) list.push_back(parse_line(line));
  }
  return list;
}

inline std::string list_text(const InsnList& list) {
  std::string text;
  for (const Insn& insn : list) {
    if (insn.mode == MODE_LABEL) {
      text += "LL" + std::to_string(insn.label) + ":\n";
    } else if (insn.mode == MODE_RAW && insn.operand.empty()) {
      continue;  // a record a rewrite removed
    } else if (insn.mode == MODE_RAW) {
      text += "RAW" + insn.operand.substr(0, insn.operand.size() - 1) + "\n";
    } else if (insn.mode == MODE_FRAME) {
      text += insn.mnemonic.text() + " " + std::to_string(insn.offset) + ",F\n";
    } else if (insn.mode == MODE_FRAME_IMMEDIATE) {
      text += insn.mnemonic.text() + " #" + std::to_string(insn.offset) + ",F\n";
    } else {
      text += insn_text(insn, 0).substr(1);
    }
  }
  return text;
}

}  // namespace list_notation
}  // namespace tav
