// The buffers behind emit(): emit() fills output_chunk, and a full chunk is
// handed to a writer thread that writes it to out_file while the compiler goes
// on in the next free chunk, so that the kernel's copying of the output
// overlaps the compilation. A small output (one chunk) never starts the
// thread: flush_output() writes it directly.
#pragma once

#include <cstddef>

namespace tav {

constexpr std::size_t OUTPUT_CHUNK_BYTES = 1 << 18;

extern char* output_chunk;       // the chunk being filled
extern std::size_t output_used;  // its filled bytes

// output_chunk is full (or has too little room left): queues it for writing
// and continues in a free chunk (after waiting for one).
void hand_over_output();

}  // namespace tav
