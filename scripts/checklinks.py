#!/usr/bin/env python3
"""Checks that every target of the project declares the libraries its sources include, no more, no less.

Usage: scripts/checklinks.py BUILD/kv_targets.txt [--edges | --uses]

The manifest is written by CMake when it configures (kv_write_target_manifest): each target's folder, its
sources and the libraries it declares. A target uses another when one of its own sources includes a file of
the other's (a library's files are its sources, or, for a header-only library, its folder); it uses a Qt
module when it includes one of the module's headers. Then:
- a project library it uses and does not declare is missing;
- a project library it declares and does not use is too much, unless it is linked whole
  (-Wl,--whole-archive: its windows register themselves, nothing includes them);
- a Qt module (Gui, Widgets, Sql, Network, PrintSupport, Test, Concurrent) used and not declared, itself or
  through a module that Qt makes it link (Widgets brings Gui), is missing; one declared and not used is too
  much. Qt Core goes unchecked: everything uses it.
A test or benchmark program (a program under tests/ or bench/) is held to the second and fourth rules only,
less what kv_test and kv_benchmark link for every one of them: a folder's tests make one program whose
libraries are those of all its tests, and what it includes through a library it links is that library's
to declare.
With --edges it prints each target's declared project libraries, one line each, for comparing two trees;
with --uses, what each target's includes use.
Exits with 1 when something does not match, naming each mismatch.
"""
import os
import re
import sys

QT_MODULES = ["Gui", "Widgets", "Sql", "Network", "PrintSupport", "Test", "Concurrent"]
# What linking a Qt module brings with it, as Qt's own CMake packages declare it.
QT_BRINGS = {"Widgets": {"Gui"}, "PrintSupport": {"Widgets", "Gui"}, "Gui": set(), "Sql": set(),
             "Network": set(), "Test": set(), "Concurrent": set()}
# What kv_test and kv_benchmark link into every test or benchmark program.
AUTOMATIC = {"test_runner", "bench_support"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


class Target:
    def __init__(self, name, kind, folder, sources, links):
        self.name, self.kind, self.folder = name, kind, folder
        self.sources = sources
        self.links = links  # declared, in order, with the whole-archive markers
        self.whole = set()  # linked with -Wl,--whole-archive


def read_manifest(path, root, build):
    targets, qt_dirs = {}, []
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "#qt":
                qt_dirs = [d for d in fields[1].split(";") if d]
                continue
            name, kind, folder, sources, links = fields
            files = set()
            for source in filter(None, sources.split(";")):
                if "$<" in source:
                    continue
                full = os.path.normpath(os.path.join(folder, source))
                if full.startswith(build + os.sep) or not full.startswith(root + os.sep):
                    continue
                files.add(full)
            target = Target(name, kind, folder, files, [])
            whole = False
            for link in filter(None, links.split(";")):
                if link == "-Wl,--whole-archive":
                    whole = True
                elif link == "-Wl,--no-whole-archive":
                    whole = False
                else:
                    target.links.append(link)
                    if whole:
                        target.whole.add(link)
            targets[name] = target
    return targets, qt_dirs


def qt_module_of(header, qt_root):
    """The Qt module whose include folder holds this header, or None."""
    if "/" in header:
        first, _, rest = header.partition("/")
        if first.startswith("Qt"):
            return first[2:]
        return None
    for module in QT_MODULES + ["Core"]:
        if os.path.isfile(os.path.join(qt_root, "Qt" + module, header)):
            return module
    return None


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2])
        return 2
    manifest = os.path.abspath(argv[1])
    if not os.path.isfile(manifest):
        print(f"checklinks: no manifest {argv[1]}: configure the build first (scripts/build.sh)")
        return 2
    build = os.path.dirname(manifest)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    targets, qt_dirs = read_manifest(manifest, root, build)
    qt_root = next((os.path.dirname(d) for d in qt_dirs if os.path.basename(d) == "QtCore"), None)

    # Who owns each file: the targets that list it, or the library of its folder for a folder's file that no
    # target lists (a header-only library).
    owners = {}
    for target in targets.values():
        if target.kind == "EXECUTABLE":
            continue  # a program's files are nobody's library: a test's header that another test includes
        for source in target.sources:
            owners.setdefault(source, set()).add(target.name)
    folder_library = {}
    for target in targets.values():
        if target.kind in ("STATIC_LIBRARY", "INTERFACE_LIBRARY"):
            folder_library.setdefault(target.folder, []).append(target.name)

    def owner_of(path):
        if path in owners:
            return owners[path]
        candidates = folder_library.get(os.path.dirname(path), [])
        return set(candidates) if len(candidates) == 1 else set()

    qt_cache = {}
    problems = []
    edges, uses = {}, {}
    for name in sorted(targets):
        target = targets[name]
        if not target.sources and target.kind != "INTERFACE_LIBRARY":
            continue
        used, used_qt, unowned = {}, set(), set()
        # A file that no library lists (a test's fixture kept as a header) counts as the includer's own file.
        pending, seen = sorted(target.sources), set(target.sources)
        while pending:
            source = pending.pop()
            try:
                with open(source, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError:
                continue
            for bracket, header in INCLUDE.findall(text):
                if bracket == '"':
                    here = os.path.normpath(os.path.join(os.path.dirname(source), header))
                    there = os.path.normpath(os.path.join(root, header))
                    path = here if os.path.isfile(here) else there if os.path.isfile(there) else None
                    if path is None or path in target.sources:
                        continue
                    who = owner_of(path)
                    if not who:
                        if path not in seen:
                            seen.add(path)
                            pending.append(path)
                        if not os.path.relpath(path, root).startswith(("tests/", "bench/")):
                            unowned.add(os.path.relpath(path, root))
                    elif name not in who:
                        for owner in who:
                            used.setdefault(owner, os.path.relpath(source, root))
                elif qt_root:
                    if header not in qt_cache:
                        qt_cache[header] = qt_module_of(header, qt_root)
                    module = qt_cache[header]
                    if module and module != "Core":
                        used_qt.add(module)
        declared = [l for l in target.links if l in targets]
        declared_qt = {l.split("::", 1)[1] for l in target.links if l.startswith("Qt6::")} - {"Core"}
        edges[name] = sorted(set(declared))
        uses[name] = sorted(used) + ["Qt6::" + m for m in sorted(used_qt)]
        where = os.path.relpath(target.folder, root)
        test_program = target.kind == "EXECUTABLE" and where.split("/")[0] in ("tests", "bench")
        if test_program:
            used = {lib: used[lib] for lib in used if lib in declared}
            used.update({lib: "" for lib in declared if lib in AUTOMATIC})
            used_qt |= declared_qt & {"Test"}  # kv_test and kv_benchmark link it
        for owner in sorted(used):
            if owner not in declared:
                problems.append(f"{name} ({where}): includes {owner}'s files ({used[owner]}) "
                                f"but does not declare {owner}")
        for lib in sorted(set(declared)):
            if lib not in used and lib not in target.whole:
                problems.append(f"{name} ({where}): declares {lib} but includes none of its files")
        for path in sorted(unowned):
            problems.append(f"{name} ({where}): includes {path}, which no target lists")
        if qt_root:
            brought = set(declared_qt)
            for module in declared_qt:
                brought |= QT_BRINGS.get(module, set())
            for module in sorted(used_qt - brought if not test_program else set()):
                problems.append(f"{name} ({where}): includes Qt {module} headers but does not declare Qt6::{module}")
            for module in sorted(declared_qt - used_qt):
                problems.append(f"{name} ({where}): declares Qt6::{module} but includes none of its headers")

    if "--uses" in argv:
        for name in sorted(uses):
            print(name, " ".join(uses[name]))
        return 0
    if "--edges" in argv:
        for name in sorted(edges):
            for lib in edges[name]:
                print(f"{name} -> {lib}")
        return 0
    for problem in problems:
        print(problem)
    if problems:
        print(f"checklinks: {len(problems)} mismatches between the includes and the declared libraries")
        return 1
    print(f"checklinks: the declared libraries of {len(edges)} targets match their includes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
