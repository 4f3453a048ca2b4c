// The workers start at the first job worth a thread and stop at the end of
// the compilation (finish_list_jobs), so a small compilation never starts
// one. Once they run, every later job goes to them too: a small routine run
// on the parser's thread might wait there for a large one it calls.
#include "backend/list_jobs.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tav {

namespace {

constexpr int MOST_WORKERS = 16;
// The machine's choice: beyond about eight workers the parser's thread, which
// the others wait for, only runs slower for sharing the memory with them.
constexpr int MOST_MACHINE_WORKERS = 8;
constexpr int THREADS_LEFT_FOR_OTHERS = 2;  // the parser's and the output writer's

int wanted_workers = -1;

std::mutex queue_lock;
std::condition_variable queue_changed;
std::deque<std::function<void()>> queued;  // handed over, not yet started; oldest first
bool stopping = false;
std::vector<std::thread> workers;

// A count set by set_list_job_workers or TAV11_THREADS; -1 when neither is.
int chosen_workers() {
  if (wanted_workers >= 0) return wanted_workers;
  const char* text = std::getenv("TAV11_THREADS");
  if (text == nullptr || *text == '\0') return -1;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  if (*end != '\0' || count < 0) return -1;
  return count > MOST_WORKERS ? MOST_WORKERS : static_cast<int>(count);
}

int machine_workers() {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  const int count = processors - THREADS_LEFT_FOR_OTHERS;
  if (count < 1) return 0;
  return count > MOST_MACHINE_WORKERS ? MOST_MACHINE_WORKERS : count;
}

void work() {
  std::unique_lock<std::mutex> hold(queue_lock);
  for (;;) {
    queue_changed.wait(hold, [] { return !queued.empty() || stopping; });
    if (queued.empty()) return;
    std::function<void()> job = std::move(queued.front());
    queued.pop_front();
    hold.unlock();
    job();
    hold.lock();
  }
}

// Starts `count` workers; false when not even one can be started.
bool start_workers(int count) {
  stopping = false;
  for (int i = 0; i < count; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  return !workers.empty();
}

}  // namespace

void run_list_job(std::function<void()> job, bool worth_a_thread) {
  if (workers.empty()) {
    const int chosen = chosen_workers();
    const int count = chosen >= 0 ? chosen : machine_workers();
    if (count == 0 || (chosen < 0 && !worth_a_thread) || !start_workers(count)) return job();
  }
  {
    std::lock_guard<std::mutex> hold(queue_lock);
    queued.push_back(std::move(job));
  }
  queue_changed.notify_one();
}

void finish_list_jobs() {
  if (workers.empty()) return;
  {
    std::lock_guard<std::mutex> hold(queue_lock);
    stopping = true;
  }
  queue_changed.notify_all();
  for (std::thread& worker : workers) worker.join();
  workers.clear();
  stopping = false;
}

void set_list_job_workers(int count) { wanted_workers = count; }

}  // namespace tav
