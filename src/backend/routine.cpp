// Routine frames under -O2. X points at the lowest byte of the frame, so that
// every local, the result slot and every parameter lies 0..255 above it and is
// reached as "n,X". The saved BX, which no -O2 code changes, is pushed only
// when the body holds an _asm line or code of the default generator, and a
// routine without parameters, locals and result has no frame at all. The
// records hold offsets from the frame pointer of the default code; they are
// resolved when the routine ends and its layout is known. Before that, the
// routine's ends are rewritten (tails.h): results straight into AX, the
// result slot dropped when nothing reads it, self tail calls as jumps.
//
// All of that happens in the list's job (list_jobs.h), on a worker thread
// while the parser goes on: when the routine ends, its list and copies of
// what the job needs of the parser's state are handed over, and the job's
// text takes the routine's place in the output.
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/clear_words.h"
#include "backend/constants.h"
#include "backend/contents.h"
#include "backend/insn.h"
#include "backend/list_jobs.h"
#include "backend/operands.h"
#include "backend/peephole.h"
#include "backend/routine_summaries.h"
#include "backend/tails.h"
#include "codegen/access.h"
#include "codegen/generate.h"
#include "codegen/registers.h"
#include "driver/diagnostics.h"
#include "driver/output.h"
#include "scanner/scanner.h"

namespace tav {

namespace {

constexpr int SAVED_BYTES = 6;          // BX, X and the return address
constexpr int LONGEST_PUSHED_FRAME = 8; // frames reserved by PSHX, two bytes each
constexpr int LONGEST_PULLED_FRAME = 8;  // frames dropped by PULX, two bytes each

struct RoutineState {
  bool in_routine = false;
  SymbolIndex routine = 0;
  bool is_function = false;
  TypeCode result = 0;
  int frame_bytes = 0;  // locals and result slot, even
  int locals_bytes = 0; // the locals alone
  bool has_parameters = false;
  bool save_bx = false;
};

// The routine being parsed (the parser's thread).
RoutineState state;

// What the rewrites of the routine's ends were told; `rewritten` when they ran.
struct Ends {
  bool rewritten = false;
  RoutineEnds routine;
};

Ends ends;

// A list handed over to be improved and written (list_jobs.h): what it
// needs of the parser's state, copied when it is handed over, and what its
// callers need of it once it is done.
struct ListJob {
  InsnList list;
  RoutineState state;
  Ends ends;
  bool rewritable = false;        // its ends are to be rewritten (Ends)
  std::size_t hand_over_at = 0;  // where the copy of a function's result begins
  std::string entry;  // a routine's entry label (empty: the main program)
  bool addresses_in_x = false;
  int label_base = 0;  // the number taken for the list's own labels
  int line = 0;        // the line its messages name
  std::shared_ptr<const ConstantNotes> constants;
  // The routines handed over before it that its calls name, and (once
  // they are summarized) their summaries.
  std::vector<std::pair<std::string, std::shared_ptr<ListJob>>> callees;
  CalleeSummaries summaries;
  std::shared_ptr<PendingText> text;

  std::mutex lock;
  std::condition_variable changed;
  bool summarized = false;  // `summary` is set (nullptr: touches everything)
  std::shared_ptr<const RoutineSummary> summary;
  bool done = false;
  bool keeps_d = false;  // its returns leave a word result in D as well as in AX
  bool failed = false;
  std::string messages;         // held while it ran (HeldMessages)
  std::exception_ptr failure;
};

// The jobs of this compilation in the order handed over, and the routines
// among them by entry name (the parser's thread only).
std::vector<std::shared_ptr<ListJob>> jobs;
std::unordered_map<std::string, std::shared_ptr<ListJob>> routine_jobs;

bool has_frame(const RoutineState& routine) {
  return routine.has_parameters || routine.frame_bytes != 0 || routine.save_bx;
}

// A default offset as an offset from the -O2 frame pointer.
int resolve(const RoutineState& routine, int offset) {
  if (offset < 0) return offset + routine.frame_bytes;
  return offset + routine.frame_bytes - (routine.save_bx ? 0 : 2);
}

std::string prologue(const RoutineState& routine) {
  if (!routine.in_routine || !has_frame(routine)) return "";
  std::string text = " PSHX\n";
  if (routine.save_bx) text += " LDY BX\n PSHY\n";
  if (routine.frame_bytes > LONGEST_PUSHED_FRAME) {
    return text + " TSX\n XGDX\n SUBD #" + std::to_string(routine.frame_bytes) +
           "\n XGDX\n TXS\n";
  }
  for (int i = 0; i < routine.frame_bytes; i += 2) text += " PSHX\n";
  return text + " TSX\n";
}

// The bytes prologue() writes.
int prologue_bytes(const RoutineState& routine) {
  if (!routine.in_routine || !has_frame(routine)) return 0;
  int bytes = 1 + (routine.save_bx ? 5 : 0);
  if (routine.frame_bytes > LONGEST_PUSHED_FRAME) return bytes + 7;
  return bytes + routine.frame_bytes / 2 + 1;
}

// The frame is dropped by PULX into X, which the last PULX restores.
std::string epilogue(const RoutineState& routine) {
  if (!has_frame(routine)) return " RTS\n";
  std::string text;
  if (routine.frame_bytes > LONGEST_PULLED_FRAME) {
    text = " XGDX\n ADDD #" + std::to_string(routine.frame_bytes) + "\n XGDX\n TXS\n";
  } else {
    for (int i = 0; i < routine.frame_bytes; i += 2) text += " PULX\n";
  }
  if (routine.save_bx) text += " PULY\n STY BX\n";
  return text + " PULX\n RTS\n";
}

// The result slot into AX (AL; AX and DX for a real).
void hand_over_result() {
  int slot = symbol_entry(state.routine).frame_offset;
  int size = size_class(state.result);
  if (size == 1 || size == 3) {
    add_frame("LDAB", slot);
    add_memory("STAB", "AL");
    return;
  }
  add_frame("LDD", slot);
  add_memory("STD", "AX");
  if (size == 5) {
    add_frame("LDD", slot + 2);
    add_memory("STD", "DX");
  }
}

int quick_exit_bytes(const InsnList& quick_exit) {
  int bytes = 0;
  for (const Insn& insn : quick_exit) bytes += insn_size_bound(insn);
  return bytes;
}

// The frame as the improved body needs it (no code of unknown effect
// stands in it): the result slot and unread locals left out, a quick exit
// before the frame, D keeping the result across self calls, BSR.
void shape_frame(ListJob& job, InsnList& quick_exit) {
  RoutineState& routine = job.state;
  const RoutineEnds& routine_ends = job.ends.routine;
  if (drop_result_slot(job.list, routine_ends)) routine.frame_bytes = (routine.locals_bytes + 1) & ~1;
  routine.frame_bytes = drop_unread_locals(job.list, routine.frame_bytes);
  if (has_frame(routine)) {
    const int prologue_label = take_list_labels(1);
    quick_exit = take_quick_exit(job.list, routine_ends, prologue_label);
    if (quick_exit.empty()) give_back_list_label(prologue_label);
  }
  if (routine.frame_bytes <= LONGEST_PULLED_FRAME &&
      returns_result_in_d(job.list, quick_exit, routine_ends)) {
    job.keeps_d = true;
  }
  shorten_self_calls(job.list, routine_ends.entry,
                     quick_exit_bytes(quick_exit) + prologue_bytes(routine));
}

// Waits until `job` is summarized, or done.
void wait_for_summary(ListJob& job) {
  std::unique_lock<std::mutex> hold(job.lock);
  job.changed.wait(hold, [&job] { return job.summarized; });
}
void wait_for_end(ListJob& job) {
  std::unique_lock<std::mutex> hold(job.lock);
  job.changed.wait(hold, [&job] { return job.done; });
}

void publish_summary(ListJob& job, std::shared_ptr<const RoutineSummary> summary) {
  {
    std::lock_guard<std::mutex> hold(job.lock);
    if (job.summarized) return;
    job.summary = std::move(summary);
    job.summarized = true;
  }
  job.changed.notify_all();
}

// The callees' summaries, each waited for.
void gather_summaries(ListJob& job) {
  for (auto& [entry, callee] : job.callees) {
    wait_for_summary(*callee);
    if (callee->summary != nullptr) job.summaries.by_entry.emplace(entry, callee->summary);
  }
}

// The callees whose returns leave the result in D too (their callers need
// no LDD AX); waits for each callee to be done.
std::unordered_set<std::string> callees_keeping_d(ListJob& job) {
  std::unordered_set<std::string> keeping;
  for (auto& [entry, callee] : job.callees) {
    wait_for_end(*callee);
    if (callee->keeps_d) keeping.insert(entry);
  }
  return keeping;
}

// After the list is improved: the frame shaped, the labels of the rewrites
// that nothing names removed.
void finish_routine_list(ListJob& job, InsnList& quick_exit) {
  if (job.state.in_routine && job.ends.rewritten && !job.state.save_bx) shape_frame(job, quick_exit);
  std::unordered_set<std::string> keeping_d = callees_keeping_d(job);
  if (job.keeps_d) keeping_d.insert(job.ends.routine.entry);  // its own calls
  drop_result_loads(job.list, keeping_d);
  if (!job.state.in_routine || !job.ends.rewritten) return;
  const RoutineEnds& routine = job.ends.routine;
  drop_unnamed_labels(job.list, {routine.body, routine.hand_over, routine.done});
}

// The routine's code: the quick exit, the prologue, the body, the epilogue.
std::string list_text(ListJob& job, const InsnList& quick_exit) {
  std::string text;
  for (const Insn& insn : quick_exit) append_insn_line(insn, text);
  text += prologue(job.state);
  for (Insn& insn : job.list) {
    if (insn.mode == MODE_FRAME || insn.mode == MODE_FRAME_IMMEDIATE) {
      insn.offset = resolve(job.state, insn.offset);
    }
    append_insn_line(insn, text);
  }
  if (job.state.in_routine) text += epilogue(job.state);
  return text;
}

// The job's work, on whichever thread runs it: its outcome is published
// (done, keeps_d) and its text finished, however it ends.
void run_job(ListJob& job) {
  std::string text;
  {
    const HeldMessages held(job.messages, job.line);
    forget_interned_names();
    use_x_for_addresses(job.addresses_in_x);
    begin_list_labels(job.label_base);
    use_callee_summaries(&job.summaries);
    try {
      if (job.rewritable) {
        job.ends.rewritten = rewrite_routine_ends(job.list, job.ends.routine, job.hand_over_at);
      }
      prepare_list(job.list, job.addresses_in_x, *job.constants);
      gather_summaries(job);
      if (!job.entry.empty()) publish_summary(job, summarize_routine(job.entry, job.list, job.summaries));
      InsnList quick_exit;
      improve_list(job.list);
      finish_routine_list(job, quick_exit);
      clear_words_in_two(job.list);
      text = list_text(job, quick_exit);
    } catch (...) {
      job.failed = true;
      job.failure = std::current_exception();
    }
    use_callee_summaries(nullptr);
    end_list_labels();
  }
  InsnList().swap(job.list);
  publish_summary(job, nullptr);  // if it failed before its summary
  {
    std::lock_guard<std::mutex> hold(job.lock);
    job.done = true;
  }
  job.changed.notify_all();
  job.text->finish(std::move(text), job.failed);
}

// The routines handed over so far that the list's calls name.
void find_callees(ListJob& job) {
  for (const Insn& insn : job.list) {
    if (insn.mnemonic != "JSR" && insn.mnemonic != "BSR") continue;
    const auto found = routine_jobs.find(insn.operand);
    if (found == routine_jobs.end()) continue;
    bool known = false;
    for (const auto& callee : job.callees) known = known || callee.first == insn.operand;
    if (!known) job.callees.emplace_back(insn.operand, found->second);
  }
}

// Lists shorter than this are improved on the parser's thread, unless
// workers already run: starting them would cost more than they save.
constexpr std::size_t WORTH_A_THREAD = 2000;

// Hands the closed list over: what it needs is taken now, the parser goes
// on, and its text takes its place in the output when it is done.
void write_list(bool rewritable, std::size_t hand_over_at) {
  list_close();
  auto job = std::make_shared<ListJob>();
  job->addresses_in_x = addresses_in_x();
  job->list.swap(insn_list);
  insn_list.clear();
  job->state = state;
  job->ends = ends;
  job->rewritable = rewritable;
  job->hand_over_at = hand_over_at;
  job->label_base = label_counter++;
  job->line = static_cast<int>(line_number);
  job->constants = constant_notes();
  find_callees(*job);
  if (state.in_routine) {
    job->entry = std::string("Z") + label_name(state.routine);
    routine_jobs[job->entry] = job;
  }
  prepare_effects();
  if (emit_capture != nullptr) internal_error("a routine's code inside captured text");
  job->text = emit_pending();
  jobs.push_back(job);
  const bool worth_a_thread = job->list.size() >= WORTH_A_THREAD;
  run_list_job([job] { run_job(*job); }, worth_a_thread);
}

// The bytes the parameters' slots take: four for a real, two for any other.
int parameter_bytes(SymbolIndex routine) {
  const TypeCode* parameter = symbol_entry(routine).param_types;
  int bytes = 0;
  for (; parameter != nullptr && *parameter != 0; ++parameter) {
    bytes += (size_class(*parameter) == TY_REAL && !(*parameter & TY_ARRAY)) ? 4 : 2;
  }
  return bytes;
}

// What the rewrites of the routine's ends need.
RoutineEnds routine_ends() {
  RoutineEnds ends;
  ends.entry = std::string("Z") + label_name(state.routine);
  const int size = size_class(state.result);
  if (state.is_function && size != TY_REAL) {
    ends.result_slot = symbol_entry(state.routine).frame_offset;
    ends.result_size = size;
  }
  const TypeCode* parameter = symbol_entry(state.routine).param_types;
  for (; parameter != nullptr && *parameter != 0; ++parameter) {
    ++ends.parameter_count;
    if (size_class(*parameter) == TY_REAL && !(*parameter & TY_ARRAY)) ends.real_parameters = true;
  }
  return ends;
}

// The routine's end: the result's copy into AX between the labels the
// rewrites aim at, unless code of unknown effect (an _asm line, the default
// generator's) holds to the frame as it stands.
// (The rewrites run when the list is improved.)
void end_routine_list() {
  ends = Ends{};
  const bool rewritable = !state.is_function || size_class(state.result) != TY_REAL;
  if (!rewritable) {
    if (state.is_function) hand_over_result();
    list_close();
    return write_list(false, 0);
  }
  ends.routine = routine_ends();
  ends.routine.opaque = state.save_bx;
  if (state.is_function) hand_over_result();
  list_close();
  const std::size_t hand_over_records = state.is_function ? 2 : 0;  // a load and a store
  write_list(true, insn_list.size() - hand_over_records);
}

}  // namespace

bool backend_begin_routine(SymbolIndex routine, bool is_function, TypeCode result,
                           unsigned frame_bytes) {
  int frame = static_cast<int>((frame_bytes + 1) & ~1u);
  int parameters = parameter_bytes(routine);
  if (frame + SAVED_BYTES + parameters > MAX_INDEXED_OFFSET) return false;
  state = RoutineState{};
  state.in_routine = true;
  state.routine = routine;
  state.is_function = is_function;
  state.result = result;
  state.frame_bytes = frame;
  state.locals_bytes = static_cast<int>(frame_bytes) -
                       (is_function ? size_class_bytes(size_class(result)) : 0);
  state.has_parameters = parameters != 0;
  list_open();
  use_x_for_addresses(false);
  reset_spill_cells();
  return true;
}

void backend_end_routine() {
  end_routine_list();
  state = RoutineState{};
}

void backend_begin_main() {
  state = RoutineState{};
  list_open();
  use_x_for_addresses(true);
  reset_spill_cells();
}

void backend_end_main() {
  write_list(false, 0);
  state = RoutineState{};
}

bool backend_active() { return list_is_open(); }

void backend_note_asm() { state.save_bx = true; }

void backend_fallback_begin() {
  state.save_bx = true;
  if (!state.in_routine || state.frame_bytes == 0) return;
  add_inherent("PSHX");
  add_inherent("XGDX");
  add_frame_immediate("ADDD", 0);
  add_inherent("XGDX");
}

void backend_fallback_end() {
  list_mark();
  if (state.in_routine && state.frame_bytes != 0) add_inherent("PULX");
}

void backend_wait() { finish_list_jobs(); }

void backend_finish() {
  finish_list_jobs();
  for (const auto& job : jobs) {
    if (!job->failed) continue;
    std::fputs(job->messages.c_str(), error_stream);
    const std::exception_ptr failure = job->failure;
    jobs.clear();
    routine_jobs.clear();
    std::rethrow_exception(failure);
  }
}

void reset_backend() {
  if (list_is_open()) list_close();
  insn_list.clear();
  state = RoutineState{};
  ends = Ends{};
  finish_list_jobs();
  jobs.clear();
  routine_jobs.clear();
  emit_capture = nullptr;
}

}  // namespace tav
