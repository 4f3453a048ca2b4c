// The record chunks and their writer thread.
//
// Chunks are written in the order they were filled. The thread starts at the
// first hand-over of a compilation and ends in flush_output(), which waits
// until everything handed over and the chunk being filled are written; so
// when flush_output() returns, out_file holds the whole output and only the
// compiler's thread touches the stream again. If the thread cannot be started
// the chunks are written directly.
#include "driver/output_writer.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "driver/output.h"

namespace tav {

namespace {

constexpr int CHUNK_COUNT = 4;

char chunk_data[CHUNK_COUNT][RECORD_CHUNK_BYTES + RECORD_SLACK];
std::size_t chunk_size[CHUNK_COUNT];
int current_chunk = 0;

// Chunk numbers in order; never allocates, so that the end of a compilation
// (which may be the unwinding after "out of memory") cannot fail here.
struct ChunkQueue {
  int items[CHUNK_COUNT];
  int first = 0;
  int count = 0;
  bool empty() const { return count == 0; }
  void clear() { first = count = 0; }
  void push(int chunk) { items[(first + count++) % CHUNK_COUNT] = chunk; }
  int pop() {
    const int chunk = items[first];
    first = (first + 1) % CHUNK_COUNT;
    --count;
    return chunk;
  }
};

std::mutex queue_lock;
std::condition_variable queue_changed;
ChunkQueue full_chunks;            // handed over, not yet written, oldest first
ChunkQueue free_chunks;            // written, ready to be filled again
bool stopping = false;             // no more chunks will be handed over
std::thread writer;

void write_chunk(int chunk) {
  if (chunk_size[chunk] != 0) write_records(chunk_data[chunk], chunk_size[chunk]);
}

void write_chunks() {
  std::unique_lock<std::mutex> hold(queue_lock);
  for (;;) {
    queue_changed.wait(hold, [] { return !full_chunks.empty() || stopping; });
    if (full_chunks.empty()) return;
    const int chunk = full_chunks.pop();
    hold.unlock();
    write_chunk(chunk);
    hold.lock();
    free_chunks.push(chunk);
    queue_changed.notify_all();
  }
}

bool start_writer() {
  free_chunks.clear();
  full_chunks.clear();
  for (int chunk = 0; chunk < CHUNK_COUNT; ++chunk) {
    if (chunk != current_chunk) free_chunks.push(chunk);
  }
  stopping = false;
  try {
    writer = std::thread(write_chunks);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void use_chunk(int chunk) {
  current_chunk = chunk;
  record_chunk = chunk_data[chunk];
  record_used = 0;
}

// Ends the writer after it has written what was handed over, or, when
// `keep` is false, without writing what is still queued.
void stop_writer(bool keep) {
  {
    std::lock_guard<std::mutex> hold(queue_lock);
    if (!keep) full_chunks.clear();
    stopping = true;
  }
  queue_changed.notify_all();
  writer.join();
  use_chunk(0);
}

}  // namespace

char* record_chunk = chunk_data[0];
std::size_t record_used = 0;

void hand_over_records() {
  if (!writer.joinable() && !start_writer()) {
    flush_output();
    return;
  }
  std::unique_lock<std::mutex> hold(queue_lock);
  chunk_size[current_chunk] = record_used;
  full_chunks.push(current_chunk);
  queue_changed.notify_all();
  queue_changed.wait(hold, [] { return !free_chunks.empty(); });
  use_chunk(free_chunks.pop());
}

void flush_output() {
  if (writer.joinable()) {
    {
      std::lock_guard<std::mutex> hold(queue_lock);
      chunk_size[current_chunk] = record_used;
      full_chunks.push(current_chunk);
    }
    stop_writer(true);
    return;
  }
  chunk_size[current_chunk] = record_used;
  if (out_file != nullptr) write_chunk(current_chunk);
  record_used = 0;
}

void discard_output() {
  if (writer.joinable()) stop_writer(false);
  record_used = 0;
  forget_pending_texts();
}

}  // namespace tav
