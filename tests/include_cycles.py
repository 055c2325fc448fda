#!/usr/bin/python3
"""Fails when the files of a directory include each other's headers, directly or through
others of the directory, and names the files that close each circle. A header and the
source file of its name are one part; a part that includes another's header depends on
it. Dependencies that run one way let a part be changed with only the parts below it in
mind.

include_cycles.py SOURCE_DIR DIRECTORY...   (DIRECTORY as the includes name it: ui/qt)
"""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def dependencies(source, directory):
    """For each part of the directory, the parts whose headers it includes, each with the
    file that includes it."""
    place = source / directory
    files = sorted(f for f in place.iterdir() if f.suffix in (".h", ".cpp")) if place.is_dir() else []
    parts = {f.stem for f in files}
    needs = collections.defaultdict(dict)
    for f in files:
        for included in INCLUDE.findall(f.read_text()):
            header = pathlib.PurePosixPath(included)
            if str(header.parent) == directory and header.stem in parts and header.stem != f.stem:
                needs[f.stem].setdefault(header.stem, f"{f.name} includes {included}")
    return parts, needs


def shortest_circle(start, needs):
    """The shortest path of dependencies from a part back to itself, or None."""
    came_from = {}
    queue = collections.deque([start])
    while queue:
        part = queue.popleft()
        for next_part in sorted(needs[part]):
            if next_part in came_from:
                continue
            came_from[next_part] = part
            if next_part == start:
                path = [start]
                while True:
                    path.append(came_from[path[-1]])
                    if path[-1] == start:
                        return path[::-1]
            queue.append(next_part)
    return None


def circles(source, directory):
    parts, needs = dependencies(source, directory)
    if not parts:
        return [f"{directory}: no headers or sources in {source / directory}"]
    found, seen = [], set()
    for part in sorted(parts):
        circle = shortest_circle(part, needs)
        if circle and frozenset(circle) not in seen:
            seen.add(frozenset(circle))
            steps = "; ".join(needs[a][b] for a, b in zip(circle, circle[1:]))
            found.append(f"{directory}: {' -> '.join(circle)}: {steps}")
    return found


def main(source, directories):
    faults = [fault for directory in directories for fault in circles(pathlib.Path(source), directory)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
