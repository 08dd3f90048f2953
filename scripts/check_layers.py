#!/usr/bin/env python3
"""Fails, naming the file and the line, where an include breaks the layers in a way the
compiler cannot see.

The compiler holds most of the rule: each folder of src/ is one layer and one library,
whose headers only the libraries that link it can find (cmake/layers.cmake). What it cannot
see, this check does:

- a header named with "..", or by an absolute path, which the including file's own folder
  can reach past the include roots;
- an include by a macro (resolved when the file defines it as a header name, refused
  otherwise), __has_include, and includes in every kind of source file (.h, .inc, ...);
- a file under src/ that lies in no layer;
- the tools: each folder of tools/ may include only what docs/architecture.md says it
  links, though every tool sees the whole of tools/.

The layers and what each links come from the murov_layer(...) calls of CMakeLists.txt, the
tools' links from the table of docs/architecture.md whose rows start with a folder of
tools/ and end with what it links, so the build, the documentation and this check name
one graph.

Usage: check_layers.py [ROOT]   (default: the repository this script lies in)
Exit code 0 when every include keeps the layers, 1 when one does not, 2 when the graph
cannot be read.
"""
import os
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp", ".c", ".cc", ".cpp", ".cxx"}
LAYER_CALL = re.compile(r"\bmurov_layer\s*\(\s*([a-z_]+)([^)]*)\)", re.S)
BELOW = re.compile(r"\bBELOW\b((?:\s+murov_[a-z_]+)+)")
TOOL_ROW = re.compile(r"^\|\s*`(tools/[^`]*)`\s*\|.*\|([^|]*)\|\s*$")
DIRECTIVE = re.compile(r"^\s*#\s*(include_next|include|import)\b\s*(.*)$")
HAS_INCLUDE = re.compile(r"__has_include(?:_next)?\s*\(\s*(\"[^\"]*\"|<[^>]*>)\s*\)")
USAGE_HEADER = re.compile(r"\bmurov_usage_header\s*\(\s*\S+\s+\S+\s+(\S+)")
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)\s+(\"[^\"]*\"|<[^>]*>)\s*$")


class GraphError(Exception):
    pass


def read_layers(root):
    """{layer: set of layers it may include (itself and everything below)}."""
    text = (root / "CMakeLists.txt").read_text(encoding="utf-8")
    text = re.sub(r"#[^\n]*", "", text)
    direct = {}
    for name, args in LAYER_CALL.findall(text):
        below = BELOW.search(args)
        direct[name] = [lib[len("murov_"):] for lib in below.group(1).split()] if below else []
    if not direct:
        raise GraphError("CMakeLists.txt: no murov_layer(...) calls")
    seen = {}

    def reach(layer, path=()):
        if layer in path:
            raise GraphError(f"CMakeLists.txt: the layers link in a circle: {' -> '.join(path + (layer,))}")
        if layer not in direct:
            raise GraphError(f"CMakeLists.txt: murov_{path[-1]} links murov_{layer}, which is no layer")
        if layer not in seen:
            out = {layer}
            for lower in direct[layer]:
                out |= reach(lower, path + (layer,))
            seen[layer] = out
        return seen[layer]

    return {layer: reach(layer) for layer in direct}


def read_tools(root, layers):
    """{tool folder ("tools/murov_level/"): (layers it sees, tool folders it sees)}."""
    rows = {}
    for line in (root / "docs" / "architecture.md").read_text(encoding="utf-8").splitlines():
        match = TOOL_ROW.match(line)
        if match:
            folder = match.group(1).rstrip("/") + "/"
            rows[folder] = re.findall(r"`([^`]+)`", match.group(2))
    tools = {}

    def sees(folder, path=()):
        if folder in path:
            raise GraphError(f"docs/architecture.md: the tools link in a circle: {' -> '.join(path + (folder,))}")
        if folder not in tools:
            seen_layers, seen_tools = set(), {folder}
            for name in rows[folder]:
                if name.startswith("murov_") and name[len("murov_"):] in layers:
                    seen_layers |= layers[name[len("murov_"):]]
                elif name.rstrip("/") + "/" in rows:
                    lower_layers, lower_tools = sees(name.rstrip("/") + "/", path + (folder,))
                    seen_layers |= lower_layers
                    seen_tools |= lower_tools
                else:
                    raise GraphError(f"docs/architecture.md: {folder} links {name}, which is neither a layer's library nor a tool folder of the table")
            tools[folder] = (seen_layers, seen_tools)
        return tools[folder]

    for folder in rows:
        sees(folder)
    return tools


def logical_lines(text):
    """(line number, line) with backslash-newlines joined and comments blanked."""
    text = re.sub(r"/\*.*?\*/", lambda m: " " + "\n" * m.group(0).count("\n"), text, flags=re.S)
    lines = text.split("\n")
    number = 0
    while number < len(lines):
        start = number
        line = lines[number]
        while line.endswith("\\") and number + 1 < len(lines):
            number += 1
            line = line[:-1] + lines[number]
        number += 1
        yield start + 1, re.sub(r"//.*$", "", line)


def includes_of(text):
    """(line, written header or None, why it cannot be checked) for every include."""
    macros = {}
    for number, line in logical_lines(text):
        define = DEFINE.match(line)
        if define:
            macros[define.group(1)] = define.group(2)
        for probe in HAS_INCLUDE.findall(line):
            yield number, probe, None
        directive = DIRECTIVE.match(line)
        if not directive:
            continue
        argument = directive.group(2).strip()
        if argument[:1] in ('"', "<"):
            yield number, argument, None
        elif argument in macros:
            yield number, macros[argument], None
        else:
            yield number, None, f"includes by the macro {argument or '(nothing)'}, which the check cannot resolve: name the header"


def target_of(written, source, roots):
    """The file an include names, as a path below the repository root, or None for a
    header outside the repository (the system's, a library's, a generated one)."""
    name = written[1:-1]
    candidates = []
    if written.startswith('"'):
        candidates.append(source.parent / name)
    candidates += [root / name for root in roots]
    for candidate in candidates:
        path = pathlib.Path(os.path.normpath(candidate))
        if path.is_file():
            return path
    return None


class Check:
    def __init__(self, root):
        self.root = root
        self.src = root / "src"
        self.tools_dir = root / "tools"
        self.layers = read_layers(root)
        # Headers the build generates (the help texts): they belong to the layer they name.
        cmake_files = [root / "CMakeLists.txt"] + sorted((root / "tools").rglob("CMakeLists.txt"))
        self.generated = {name for cmake in cmake_files if cmake.is_file()
                          for name in USAGE_HEADER.findall(cmake.read_text(encoding="utf-8"))}
        self.tools = read_tools(root, self.layers)
        self.failures = []

    def fail(self, path, number, message):
        where = path.relative_to(self.root).as_posix() + (f":{number}" if number else "")
        self.failures.append(f"{where}: {message}")

    def layer_of(self, path):
        """The layer of a file under src/, or None."""
        try:
            top = path.relative_to(self.src).parts[0]
        except ValueError:
            return None
        return top if top in self.layers else None

    def tool_of(self, path):
        """The longest tool folder of the table that holds path, or None."""
        relative = path.relative_to(self.root).as_posix()
        best = None
        for folder in self.tools:
            if relative.startswith(folder) and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def check_file(self, path, roots, sees_layers, sees_tools, owner):
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, written, refusal in includes_of(text):
            if refusal:
                self.fail(path, number, refusal)
                continue
            name = written[1:-1]
            if ".." in pathlib.PurePosixPath(name).parts or os.path.isabs(name):
                self.fail(path, number, f"includes {name}: name a header from its layer's folder, without '..' and not by an absolute path")
                continue
            target = target_of(written, path, roots)
            if target is None:
                first = pathlib.PurePosixPath(name).parts[0] if name else ""
                if first not in self.layers:
                    continue  # the system's, a library's, or a generated tool header
                if name not in self.generated:
                    self.fail(path, number, f"includes {name}, which is not there")
                elif first not in sees_layers:
                    self.fail(path, number, f"includes {name}: {owner} does not link the layer {first}")
                continue
            layer = self.layer_of(target)
            if layer is not None:
                if layer not in sees_layers:
                    self.fail(path, number, f"includes {name}: {owner} does not link the layer {layer}")
                continue
            tool = self.tool_of(target) if self.tools_dir in target.parents else None
            if tool is not None and tool not in sees_tools:
                self.fail(path, number, f"includes {name}: {owner} does not link {tool}")

    def run(self):
        for path in sorted(p for p in self.src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file()):
            layer = self.layer_of(path)
            if layer is None:
                self.fail(path, 0, "in no layer (a folder of src/ is a layer once CMakeLists.txt makes it one with murov_layer)")
                continue
            self.check_file(path, [self.src], self.layers[layer], set(), f"the layer {layer}")
        if self.tools_dir.is_dir():
            for path in sorted(p for p in self.tools_dir.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file()):
                tool = self.tool_of(path)
                if tool is None:
                    self.fail(path, 0, "in no tool folder of the table in docs/architecture.md")
                    continue
                sees_layers, sees_tools = self.tools[tool]
                self.check_file(path, [self.src, self.tools_dir], sees_layers, sees_tools, tool)
        return self.failures


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    try:
        failures = Check(root).run()
    except (GraphError, OSError) as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    for failure in failures:
        print(failure)
    if failures:
        print(f"check_layers: {len(failures)} place(s) against the layers (docs/architecture.md)")
        return 1
    print("check_layers: every include keeps the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
