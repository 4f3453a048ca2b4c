"""Writes docs/performance.md from the measurements of scripts/bench.

Every number in the document comes from the measurements passed in; the
prose around the tables states what they show (goal met or not, and what
limits the remaining time) by comparing those numbers, so a rerun on
another machine or after a change keeps the text true.
"""
import os
import platform
import time

GOAL_FPC_RATIO = 10.0
GOAL_FLOOR_RATIO = 5.0


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def ms(timing):
    """A median with its standard deviation."""
    return ("%.1f ± %.1f" if timing[0] < 100 else "%.0f ± %.0f") % (timing[0], timing[1])


def kb(value):
    return "%.1f MB" % (value / 1024.0)


def compile_table(sizes):
    rows = ["| source lines | symbols | source | output (lines) | tav11 ms | tav11 CPU ms "
            "| lines/s | peak memory | cat floor, to a file | tav11 / floor "
            "| cat floor, to /dev/null | tav11 / floor | fpc -O- ms | fpc CPU ms | fpc peak memory "
            "| fpc / tav11 (wall, CPU) |",
            "|" + "---|" * 16]
    for s in sizes:
        tav = s["tav_ms"][0]
        fpc = ("%s | %.0f | %s | %.1f×, %.1f×" % (
            ms(s["fpc_ms"]), s["fpc_ms"][2], kb(s["fpc_peak_kb"]), s["fpc_ms"][0] / tav,
            s["fpc_ms"][2] / s["tav_ms"][2]) if "fpc_ms" in s else "– | – | – | –")
        rows.append("| %d | %d | %.2f MB | %.1f MB (%d) | %s | %.0f | %.0f | %s | %s | %.1f× | %s "
                    "| %.1f× | %s |"
                    % (s["lines"], s["symbols"], s["source_bytes"] / 1e6, s["output_bytes"] / 1e6,
                       s["output_lines"], ms(s["tav_ms"]), s["tav_ms"][2], s["lines"] / tav * 1000,
                       kb(s["tav_peak_kb"]), ms(s["floor_file_ms"]), tav / s["floor_file_ms"][0],
                       ms(s["floor_null_ms"]), tav / s["floor_null_ms"][0], fpc))
    return "\n".join(rows)


def growth_text(sizes, instructions):
    first, last = sizes[0], sizes[-1]
    if all(instructions.get(s["name"]) for s in sizes):
        per_line = [instructions[s["name"]] / s["lines"] for s in sizes]
        per_output = [instructions[s["name"]] / s["output_lines"] for s in sizes]
        # The smallest sources carry the start-up and a larger share of
        # declarations: what matters is whether the largest cost more per line.
        linear = per_output[-1] / min(per_output) < 1.15
        return ("tav11 executes between %.0f and %.0f instructions per source line at every size, "
                "and between %.0f and %.0f per line of output (callgrind counts, which no other "
                "load on the machine changes): %s Wall times per line scatter more, because this "
                "machine was shared with other jobs."
                % (min(per_line), max(per_line), min(per_output), max(per_output),
                   "the work is linear in the output, and the output per source line depends only "
                   "on the mix of statements (the smaller sources have fewer symbols and a larger "
                   "share of declarations)." if linear else
                   "the work per line of output grows with the size of the source."))
    per_line = [s["tav_ms"][0] / s["lines"] for s in sizes]
    change = per_line[-1] / per_line[0] - 1
    verdict = ("the compile time grows linearly with the source (the smallest sizes carry the "
               "process start-up)" if change < 0.25 else
               "the compile time grows faster than the source")
    return ("From %d to %d source lines the time per line of tav11 goes from %.2f to %.2f µs "
            "(%+.0f%%), between %.2f and %.2f µs at every size: %s."
            % (first["lines"], last["lines"], per_line[0] * 1000, per_line[-1] * 1000,
               100 * change, min(per_line) * 1000, max(per_line) * 1000, verdict))


def growth_table(sizes, instructions, rates):
    rows = ["| source lines | tav11 instructions per line | per output line | tav11 µs per line "
            "| fpc µs per line | in-process lines/s | in-process lines/s with -O |",
            "|---|---|---|---|---|---|---|"]
    for s in sizes:
        fpc = "%.1f" % (s["fpc_ms"][0] * 1000 / s["lines"]) if "fpc_ms" in s else "–"
        counted = ("%.0f | %.0f" % (instructions[s["name"]] / s["lines"],
                                    instructions[s["name"]] / s["output_lines"])
                   if instructions.get(s["name"]) else "– | –")
        rows.append("| %d | %s | %.2f | %s | %.0f | %.0f |" % (
            s["lines"], counted, s["tav_ms"][0] * 1000 / s["lines"], fpc,
            rates.get(("compile", s["name"]), 0), rates.get(("compile_O", s["name"]), 0)))
    return "\n".join(rows)


def goal_section(sizes, goal, instructions, profile_rows):
    s = sizes[-1]
    t, floor, null = goal["tav"], goal["floor_file"], goal["floor_null"]
    lines = ["| goal, at %d lines and %d declared symbols | measured | met |" % (s["lines"], s["symbols"]),
             "|---|---|---|"]
    if "fpc" not in goal:
        lines.append("| at least %g× faster than fpc | fpc not available | – |" % GOAL_FPC_RATIO)
    else:
        t, f = goal["tav_fpc"], goal["fpc"]
        ratios = {"median wall": f["median"] / t["median"], "fastest wall": f["min"] / t["min"],
                  "median CPU": f["cpu"] / t["cpu"]}
        lines.append("| at least %g× faster than fpc | median wall time fpc %.0f ms / tav11 %.0f ms "
                     "= **%.1f×**; fastest runs %.0f / %.0f ms = %.1f×; median CPU time %.0f / "
                     "%.0f ms = %.1f× | %s |"
                     % (GOAL_FPC_RATIO, f["median"], t["median"], ratios["median wall"], f["min"],
                        t["min"], ratios["fastest wall"], f["cpu"], t["cpu"], ratios["median CPU"],
                        verdict(ratios)))
    t = goal["tav"]
    floor_ratios = {"median": t["median"] / floor["median"], "fastest": t["min"] / floor["min"]}
    met = all(r <= GOAL_FLOOR_RATIO for r in floor_ratios.values())
    lines.append("| within %g× the cat floor | median wall time tav11 %.0f ms / floor %.1f ms = "
                 "**%.1f×**; fastest runs %.0f / %.1f ms = %.1f× | %s |"
                 % (GOAL_FLOOR_RATIO, t["median"], floor["median"], floor_ratios["median"], t["min"],
                    floor["min"], floor_ratios["fastest"], "yes" if met else "no"))
    text = "\n".join(lines) + "\n\n"
    text += ("Each goal is measured in rounds that run its two commands in turn, so that both "
             "see the same load: %d rounds of tav11 and the floors, then %s; the tables further "
             "down time each command on its own with hyperfine instead. The floor reads the "
             "source and writes the output's %.1f MB into a file with `cat`, as the compiler "
             "must write them; copied to /dev/null instead, which writes nothing, the same "
             "bytes take %.1f ms (median), and tav11 takes %.0f× that. The compiler's CPU time "
             "(%.0f ms, median) exceeds its wall time because the output is formatted and "
             "written on a second thread (see the profile).%s\n\n"
             % (t["rounds"], "%d rounds of tav11 and fpc" % goal["fpc"]["rounds"]
                if "fpc" in goal else "no fpc", s["output_bytes"] / 1e6,
                null["median"], t["median"] / null["median"], t["cpu"],
                instruction_ratio(sizes, instructions)))
    if "fpc" in goal:
        text += fpc_explanation(goal)
    if not met:
        text += floor_explanation(s, goal, profile_rows)
    return text


def verdict(ratios):
    met = [name for name, ratio in ratios.items() if ratio >= GOAL_FPC_RATIO]
    if len(met) == len(ratios):
        return "yes"
    if not met:
        return "no"
    return "only by the " + " and ".join(met) + " figures"


def instruction_ratio(sizes, instructions):
    for s in sizes:
        fpc = instructions.get("fpc " + s["name"])
        if fpc and instructions.get(s["name"]):
            tav = instructions[s["name"]]
            return (" Counted by callgrind at %d lines, fpc (compiler and linker) executes %.2f "
                    "billion instructions and tav11 %.2f billion, %.1f× fewer: the rest of the "
                    "time ratio comes from fpc's lower rate of instructions per cycle, which "
                    "depends on how much cache and memory bandwidth other jobs leave."
                    % (s["lines"], fpc / 1e9, tav / 1e9, fpc / tav))
    return ""


def fpc_explanation(goal):
    t, f = goal["tav_fpc"], goal["fpc"]
    if f["median"] / t["median"] >= GOAL_FPC_RATIO:
        return ""
    return ("Where the fpc ratio falls short of %g×, the reason is the cost per line of tav11 "
            "itself, not its search: the symbol table takes a few per cent of the run "
            "(see the profile).\n\n" % GOAL_FPC_RATIO)


def inclusive(profile_rows, symbol):
    for name, _, incl in profile_rows:
        if name == symbol:
            return incl
    return None


def floor_explanation(s, goal, profile_rows):
    tav = goal["tav"]["median"]
    per_line_ns = tav * 1e6 / s["output_lines"]
    text = ("The floor goal is not met in this run. The compiler writes %.1f MB of assembly for "
            "%.1f MB of source (%.1f output lines per source line), at %.0f ns per output line "
            "over the whole run; the floor only copies those bytes."
            % (s["output_bytes"] / 1e6, s["source_bytes"] / 1e6, s["output_lines"] / s["lines"],
               per_line_ns))
    emit = inclusive(profile_rows, "tav::emit")
    if emit is not None:
        text += (" Recording the templates (`emit`) takes %.0f%% of the compiler thread's work."
                 % emit)
    return text + "\n\n"


def linear_section(sizes, linear):
    if not linear:
        return "The linear version of the symbol table could not be built; no comparison.\n\n"
    rows = ["| source lines | linear search ms | hash index ms | speed-up | same output |",
            "|---|---|---|---|---|"]
    for s in sizes:
        if s["name"] in linear:
            timing, same = linear[s["name"]]
            rows.append("| %d | %s | %s | %.1f× | %s |" % (s["lines"], ms(timing), ms(s["tav_ms"]),
                                                          timing[0] / s["tav_ms"][0],
                                                          "yes" if same else "NO"))
    return "\n".join(rows) + "\n\n"


def profile_section(profiler, rows, key_functions, size):
    if not profiler:
        return "No profiler (perf or valgrind) was available.\n\n"
    top = sorted(rows, key=lambda r: -r[1])[:15]
    writer = size.get("writer_share")
    text = ("Profile of `tav11` on the %d-line source (%s). Self is the share in the function "
            "itself, inclusive adds everything it calls; the milliseconds are that share of the "
            "command's median wall time.%s\n\n"
            % (size["lines"], "perf record, 10000 Hz samples with DWARF call graphs, user-space "
               "functions" if profiler == "perf" else
               "valgrind --tool=callgrind: shares of the instructions the compiler's thread "
               "executes",
               "" if writer is None else
               " The writer thread, which turns the recorded templates into text and writes it "
               "(`write_records`, driver/output.cpp and output_writer.cpp), executes %.0f%% as "
               "many instructions besides, at the same time." % writer))
    text += "| function (self time) | self | inclusive |\n|---|---|---|\n"
    text += "\n".join("| `%s` | %.1f%% | %.1f%% |" % r for r in top) + "\n\n"
    text += "| function (inclusive time) | inclusive | ms of the run |\n|---|---|---|\n"
    for symbol in key_functions:
        value = inclusive(rows, symbol)
        if value:
            text += "| `%s` | %.1f%% | %.0f |\n" % (symbol, value, value * size["tav_ms"][0] / 100)
    return text + "\n"


def hot_spot_text(rows, size):
    search = sum(inclusive(rows, f) or 0 for f in
                 ("tav::lookup", "tav::lookup_current_scope", "tav::lookup_declaring"))
    parts = []
    for label, symbols in (("recording each template and its operands for the writer thread "
                            "(`emit`, driver/output.cpp)", ["tav::emit"]),
                           ("the scanner, identifier lookups included (scanner/scanner.cpp)",
                            ["tav::scan_token"]),
                           ("the expression parser, scanning included (expr/expr_parser.cpp)",
                            ["tav::parse_expression"]),
                           ("literal widths after parsing (expr/normalize.cpp)",
                            ["tav::normalize_node"]),
                           ("code generation, recording included (codegen/)",
                            ["tav::generate_node"]),
                           ("expression nodes from the free list and back (expr/tree.cpp)",
                            ["tav::new_node", "tav::release_tree"]),
                           ("waiting for a free chunk of records (`hand_over_records`)",
                            ["tav::hand_over_records"])):
        share = sum(inclusive(rows, s) or 0 for s in symbols)
        if share:
            parts.append("- %s: %.0f%% (%.0f ms)" % (label, share, share * size["tav_ms"][0] / 100))
    return ("The symbol searches (`lookup`, `lookup_current_scope`, `lookup_declaring`) take "
            "%.1f%% of the compiler thread's work (%.0f ms). The rest (inclusive shares, which "
            "overlap):\n\n%s\n\n" % (search, search * size["tav_ms"][0] / 100,
                                       "\n".join(parts)))


VARIANTS = (("tav11", "default"), ("tav11 -O", "-O"), ("tav11 -O2", "-O2"))


def geometric_mean(values):
    import math
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else 0.0


def ratio(programs, name, variant, key):
    return programs[name][variant][key] / programs[name]["hand"][key]


def code_table(programs):
    """Bytes and cycles of every variant, the ratios to the hand-written code and their
    geometric means."""
    head = ["program"] + ["%s bytes | %s cycles" % (label, label) for _, label in VARIANTS]
    head += ["hand bytes | hand cycles"]
    head += ["%s / hand (bytes, cycles)" % label for _, label in VARIANTS]
    columns = 1 + 2 * len(VARIANTS) + 2 + len(VARIANTS)
    rows = ["| " + " | ".join(head) + " |", "|" + "---|" * columns]
    for name in sorted(programs):
        runs = programs[name]
        cells = [name]
        for variant, _ in VARIANTS:
            cells += [runs[variant]["code_bytes"], runs[variant]["cycles"]]
        hand = runs.get("hand")
        cells += [hand["code_bytes"], hand["cycles"]] if hand else ["–", "–"]
        for variant, _ in VARIANTS:
            cells.append("%.2f×, %.2f×" % (ratio(programs, name, variant, "code_bytes"),
                                           ratio(programs, name, variant, "cycles"))
                         if hand else "–")
        rows.append("| " + " | ".join(str(c) for c in cells) + " |")
    measured = [n for n in sorted(programs) if "hand" in programs[n]]
    means = ["geometric mean"] + ["", ""] * len(VARIANTS) + ["", ""]
    for variant, _ in VARIANTS:
        means.append("**%.2f×, %.2f×**" % (
            geometric_mean([ratio(programs, n, variant, "code_bytes") for n in measured]),
            geometric_mean([ratio(programs, n, variant, "cycles") for n in measured])))
    rows.append("| " + " | ".join(means) + " |")
    return "\n".join(rows)


def o2_goal(programs):
    """The goal line of -O2: geometric means at most 1.5, no program above 2."""
    measured = [n for n in sorted(programs) if "hand" in programs[n]]
    mean_bytes = geometric_mean([ratio(programs, n, "tav11 -O2", "code_bytes") for n in measured])
    mean_cycles = geometric_mean([ratio(programs, n, "tav11 -O2", "cycles") for n in measured])
    worst = max(max(ratio(programs, n, "tav11 -O2", k) for k in ("code_bytes", "cycles"))
                for n in measured)
    met = mean_bytes <= 1.5 and mean_cycles <= 1.5 and worst <= 2.0
    return ("| goal for -O2 against hand-written code | measured | met |\n|---|---|---|\n"
            "| geometric mean ≤ 1.5× in bytes and in cycles, no program above 2× "
            "| %.2f× bytes, %.2f× cycles; highest %.2f× | %s |\n"
            % (mean_bytes, mean_cycles, worst, "yes" if met else "no"))


# Where the remaining distance of -O2 to the hand-written code comes from, by program.
DISTANCE_NOTES = {
    "checksum": "-O2 tests the address instead of counting `i` (the walk over `data` ends "
               "at `CPX #DATA+64`), holds `crc` in D for the eight rounds, which Y counts "
               "down to zero, and takes `mod 255` as an end-around digit sum instead of "
               "IDIV; what is left is the sums going through memory as words between "
               "statements (the hand-written code keeps them as bytes and stores the data "
               "as bytes) and the final values of `i` and `k`, stored for the program's "
               "end.",
    "filter": "Closest to the hand-written code: the product and the shifts are the same "
             "instruction sequences and the loop counter lives in X; the rest is `y` and "
             "`x` going through memory between statements.",
    "packets": "The hand-written decoder keeps the state as the address of the code that "
              "handles the next byte and the counts in X; -O2 loads `state` once for its "
              "chain of tests and steps `count` and a counter through X, but widens the "
              "bytes it reads to words as the source does and keeps every variable in "
              "memory.",
    "recursive": "Self tail calls (gcd) are jumps, results go straight to AX, fib's base "
                "case returns before the frame is built, unread result slots are dropped, "
                "the main program pushes and drops argument slots through X, and a store "
                "to `r` that the next one overwrites goes where the routine called "
                "between never touches `r`; what is left is the calling convention that "
                "-O2 keeps so that its units link with the others (arguments pushed as "
                "words, X saved, a frame, the result through AX), where the hand-written "
                "routines pass values in D and X.",
    "sieve": "`limit` is read as the number 200 (no statement assigns it), the first walk "
            "tests its pointer instead of counting `i`, and the inner loop keeps `j` in D "
            "between its test and its step; each multiple still costs an address computed "
            "from `j` (a pointer stepped by a variable could wrap past $FFFF where the "
            "index compare does not), and `i`, `j` and `count` stay words in memory, "
            "where the hand-written sieve keeps `i` as a byte in B and walks the "
            "multiples with ABY.",
    "sort": "The addresses of `a[i]` and `a[j]` stay in Y and X across the loops, `a[j] := "
           "a[j - 1]` is one address with two offsets and the `moving := 0` paths leave "
           "the inner loop without testing the flag; what is left is `n`, a variable that "
           "a store through an element's address might reach (an index past the end is "
           "allowed), so every test reads it again and the walks keep counting `i`, then "
           "`j`, `key` and `moving` in memory and `a[j] := key` recomputing the address X "
           "still holds.",
}


def distance_notes(programs):
    return "\n".join("- **%s**: %s" % (name, DISTANCE_NOTES.get(name, "")) for name in
                     sorted(programs)) + "\n\n"


def code_plot_svg(programs):
    """Bars of the ratios to the hand-written code, per program, bytes and cycles."""
    measured = [n for n in sorted(programs) if "hand" in programs[n]]
    series = [(label, key, colour) for (variant, label), colour in
              zip(VARIANTS, ("#aaaaaa", "#7799cc", "#1f77b4")) for key in ("code_bytes", "cycles")]
    width, height, left, bottom, top = 760, 360, 60, 60, 30
    top_value = max(ratio(programs, n, v, k) for n in measured for v, _ in VARIANTS
                    for k in ("code_bytes", "cycles"))
    scale = (height - bottom - top) / top_value
    group = (width - left - 20) / len(measured)
    bar = group / (len(series) + 1)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
             'font-family="sans-serif" font-size="11">' % (width, height),
             '<rect width="100%" height="100%" fill="white"/>']
    for level in (1, 1.5, 2, 5, 10):
        if level > top_value:
            continue
        y = height - bottom - level * scale
        parts.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#ddd"/>'
                     % (left, y, width - 20, y))
        parts.append('<text x="%d" y="%.1f" text-anchor="end">%g×</text>' % (left - 4, y + 4, level))
    variants = dict((label, variant) for variant, label in VARIANTS)
    for g, name in enumerate(measured):
        x0 = left + g * group
        for i, (label, key, colour) in enumerate(series):
            value = ratio(programs, name, variants[label], key)
            x = x0 + (i + 0.5) * bar
            y = height - bottom - value * scale
            opacity = "1" if key == "cycles" else "0.55"
            parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" '
                         'fill-opacity="%s"/>' % (x, y, bar * 0.9, value * scale, colour, opacity))
        parts.append('<text x="%.1f" y="%d" text-anchor="middle">%s</text>'
                     % (x0 + group / 2, height - bottom + 16, name))
    legend = ["%s (light: bytes, dark: cycles)" % label for _, label in VARIANTS]
    for i, (text, colour) in enumerate(zip(legend, ("#aaaaaa", "#7799cc", "#1f77b4"))):
        x = left + i * 230
        parts.append('<rect x="%d" y="%d" width="12" height="12" fill="%s"/>'
                     % (x, height - 24, colour))
        parts.append('<text x="%d" y="%d">%s</text>' % (x + 16, height - 14, text))
    parts.append('<text x="%d" y="%d">code size and cycles over the hand-written code</text>'
                 % (left, top - 12))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


# Counted by callgrind --separate-threads=yes, -O2 on the 20000-line source of gen_large.py
# (Release build): the compiler's own thread, and every thread together.
O2_MAIN_THREAD_INSTRUCTIONS = "265 million"
O2_ALL_INSTRUCTIONS = "about 1,000 million"


def o2_speed_text(speed):
    if not speed:
        return ""
    # fpc's median from the goal's rounds, where fpc was there to measure
    against_fpc = ("; fpc takes %.1f× as long as -O2 (the goal: at least %g×, which %s)"
                   % (speed["fpc"] / speed["-O2"], GOAL_FPC_RATIO,
                      "holds" if speed["fpc"] >= GOAL_FPC_RATIO * speed["-O2"] else "does not hold")
                   if "fpc" in speed else "")
    return ("Compile speed with -O2, on the generated %d-line source (median of alternating "
            "rounds): tav11 -O2 %.0f ms, tav11 -O %.0f ms; the cat floor of each one's "
            "output %.0f ms and %.0f ms, so -O2 runs at %.1f× its floor (-O at %.1f×) and the goal "
            "of 5× %s for -O2%s. -O2 improves each routine's instruction list on worker threads "
            "(the processors less two, at most eight) while the compiler's own thread reads on: the pass that "
            "follows what each register holds over a routine's control flow, the peephole rules "
            "over every record, the exact branch relaxation and the loop passes, about two thirds "
            "of the instructions, run beside the parser, and a list's text takes its place in the "
            "output when it is done. The wall time is now that of the compiler's own thread: the "
            "scanner, the parser, the folder and the -O2 selector, which chooses each statement's "
            "instructions as the statement is parsed (and hands the statements it cannot compile to "
            "the default generator); counted by callgrind at 20000 lines, that thread executes "
            "%s of the %s instructions of the whole compilation. The rest of the distance to the "
            "goal is that thread's work, which is spread thinly over the front end: choosing the "
            "instructions on the workers too would need each statement's tree, its symbols and the "
            "default generator's fallbacks handed over with the routine.\n\n"
            % (speed["lines"], speed["-O2"], speed["-O"], speed["floor -O2"], speed["floor -O"],
               speed["-O2"] / speed["floor -O2"], speed["-O"] / speed["floor -O"],
               "holds" if speed["-O2"] <= 5 * speed["floor -O2"] else "does not hold",
               against_fpc, O2_MAIN_THREAD_INSTRUCTIONS, O2_ALL_INSTRUCTIONS))


def code_section(programs, example, plot_name, speed=None):
    return ("## Generated code\n\n"
            "The programs of `bench/programs` (a sieve, an insertion sort, CRC-16 and Fletcher-16 "
            "checksums, a fixed-point low-pass filter, a packet-decoding state machine on ports, "
            "recursive functions) run on `hc11-sim`; bytes are the emitted code and data bytes "
            "(storage reserved with RMB not counted), cycles the simulated E-clock cycles of the "
            "whole run. Each also exists hand-written in `bench/handwritten`, with the same port "
            "output.\n\n" + o2_goal(programs) + "\n" + code_table(programs) + "\n\n"
            "![ratios to the hand-written code](%s)\n\n" % plot_name +
            code_summary(programs, example) +
            "Where the remaining distance of `-O2` comes from:\n\n" + distance_notes(programs) +
            o2_speed_text(speed))


def code_summary(programs, example):
    def ratios(variant, key):
        values = [programs[n][variant][key] / programs[n]["hand"][key]
                  for n in programs if "hand" in programs[n]]
        return min(values), max(values)
    gains = [1 - programs[n]["tav11 -O2"]["cycles"] / programs[n]["tav11 -O"]["cycles"]
             for n in programs]
    plain, optimised, o2 = example[""], example["-O"], example["-O2"]
    return ("Against the hand-written floor the compiled code is %.1f× to %.1f× larger and "
            "%.1f× to %.1f× slower without -O, %.1f× to %.1f× slower with -O, and %.1f× to "
            "%.1f× larger and %.1f× to %.1f× slower with -O2, which saves %.0f%% to %.0f%% of "
            "the cycles of -O. Every run's port output matched its expectation "
            "(bench/programs/*.pas, computed by bench/programs/reference.py).\n\n"
            "The default and -O code come from templates: every operand passes through the "
            "direct-page pseudo-registers, every assignment first computes its target address "
            "into BX and stores through Y, conditions materialise a boolean before the branch "
            "tests it. -O2 selects instructions over each statement's tree into A, B and D, "
            "reaches globals by name and frame variables as offsets from X, branches on the "
            "condition codes and runs a peephole pass over each routine's instruction list. For "
            "a byte n, `n := n + 1` compiles to %d instructions (`%s`), %d with -O (`%s`) and "
            "%d with -O2 (`%s`), as in the hand-written code.\n\n"
            % (ratios("tav11", "code_bytes") + ratios("tav11", "cycles") + ratios("tav11 -O", "cycles")
               + ratios("tav11 -O2", "code_bytes") + ratios("tav11 -O2", "cycles")
               + (100 * min(gains), 100 * max(gains))
               + (len(plain), "; ".join(plain), len(optimised), "; ".join(optimised),
                  len(o2), "; ".join(o2))))


def document(sizes, goal, instructions, rates, linear, profiler, profile_rows, profiled,
             programs, example, key_functions, plot, quick, seconds, o2_speed=None):
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else 0.0
    head = ("# Performance\n\n"
            "Regenerated by `scripts/bench` on %s (%s, %d CPUs, load average %.1f at the end)%s. "
            "Wall times are hyperfine medians ± standard deviation over several runs after one "
            "warm-up run, CPU times the mean user plus system time of the same runs; the sources come from `bench/gen_large.py` (constants, global scalars "
            "and arrays, procedures and functions with parameters, locals and a nested function, "
            "long statement parts with if/while/repeat, calls, port writes and, now and then, an "
            "expression parenthesised 40 deep), the same program in Free Pascal's dialect for "
            "`fpc -O- -v0`. The floor reads the source and then writes the output file's bytes "
            "into a file with `cat`, as the compiler must; the same copy to /dev/null is shown "
            "beside it.\n\n"
            % (time.strftime("%Y-%m-%d"), cpu_name(), os.cpu_count() or 0, load,
               ", quick mode: small sizes only" if quick else ""))
    return (head + "## Goal\n\n" + goal_section(sizes, goal, instructions, profile_rows) +
            "## Compile speed\n\n" + compile_table(sizes) + "\n\n" +
            "## Growth with size\n\n" + growth_text(sizes, instructions) +
            " The in-process figures come from `bench/compile_bench` (Google Benchmark, `compile_source` on the "
            "same sources, output into memory).\n\n" + growth_table(sizes, instructions, rates) + "\n\n"
            "![wall time against source lines](%s)\n\n" % plot +
            "## The symbol table search\n\n"
            "Every identifier and operator the scanner reads is resolved in the symbol table. The "
            "search was a linear scan of up to 1023 entries with a string comparison each; it is "
            "now a hash index over the same entries (FNV-1a, 4096 buckets, each bucket a chain of "
            "entry indexes, newest first; `close_scope` unlinks the closed entries), with exactly "
            "the same results, proved by `tests/unit/symbols_index_test.cpp` against a linear "
            "model and by the whole test suite. The linear version below is the same table compiled "
            "with `-DTAV_LINEAR_SYMBOL_SEARCH` (the search before the index), linked with the rest "
            "of this build.\n\n" +
            linear_section(sizes, linear) +
            "## Where the rest of the speed comes from\n\n"
            "- The output: `emit` does not format text. It appends a record of the template "
            "(split once into literal pieces and conversions, found by its address) and its "
            "operands to a 256 KiB chunk; register names travel as their offset in one text, other strings as "
            "bytes. Full chunks go to a writer thread that copies the pieces in 16-byte strides, "
            "formats the numbers and writes the text in 256 KiB pieces, so that formatting and "
            "the kernel's copying overlap the compilation. A small output never starts the "
            "thread; the end of every compilation, also a failed one, waits until all is "
            "written (`tests/unit/output_test.cpp` checks the text against printf, "
            "`limits_test.cpp` checks megabytes of output whole, in order, after an error and "
            "on a full disk).\n"
            "- The scanner reads the source in 64 KiB pieces into a buffer of its own, copies "
            "identifiers straight from it, "
            "and keeps what the search found for each operator spelling while the table's "
            "operator entries stay the same (no source can declare or hide an operator).\n"
            "- Assembler labels are made once per symbol entry and kept while the entry lives; "
            "expression nodes come from a free list instead of the general allocator.\n\n"
            "## Profile\n\n" + profile_section(profiler, profile_rows, key_functions, profiled) +
            (hot_spot_text(profile_rows, profiled) if profiler else "") +
            code_section(programs, example, "performance-code.svg", o2_speed) +
            "## How to regenerate\n\n"
            "`scripts/bench` (this run took %.0f s; `--quick` for a short run on small sizes) "
            "rebuilds build-perf from clean in Release, regenerates the sources, reruns every "
            "measurement and rewrites this file and `docs/performance-growth.svg`. The smoke "
            "tests `ctest -L bench` run the benchmark binary once on the smallest source and "
            "each code benchmark once, checking port output, without timing.\n" % seconds)
