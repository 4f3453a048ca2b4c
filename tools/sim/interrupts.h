// The interrupt machinery of the 68HC11 as the register block drives it: the I mask, the fixed
// priority of the on-chip sources, register stacking, SWI, WAI and the vector table at
// $FFC0-$FFFF, read from the loaded image like any other memory.
//
// Before each instruction the machine asks service_interrupts() whether an enabled source is
// pending with I clear; if so the registers are stacked (PCL, PCH, IYL, IYH, IXL, IXH, A, B, CCR
// from the top down), I is set and PC is loaded from the source's vector. After WAI the
// registers are already stacked: the machine lets time run to the next event that can raise an
// enabled flag, and stops ("halt") when none can, or when I is set.
#pragma once

#include <cstdint>

namespace hc11sim {

struct Machine;

constexpr uint16_t kSwiVector = 0xFFF6;
constexpr uint16_t kRtiVector = 0xFFF0;
constexpr uint16_t kSciVector = 0xFFD6;
// E cycles to stack the registers and fetch the vector, as SWI takes.
constexpr uint64_t kInterruptEntryCycles = 14;

enum class InterruptStep { None, Serviced, Waited, Stuck };

// Services a pending interrupt or lets a WAI wait; None when the next instruction should run.
InterruptStep service_interrupts(Machine& machine);

// The vector of the highest-priority pending enabled source, or 0 when none is pending.
uint16_t pending_vector(const Machine& machine);

// SWI and WAI once PC has moved past them.
void software_interrupt(Machine& machine);
void wait_for_interrupt(Machine& machine);

}  // namespace hc11sim
