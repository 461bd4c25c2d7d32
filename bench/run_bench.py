#!/usr/bin/env python3
"""Times the rewrite against the 128-byte copy floor and an awk one-liner, and counts the
instructions the rewrite spends per contact line; then times quillbeck-cli, as it rewrites,
keeps a backup and only looks, against the floor that 64 KiB blocks set for the same bytes.
Prints two tables."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROUNDS = 9

AWK = (
    "awk 'BEGIN{ORS=\"\\r\\n\"} /^QSO:/{if(!s){print \"SOAPBOX: Sent control group change\";s=1}"
    "$8=sprintf(\"%5d\",++n)} {print toupper($0)}' log.cbr > temp.txt"
    " && cat temp.txt > log.cbr && rm temp.txt"
)

# What a script writer would do without quillbeck-cli: the field rewritten into a new file,
# which is made durable and then moved over the log.
AWK_SYNCED = (
    "awk 'BEGIN{ORS=\"\\r\\n\"} /^QSO:/{if(!s){print \"SOAPBOX: Sent control group change\";s=1}"
    "$8=sprintf(\"%5d\",++n)} {print toupper($0)}' log.cbr > new.cbr"
    " && sync new.cbr && mv new.cbr log.cbr"
)
CLI_LINES = 1_000_000


def generate(path, lines):
    """A multi-two CQ WPX log: two transmitters on 20 m and 15 m in turn, each band its own
    series, and an X-QSO line every 100 contacts. quillbeck-cli refuses serial numbers for a
    contest that sends none, such as CQ WW, so the log names one that sends them."""
    with open(path, "w", newline="") as log:
        log.write("START-OF-LOG: 3.0\r\nCALLSIGN: N0CALL\r\nCONTEST: CQ-WPX-CW\r\n")
        row = ("%s %s CW 2003-11-29 %02d%02d N0CALL        599 %-6d K%dABC        599 %03d    %d"
               "\r\n")
        for i in range(lines):
            keyword = "X-QSO:" if i % 100 == 99 else "QSO:"
            band = i % 2
            log.write(row % (keyword, ("14025", "21025")[band], i // 60 % 24, i % 60,
                             i // 2 + 1, i % 10, i % 1000, band))
        log.write("END-OF-LOG:\r\n")


def run_once(command, folder, source):
    """Wall time and processor time (user and system) of one run on a fresh copy of the log,
    and the child's peak memory in MiB."""
    shutil.copyfile(source, os.path.join(folder, "log.cbr"))
    # GNU time execs the command from a small process of its own, so the peak it reports is
    # the command's, not a copy of this interpreter's.
    argv = ["sh", "-c", command] if isinstance(command, str) else command
    report = os.path.join(folder, "peak.txt")
    start = time.perf_counter()
    child = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%M", "-o", report] + argv, cwd=folder,
                             stdout=subprocess.DEVNULL)
    # The processor time of GNU time and of the command it waited for, to the microsecond.
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s" % command)
    with open(report) as kib:
        return elapsed, usage.ru_utime + usage.ru_stime, int(kib.read().split()[-1]) / 1024


def rewritten_copy(command, source, folder, name):
    """The log as command rewrites it, kept in folder as name, for a floor that copies the
    rewritten bytes."""
    shutil.copyfile(source, os.path.join(folder, "log.cbr"))
    subprocess.check_call(command, cwd=folder, stdout=subprocess.DEVNULL)
    rewritten = os.path.join(folder, name)
    shutil.move(os.path.join(folder, "log.cbr"), rewritten)
    return rewritten


def measure(commands, folder, rounds=ROUNDS):
    """For each command, each on a fresh copy of its own log: the median and the spread
    (slowest over fastest) of its wall time, its peak memory, the median of its processor
    time, and its wall time round by round. The commands take turns, round after round, so that a slow spell of the machine
    weighs on all of them alike."""
    times = [[] for _ in commands]
    cpu = [[] for _ in commands]
    peak = [0.0] * len(commands)
    for _ in range(rounds):
        for i, (command, source) in enumerate(commands):
            elapsed, processor, memory = run_once(command, folder, source)
            times[i].append(elapsed)
            cpu[i].append(processor)
            peak[i] = max(peak[i], memory)
    return [(statistics.median(t), max(t) / min(t), p, statistics.median(c), t)
            for t, c, p in zip(times, cpu, peak)]


def median_ratio(ours, theirs):
    """The median over the rounds of one command's time over another's in the same round:
    a slow spell of the machine that lasts a round weighs on both sides of each ratio."""
    return statistics.median(a / b for a, b in zip(ours, theirs))


def instructions(rewrite, folder, lines):
    """Instructions the rewrite spends per contact line, counted by valgrind, with what a run
    costs whatever the log holds taken off."""
    if shutil.which("valgrind") is None:
        return None
    # One contact line for the baseline: a log with none is refused.
    counts = []
    for n in (1, lines):
        source = os.path.join(folder, "count.cbr")
        generate(source, n)
        shutil.copyfile(source, os.path.join(folder, "log.cbr"))
        out = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", rewrite, "log.cbr",
             "serial"], cwd=folder, capture_output=True, text=True)
        found = re.search(r"Collected : (\d+)", out.stderr)
        if out.returncode != 0 or not found:
            sys.exit("valgrind could not count the rewrite: %s" % out.stderr[-500:])
        counts.append(int(found.group(1)))
    return (counts[1] - counts[0]) / (lines - 1)


def main():
    rewrite = os.path.abspath(sys.argv[1])
    copy = os.path.join(os.path.dirname(rewrite), "bench", "block-copy")
    if not os.path.exists(copy):
        copy = os.path.join(os.path.dirname(rewrite), "block-copy")
    print("| contact lines | log size | rewrite | 128-byte floor | rewrite / floor "
          "| the same, round by round | the same, processor time | rewritten size "
          "| rewrite / floor of the same bytes | awk | awk / rewrite | rewrite peak memory "
          "| floor peak memory |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory(prefix="quillbeck-bench-") as folder:
        for lines in (10_000, 1_000_000):
            source = os.path.join(folder, "source.cbr")
            generate(source, lines)
            size = os.path.getsize(source)
            # The rewrite reads the log once and writes, reads and writes its new form, which
            # is longer where a serial number is wider than the old group; the floor copies
            # the log four times. The floor of the same bytes weighs a copy of the log and
            # three of its new form accordingly.
            rewritten = rewritten_copy([rewrite, "log.cbr", "serial"], source, folder,
                                       "rewritten.cbr")
            new_size = os.path.getsize(rewritten)
            (ours, our_spread, our_mem, our_cpu, our_rounds), \
                (floor, floor_spread, floor_mem, floor_cpu, floor_rounds), \
                (_, _, _, _, new_floor_rounds), (awk, awk_spread, _, _, _) = measure(
                    [([rewrite, "log.cbr", "serial"], source), ([copy, "log.cbr"], source),
                     ([copy, "log.cbr"], rewritten), (AWK, source)], folder)
            same_bytes_rounds = [(a + 3 * b) / 4 for a, b in zip(floor_rounds, new_floor_rounds)]
            print("| %d | %.1f MiB | %.3f s (%.2fx) | %.3f s (%.2fx) | %.2fx | %.2fx | %.2fx "
                  "| %+.1f %% | %.2fx | %.3f s (%.2fx) | %.2fx | %.1f MiB | %.1f MiB |"
                  % (lines, size / (1 << 20), ours, our_spread, floor, floor_spread, ours / floor,
                     median_ratio(our_rounds, floor_rounds), our_cpu / floor_cpu,
                     100.0 * (new_size - size) / size,
                     median_ratio(our_rounds, same_bytes_rounds), awk, awk_spread, awk / ours,
                     our_mem, floor_mem))
            window_ratio = median_ratio(our_rounds, same_bytes_rounds)
        print()
        print("The window's path on the last log: %.2fx the floor of the same bytes, round by "
              "round; target 1.03x, %s." % (window_ratio, "met" if window_ratio <= 1.03
                                             else "not met"))
        print("Times are medians of %d rounds taken in turns; in brackets, slowest over fastest."
              % ROUNDS)
        print("Round by round: the median of the ratios of the same round. Processor time is "
              "user and system time together; the floor of the same bytes is taken round by "
              "round.")
        cli = os.path.join(os.path.dirname(os.path.dirname(rewrite)), "cli", "quillbeck-cli")
        # The targets: a rewrite at its floor on a big log and near it on a weekend's, a check
        # within six times a read of the log.
        cli_table(cli, copy, folder, CLI_LINES,
                  lambda name: 6.0 if "--check" in name else 1.0)
        cli_table(cli, copy, folder, 5_000,
                  lambda name: None if "--check" in name else 1.2)
        standard_streams_memory(cli, os.path.join(folder, "cli-%d" % CLI_LINES, "cli-source.cbr"))
        per_line = instructions(rewrite, folder, 10_000)
        if per_line is None:
            print("Instructions per contact line: valgrind is not installed.")
        else:
            print("Instructions per contact line, both passes (valgrind): %.0f" % per_line)


def cli_table(cli, copy, folder, lines, targets):
    """quillbeck-cli on a log of lines contacts, each way of running it beside the floor that
    its 64 KiB blocks set for the same work: block-copy copying the log to temp.txt and back in
    64 KiB blocks with the program's own write-back hints, each copy made durable (for
    --backup, dd copying the log once more; for --check, dd reading it), and beside the synced
    awk one-liner, all in turns. targets gives each row's target ratio, or None."""
    # A folder of its own: a backup left by another table's log is no backup of this one.
    folder = os.path.join(folder, "cli-%d" % lines)
    os.mkdir(folder)
    source = os.path.join(folder, "cli-source.cbr")
    generate(source, lines)

    def dd(what, to):
        return "dd if=%s of=%s bs=64K conv=fsync status=none" % (what, to)

    # The fair floor hints the write-back as the program does: without the hints the system
    # starts writing only at the flush, and the copy waits for the disk alone.
    floor = "%s --block 65536 --write-back-hints log.cbr" % copy
    backup_floor = "%s && %s" % (floor, dd(source, "copy-3"))
    read_floor = "dd if=%s of=/dev/null bs=64K status=none" % source
    rows = [("quillbeck-cli --serial", [cli, "--serial", "log.cbr"], floor),
            ("quillbeck-cli --serial --backup", [cli, "--serial", "--backup", "log.cbr"],
             backup_floor),
            ("quillbeck-cli --serial --per band", [cli, "--serial", "--per", "band", "log.cbr"],
             floor),
            ("quillbeck-cli --serial --per transmitter",
             [cli, "--serial", "--per", "transmitter", "log.cbr"], floor),
            ("quillbeck-cli --serial --x-qso", [cli, "--serial", "--x-qso", "log.cbr"], floor),
            ("quillbeck-cli --serial --from (half the log)",
             [cli, "--serial", "--from", str(lines // 2), "log.cbr"], floor),
            ("quillbeck-cli --check --serial", [cli, "--check", "--serial", "log.cbr"],
             read_floor),
            ("quillbeck-cli --check --serial --per band",
             [cli, "--check", "--serial", "--per", "band", "log.cbr"], read_floor)]
    commands = []
    for _, command, row_floor in rows:
        commands += [(command, source), (row_floor, source)]
    commands.append((AWK_SYNCED, source))
    results = measure(commands, folder)
    print()
    print("| quillbeck-cli on %d contact lines (%.1f MB) | time | its floor | time / floor "
          "| the same, round by round | target | synced awk / time |"
          % (lines, os.path.getsize(source) / 1e6))
    print("|---|---|---|---|---|---|---|")
    awk = results[-1]
    for i, (name, _, _) in enumerate(rows):
        ours, theirs = results[2 * i], results[2 * i + 1]
        ratio = median_ratio(ours[4], theirs[4])
        target = targets(name)
        told = "" if target is None else "%.2fx, %s" % (target, "met" if ratio <= target
                                                         else "not met")
        print("| %s | %.3f s (%.2fx) | %.3f s (%.2fx) | %.2fx | %.2fx | %s | %.2fx |"
              % (name, ours[0], ours[1], theirs[0], theirs[1], ours[0] / theirs[0], ratio,
                 told, awk[0] / ours[0]))
    print()
    print("The floor: block-copy with 64 KiB blocks and the program's write-back hints, copying "
          "the log to temp.txt and back, each copy made durable (and dd copying the log once "
          "more for --backup); for --check, dd reading the log. Medians of %d rounds taken in "
          "turns; in brackets, slowest over fastest. The target is met by the ratio round by "
          "round." % ROUNDS)


def standard_streams_memory(cli, source):
    """The peak memory of quillbeck-cli --serial - on the log of the cli table, beside the log's
    size: only the log is held, its rewrite handed on as it is made. The target is 1.1 times
    the log."""
    report = os.path.join(os.path.dirname(source), "peak-stdin.txt")
    with open(source, "rb") as log, open(os.devnull, "wb") as out:
        subprocess.check_call(["/usr/bin/time", "-q", "-f", "%M", "-o", report, cli, "--serial",
                               "-"], stdin=log, stdout=out)
    with open(report) as kib:
        peak = int(kib.read().split()[-1]) / 1024
    size = os.path.getsize(source) / (1024 * 1024)
    print()
    print("quillbeck-cli --serial - on the same log (%.1f MiB): peak memory %.1f MiB, %.2f times "
          "the log (the log, held once, and the program itself); target 1.10 times, %s."
          % (size, peak, peak / size, "met" if peak / size <= 1.10 else "not met"))


if __name__ == "__main__":
    main()
