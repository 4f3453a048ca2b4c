// Worker threads for the improvement of routines' lists. The parser hands a
// routine's list over when the routine ends and goes on with the next one;
// the list is improved and turned into text on a worker while it does. Jobs
// start in the order they are handed over, and a job waits only for jobs
// handed over before it, so the workers never wait for each other in a
// circle. What a job computes depends only on what it was handed, so the
// output is the same whichever thread runs it, and whether any does.
#pragma once

#include <functional>

namespace tav {

// Runs `job` on a worker thread, or at once on this thread when the job is
// too small to be worth one, no workers are wanted, or none can be started.
void run_list_job(std::function<void()> job, bool worth_a_thread);

// Waits until every job handed over has ended; the workers then stop.
void finish_list_jobs();

// How many worker threads a compilation may use: a number, or -1 (the
// default) for the machine's processors less two (the parser's thread and
// the output writer's), at most eight, or the number in the environment
// variable TAV11_THREADS (at most 16) if it is set. With a number set here or there, every job
// runs on a worker, however small.
void set_list_job_workers(int count);

}  // namespace tav
