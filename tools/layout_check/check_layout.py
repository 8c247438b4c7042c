#!/usr/bin/env python3
"""Checks three rules of the tree's layout and fails when any is broken:
 - no include circle between source folders: a folder's files never include, directly or
   through other folders, a file of a folder that includes theirs;
 - no source file compiled into two targets (read from the build tree's compile_commands.json);
 - a library folder cut into rooms keeps no source file at its top: a new file goes into a room.
Usage: check_layout.py <source folder> <build folder>"""
import json
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.cpp', '.c')
# The library folders cut into rooms by concern.
ROOMED = ('dialogs', 'editors', 'foundation', 'mainwin', 'marking', 'penwork', 'platform', 'vector',
          'windows')
SKIPPED_TOP = {'tests', 'bench', 'fuzz', 'build', 'build-check', 'build-fuzz'}


def source_files(root):
    for folder, subfolders, names in os.walk(root):
        rel = os.path.relpath(folder, root)
        top = rel.split(os.sep)[0]
        if rel != '.' and (top in SKIPPED_TOP or top.startswith('.') or top.startswith('build')):
            subfolders[:] = []
            continue
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel, name))


def include_circles(root):
    edges = {}
    for path in source_files(root):
        here = os.path.dirname(path)
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        for target in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
            there = os.path.dirname(target)
            if there and there != here and os.path.exists(os.path.join(root, target)):
                edges.setdefault(here, {}).setdefault(there, f'{path} includes {target}')
    # Folders on a circle are those that reach themselves; report each such edge once.
    def reach(start):
        seen, todo = set(), [start]
        while todo:
            for nxt in edges.get(todo.pop(), {}):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return seen
    reaches = {folder: reach(folder) for folder in edges}
    return sorted(why for a, targets in edges.items() for b, why in targets.items()
                  if a in reaches.get(b, ()))


def flat_sources(root):
    return sorted(f'{folder}/{name}' for folder in ROOMED if os.path.isdir(os.path.join(root, folder))
                  for name in os.listdir(os.path.join(root, folder))
                  if name.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(root, folder, name)))


def sources_in_two_targets(build):
    commands = os.path.join(build, 'compile_commands.json')
    if not os.path.exists(commands):
        return []
    targets = {}
    for entry in json.load(open(commands)):
        match = re.search(r'CMakeFiles/([^/]+)\.dir/', entry.get('output', '') or entry['command'])
        if match:
            targets.setdefault(os.path.realpath(entry['file']), set()).add(match.group(1))
    return sorted(f'{path}: {", ".join(sorted(names))}' for path, names in targets.items()
                  if len(names) > 1)


def main():
    root, build = sys.argv[1], sys.argv[2]
    failures = [f'include circle: {why}' for why in include_circles(root)]
    failures += [f'compiled into two targets: {what}' for what in sources_in_two_targets(build)]
    failures += [f'outside the rooms of its folder: {path}' for path in flat_sources(root)]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
