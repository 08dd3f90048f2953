#!/usr/bin/env python3
"""Checks a Debian package's copyright file in the machine-readable format (DEP-5) against
the files the package holds: the header names the format, every Files paragraph has its
Copyright and License, every licence it names has a paragraph with its text, every pattern
matches a file of the package, and every file of the package is matched.

    check_copyright.py COPYRIGHT_FILE FILE_LIST

FILE_LIST holds the package's files, one path a line, relative to / (usr/games/murov).
Prints one line and exits 0 when the file holds, 1 naming each fault."""
import fnmatch
import re
import sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def paragraphs(text):
    """The file's paragraphs as lists of (field, value) with continuation lines joined."""
    out = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields = []
        for line in block.split("\n"):
            if line.startswith((" ", "\t")):
                if not fields:
                    raise ValueError(f"a continuation line opens a paragraph: {line!r}")
                fields[-1][1].append(line[1:])
            else:
                name, colon, value = line.partition(":")
                if not colon or not re.fullmatch(r"[A-Za-z][A-Za-z0-9-]*", name):
                    raise ValueError(f"not a field: {line!r}")
                fields.append((name, [value.strip()]))
        out.append([(name, lines) for name, lines in fields])
    return out


def main():
    copyright_path, list_path = sys.argv[1:3]
    files = [line.strip() for line in open(list_path) if line.strip()]
    faults = []
    try:
        blocks = paragraphs(open(copyright_path, encoding="utf-8").read())
    except (ValueError, UnicodeDecodeError) as error:
        print(f"{copyright_path}: {error}")
        return 1
    header = dict((name, lines) for name, lines in blocks[0])
    if header.get("Format", [""])[0] != FORMAT:
        faults.append(f"the header's Format is not {FORMAT}")
    named, texts, patterns = set(), set(), []
    for block in blocks[1:]:
        fields = dict((name, lines) for name, lines in block)
        if "Files" in fields:
            for field in ("Copyright", "License"):
                if not "".join(fields.get(field, [])).strip():
                    faults.append(f"Files: {fields['Files'][0]}: no {field}")
            globs = " ".join(fields["Files"]).split()
            patterns.append(globs)
            licence = fields.get("License", [""])[0]
            named |= {name.strip() for name in re.split(r"\s+(?:and|or)\s+", licence) if name.strip()}
            if len(fields.get("License", [])) > 1:
                texts.add(licence)
        elif "License" in fields:
            if len(fields["License"]) < 2 or not any(line.strip() for line in fields["License"][1:]):
                faults.append(f"License: {fields['License'][0]}: no text")
            texts.add(fields["License"][0])
        else:
            faults.append(f"a paragraph with neither Files nor License: {block[0][0]}")
    for name in sorted(named - texts):
        faults.append(f"the licence {name} has no paragraph with its text")
    matched = set()
    for globs in patterns:
        for glob in globs:
            hits = [f for f in files if fnmatch.fnmatchcase(f, glob)]
            if not hits:
                faults.append(f"the pattern {glob} matches no file of the package")
            matched.update(hits)
    for path in files:
        if path not in matched:
            faults.append(f"{path} is in no Files paragraph")
    if faults:
        print("\n".join(f"{copyright_path}: {fault}" for fault in faults))
        return 1
    print(f"{copyright_path}: machine-readable, {len(patterns)} Files paragraphs over the "
          f"package's {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
