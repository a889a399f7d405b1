#!/usr/bin/env python3
"""Checks that the code's areas depend one way.

An area is a folder with its own library: platform/<area>, modeltool/<area>, components/<library>, Trelmo, and
the program folders (RM3, R2, RX7, RS5, launcher, resources). A component library (components/<library>) is
loaded by class identifier and linked by nothing, so no other area may include its headers. Each library area declares what it may use in its CMakeLists.txt with
nudo_area(<name> <kind> <dependencies>...). The check fails when
- an area includes a header of an area it does not depend on, directly or through its dependencies;
- the areas' includes form a cycle;
- anything but the model folders (and the window area itself) includes a header of modeltool/window.
Tests are left out: they may use any area.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
PROGRAM_FOLDERS = ["RM3", "R2", "RX7", "RS5", "launcher", "resources"]
MODEL_FOLDERS = {"RM3", "R2", "RX7", "RS5"}
SOURCE_SUFFIXES = {".h", ".cpp", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
AREA_CALL = re.compile(r"^\s*nudo_area\(\s*([A-Za-z0-9_]+)\s+(STATIC|SHARED)((?:\s+[^\s)]+)*)\s*\)", re.M)


def area_of(rel: pathlib.PurePosixPath):
    parts = rel.parts
    if len(parts) >= 3 and parts[0] in ("platform", "modeltool", "components"):
        return f"{parts[0]}/{parts[1]}"
    if len(parts) >= 2 and (parts[0] == "Trelmo" or parts[0] in PROGRAM_FOLDERS):
        return parts[0]
    return None


def declared_dependencies():
    """Area -> the areas its library declares, from the nudo_area() calls."""
    target_to_area = {"Trelmo": "Trelmo"}
    raw = {}
    for top in ("platform", "modeltool"):
        cmake = ROOT / top / "CMakeLists.txt"
        for name, _kind, deps in AREA_CALL.findall(cmake.read_text()):
            area = f"{top}/{name}"
            target_to_area[f"{top}_{name}"] = area
            raw[area] = deps.split()
    deps = {area: {target_to_area[d] for d in names if d in target_to_area} for area, names in raw.items()}
    # Trelmo's own CMakeLists names its platform areas in its nudo_component() call.
    trelmo = (ROOT / "Trelmo" / "CMakeLists.txt").read_text()
    deps["Trelmo"] = {target_to_area[t] for t in re.findall(r"\b(platform_[a-z]+)\b", trelmo) if t in target_to_area}
    # So do the component libraries.
    for cmake in sorted((ROOT / "components").glob("*/CMakeLists.txt")):
        area = f"components/{cmake.parent.name}"
        deps[area] = {target_to_area[t] for t in re.findall(r"\b(platform_[a-z]+)\b", cmake.read_text())
                      if t in target_to_area}
    return deps


def closure(deps, area):
    seen, todo = set(), [area]
    while todo:
        for d in deps.get(todo.pop(), ()):
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


def include_edges():
    edges = {}
    for path in ROOT.rglob("*"):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        rel = pathlib.PurePosixPath(path.relative_to(ROOT).as_posix())
        if rel.parts[0] in ("tests", ".git") or rel.parts[0].startswith("build"):
            continue
        source_area = area_of(rel)
        if source_area is None:
            continue
        for inc in INCLUDE.findall(path.read_text(errors="replace")):
            target_area = area_of(pathlib.PurePosixPath(inc))
            if target_area and target_area != source_area:
                edges.setdefault((source_area, target_area), []).append(f"{rel}: {inc}")
    return edges


def find_cycle(graph):
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, stack)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    deps = declared_dependencies()
    edges = include_edges()
    problems = []
    graph = {}
    for (src, dst), where in sorted(edges.items()):
        graph.setdefault(src, set()).add(dst)
        if dst == "modeltool/window" and src not in MODEL_FOLDERS:
            problems.append(f"{src} includes the main window: {where[0]}")
        if dst.startswith("components/"):
            problems.append(f"{src} includes a component library, which is created by class identifier: {where[0]}")
        elif src in deps and dst not in closure(deps, src):
            problems.append(f"{src} uses {dst}, which its library does not link: {where[0]}")
    cycle = find_cycle(graph)
    if cycle:
        problems.append("the areas' includes form a cycle: " + " -> ".join(cycle))
    for p in problems:
        print("check-layers:", p)
    if problems:
        return 1
    print(f"check-layers: {len(graph)} areas depend one way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
