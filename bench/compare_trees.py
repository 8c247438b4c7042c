#!/usr/bin/env python3
"""Runs every benchmark program two release trees share, in turn, and prints each benchmark's
lowest and median time in both with the ratios of the second over the first, the ones slower by
more than the noise bound first.

    python3 bench/compare_trees.py OLD_BUILD NEW_BUILD [--rounds N] [--min-time S]
                                   [--only PROGRAM,...] [--skip PROGRAM,...] [--bound 1.10]

Each round runs a program of one tree and then of the other, the first tree first in odd rounds
and second in even ones, so that a drift of the machine weighs on both alike. A benchmark's figure
is its real time per iteration; the figure of a round is that of its one run (no repetitions), the
lowest and the median are over the rounds. A benchmark counts as slower only when both its lowest
and its median time are beyond the bound: what runs beside a benchmark only ever adds time, so the
lowest of a few rounds is the steadier figure where fresh pages or a busy host spread the others.
The machine's one-minute load is printed before and after.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys


def load():
    with open('/proc/loadavg') as f:
        return float(f.read().split()[0])


def programs(build):
    return {name for name in os.listdir(build)
            if name.startswith('bench_') and os.access(os.path.join(build, name), os.X_OK)
            and os.path.isfile(os.path.join(build, name))}


def run(build, program, min_time):
    out = subprocess.run([os.path.join(build, program), '--benchmark_format=json',
                          f'--benchmark_min_time={min_time}'],
                         capture_output=True, text=True, cwd=build)
    if out.returncode != 0:
        print(f'  {build}/{program} failed ({out.returncode}): {out.stderr.strip()[-300:]}',
              file=sys.stderr)
        return {}
    try:
        benchmarks = json.loads(out.stdout)['benchmarks']
    except (ValueError, KeyError):
        return {}
    return {b['name']: b['real_time'] for b in benchmarks
            if b.get('run_type') != 'aggregate' and 'error_message' not in b}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('old')
    parser.add_argument('new')
    parser.add_argument('--rounds', type=int, default=4)
    parser.add_argument('--min-time', default='0.1')
    parser.add_argument('--only', default='')
    parser.add_argument('--skip', default='')
    parser.add_argument('--bound', type=float, default=1.10)
    args = parser.parse_args()
    # Each program runs in its own tree's folder, so the trees are named from the top.
    args.old, args.new = os.path.abspath(args.old), os.path.abspath(args.new)
    shared = sorted(programs(args.old) & programs(args.new))
    if args.only:
        shared = [p for p in shared if p in args.only.split(',')]
    shared = [p for p in shared if p not in args.skip.split(',')]
    before = load()
    times = {}  # (program, benchmark) -> ([old], [new])
    for program in shared:
        for round_ in range(args.rounds):
            order = [(0, args.old), (1, args.new)]
            if round_ % 2:
                order.reverse()
            for side, build in order:
                for name, t in run(build, program, args.min_time).items():
                    times.setdefault((program, name), ([], []))[side].append(t)
        print(f'{program} done (load {load():.1f})', file=sys.stderr, flush=True)
    def ratio(new, old):
        return new / old if old > 0 else float('inf')

    rows = []
    for (program, name), (old, new) in times.items():
        if old and new:
            lowest = ratio(min(new), min(old))
            median = ratio(statistics.median(new), statistics.median(old))
            rows.append((min(lowest, median), lowest, median, program, name, min(old), min(new)))
    rows.sort(reverse=True)
    print(f'{len(rows)} benchmarks of {len(shared)} programs, {args.rounds} rounds, '
          f'load {before:.1f}-{load():.1f}; new/old of the lowest and of the median times, '
          f'slower than {args.bound} in both first')
    print(f'{"lowest":>7} {"median":>7} {"old lowest":>14} {"new lowest":>14}  benchmark')
    for worse, lowest, median, program, name, o, n in rows:
        mark = 'SLOWER' if worse > args.bound else ''
        print(f'{lowest:7.3f} {median:7.3f} {o:14.1f} {n:14.1f}  {program} {name} {mark}')


if __name__ == '__main__':
    main()
