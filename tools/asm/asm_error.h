// An assembly error travels as an exception from the place it is found to the statement
// loop of the pass, which records it with the file and line of the statement and goes on
// with the next statement.
#pragma once

#include <string>

namespace hc11 {

struct AsmError {
  std::string message;
};

}  // namespace hc11
