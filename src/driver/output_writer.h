// The pipeline behind emit(): emit() appends a compact record of each
// template (which template, and its operands) to record_chunk; full chunks
// are handed to a writer thread that turns them into text (write_records)
// and writes it to out_file while the compiler goes on in the next free
// chunk. Formatting the text and the kernel's copying of it so overlap the
// compilation. A small output (one chunk) never starts the thread:
// flush_output() turns it into text directly.
#pragma once

#include <cstddef>

namespace tav {

constexpr std::size_t RECORD_CHUNK_BYTES = 1 << 18;
// Bytes past the end of a chunk that may be read and written: the records
// are copied in 16-byte strides.
constexpr std::size_t RECORD_SLACK = 16;

extern char* record_chunk;       // the chunk being filled
extern std::size_t record_used;  // its filled bytes

// record_chunk has too little room left: queues it for writing and
// continues in a free chunk (after waiting for one).
void hand_over_records();

// Turns `size` bytes of whole records into text and writes it to out_file.
// Called by the writer thread, or by the compiler's thread when no writer
// runs; never by both at once.
void write_records(const char* records, std::size_t size);

// Drops the pending texts of the last compilation (no writer runs).
void forget_pending_texts();

}  // namespace tav
