#!/usr/bin/env python3
"""Runs the three goal benchmarks for a number of rounds and prints, for each, the lowest, median
and highest of the rounds' figures with the machine's one-minute load before and after.

    python3 bench/run_rounds.py [build folder] [--rounds N] [--only feeding,numbering,start]
                                [--busy N]

With --busy N, N processes that only spin (a shell loop each) run beside the benchmarks for the
whole run: a steady load that a run alone can be compared with. They spin for a minute before the
first round, so that the one-minute load printed has come up to them.

The figures, each one round's:
  feeding    bench_import_feeding, 10,000 ASCII rows fed into a strip of one block against the
             text filter's parse of the same file, 60 paired runs: the counter "ratio"
  numbering  bench_strip_editor, numbering 10,000, 20,000 and 40,000 cells each in a fresh
             process, 21 rounds: the counter "40k/20k_of_medians" (and "20k/10k_of_medians"),
             with the bytes a cell takes in memory and in the undo snapshot
  start      bench_main_window_start, the program's start against the Qt window furnished like
             its first window, 21 paired starts: the counter "ratio_median", with both windows'
             medians to the settled frame, to the map and to the first drawing
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

CASES = {
    'feeding': ('bench_import_feeding', 'BM_FeedStripAgainstParse/rows:10000/umlauts:0/',
                ['ratio']),
    'numbering': ('bench_strip_editor', 'BM_NumberStripCellsInFreshProcesses',
                  ['40k/20k_of_medians', '20k/10k_of_medians', 'cell_bytes',
                   'snapshot_bytes_empty', 'snapshot_bytes_numbered']),
    'start': ('bench_main_window_start', 'BM_MainWindowStartAgainstAFurnishedWindow/yardstick:0',
              ['ratio_median', 'program_ms', 'yardstick_ms', 'program_mapped_ms',
               'yardstick_mapped_ms', 'program_drawn_ms', 'yardstick_drawn_ms']),
}


def load():
    with open('/proc/loadavg') as f:
        return float(f.read().split()[0])


def run(build, program, pattern):
    out = subprocess.run([os.path.join(build, program), '--benchmark_filter=' + pattern,
                          '--benchmark_format=json'], check=True, capture_output=True, text=True)
    benchmarks = json.loads(out.stdout)['benchmarks']
    if not benchmarks:
        sys.exit(f'{program}: no benchmark matches {pattern}')
    if 'error_message' in benchmarks[0]:
        sys.exit(f"{program}: {benchmarks[0]['error_message']}")
    return benchmarks[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build', nargs='?', default='build')
    parser.add_argument('--rounds', type=int, default=7)
    parser.add_argument('--only', default=','.join(CASES))
    parser.add_argument('--busy', type=int, default=0)
    args = parser.parse_args()
    busy = [subprocess.Popen(['sh', '-c', 'while :; do :; done']) for _ in range(args.busy)]
    try:
        if busy:
            time.sleep(60)
        run_cases(args)
    finally:
        for process in busy:
            process.kill()
            process.wait()


def run_cases(args):
    for name in args.only.split(','):
        program, pattern, counters = CASES[name]
        values = {counter: [] for counter in counters}
        loads = [load()]
        for _ in range(args.rounds):
            result = run(args.build, program, pattern)
            for counter in counters:
                if counter in result:  # a build before the counter reports without it
                    values[counter].append(result[counter])
            loads.append(load())
        print(f'{name}: {program} --benchmark_filter={pattern}, {args.rounds} rounds, '
              f'load {min(loads):.1f}-{max(loads):.1f}, {args.busy} busy beside')
        for counter, series in values.items():
            if not series:
                continue
            print(f'  {counter:26} min {min(series):8.3f}  median {statistics.median(series):8.3f}'
                  f'  max {max(series):8.3f}')
        sys.stdout.flush()


if __name__ == '__main__':
    main()
