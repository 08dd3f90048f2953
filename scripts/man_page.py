#!/usr/bin/env python3
"""Manual pages and --help texts from one source per program (docs/man/NAME.SECTION.txt).

    man_page.py troff SOURCE OUT VERSION DATE
                                            the manual page in man(7) markup (gzipped
                                            when OUT ends with .gz), dated DATE (the
                                            release's, YYYY-MM-DD)
    man_page.py usage SOURCE OUT.h SYMBOL [--no-final-newline]
                                            the help text as a C++ string constant

A source starts with the line `NAME(SECTION) -- what it is`. The block fenced by
"```usage" and "```" is the help text the program prints, byte for byte; the manual page
takes its SYNOPSIS from the block's "usage:" lines (and the deeper-indented lines that
continue them), an OPTIONS section from its option lines ("  -x ..." with the description
in a column; deeper-indented lines continue one), and any other line of the block as a
paragraph of OPTIONS, or of DESCRIPTION when the block has no options. The rest of the
source is the page's other sections:

    # HEADING            a section
    text lines           a paragraph; `code` is set in bold, *word* in italics
    term                 a tagged paragraph: a line with the term, and its
        description      description on the lines below it, indented
    ```                  a literal block, set as it stands
"""
import gzip
import re
import sys

HEAD = re.compile(r"^([a-z][a-z-]*)\((\d)\) -- (.+)$")
OPTION = re.compile(r"^  (-\S.*?)(?:  +(\S.*))?$")


def parse(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    head = HEAD.match(lines[0])
    if not head:
        sys.exit(f"{path}:1: the first line must be `NAME(SECTION) -- summary`")
    usage, body, block = [], [], None
    for number, line in enumerate(lines[1:], 2):
        if block is None and line == "```usage":
            block = usage
        elif block is usage and line == "```":
            block = False
        elif block is usage:
            usage.append(line)
        else:
            body.append((number, line))
    if block is not False:
        sys.exit(f"{path}: no closed ```usage block")
    return head.group(1), head.group(2), head.group(3), usage, body


def escape(text):
    """Plain text for man(7): a backslash is written as the escape that prints one."""
    return text.replace("\\", "\\e")


def code(text):
    """Text of a command line: its hyphens are minus signs."""
    return escape(text).replace("-", "\\-")


def text_line(line):
    """A line of text that man(7) must not read as a request."""
    return "\\&" + line if line.startswith((".", "'")) else line


def inline(text):
    """`code` in bold and *word* in italics."""
    out, at = "", 0
    for match in re.finditer(r"`([^`]+)`|\*([^*\s][^*]*)\*", text):
        out += escape(text[at:match.start()])
        if match.group(1) is not None:
            out += "\\fB" + code(match.group(1)) + "\\fR"
        else:
            out += "\\fI" + escape(match.group(2)) + "\\fR"
        at = match.end()
    return text_line(out + escape(text[at:]))


def split_usage(usage):
    """The help block as (synopsis lines, [("option", term, text) | ("text", text)])."""
    synopsis, rest, state = [], [], None
    column = None
    for line in usage:
        stripped = line.strip()
        if not stripped:
            state = None
        elif line.startswith("usage: ") or (state == "usage" and line.startswith("   ") and
                                             not stripped.startswith("-")):
            synopsis.append(line[len("usage: "):].rstrip())  # continuations keep their place
            state = "usage"
        elif OPTION.match(line):
            if column is None and OPTION.match(line).group(2):
                column = line.index(OPTION.match(line).group(2))
            if column is not None and len(line) > column and line[column - 1] == " " and \
                    line[:column].strip():
                term, text = line[:column].strip(), line[column:].strip()
            else:
                term, text = stripped, ""
            rest.append(["option", term, text])
            state = "option"
        elif state == "option" and line.startswith("    "):
            rest[-1][2] = (rest[-1][2] + " " + stripped).strip()
        elif state == "text":  # a paragraph goes on to the next blank line
            rest[-1][1] += " " + stripped
        else:
            rest.append(["text", stripped])
            state = "text"
    return synopsis, rest


def troff(source, version, date):
    name, section, summary, usage, body = parse(source)
    synopsis, rest = split_usage(usage)
    title = "Games" if section == "6" else "User Commands"
    out = [f'.TH {name.upper().replace("-", chr(92) + "-")} {section} "{date}" "murov {version}" "{title}"',
           ".SH NAME", f"{code(name)} \\- {escape(summary)}", ".SH SYNOPSIS", ".nf"]
    for line in synopsis:
        if line.startswith(name):
            out.append(f"\\fB{code(name)}\\fR{code(line[len(name):])}")
        else:
            out.append(text_line(code(line)))
    out.append(".fi")
    options = any(kind == "option" for kind, *_ in rest)
    sections = {}
    order = []

    def section_lines(heading):
        if heading not in sections:
            sections[heading] = []
            order.append(heading)
        return sections[heading]

    if rest:
        target = section_lines("OPTIONS" if options else "DESCRIPTION")
        for item in rest:
            if item[0] == "option":
                target += [".TP", f"\\fB{code(item[1])}\\fR"]
                if item[2]:
                    target.append(text_line(escape(item[2])))
            else:
                target += [".PP", text_line(escape(item[1]))]
    heading, paragraph, literal, item = None, [], None, False

    def flush():
        nonlocal paragraph
        if paragraph:
            section_lines(heading).extend(([] if item else [".PP"]) + [inline(" ".join(paragraph))])
            paragraph = []

    for index, (number, line) in enumerate(body):
        if literal is not None:
            if line == "```":
                section_lines(heading).extend([".PP", ".RS 4", ".nf"] + literal + [".fi", ".RE"])
                literal = None
            else:
                literal.append(text_line(code(line)) if line else "")
            continue
        if line.startswith("# "):
            flush()
            heading, item = line[2:].strip(), False
            section_lines(heading)
        elif heading is None:
            if line.strip():
                sys.exit(f"{source}:{number}: text before the first heading")
        elif line == "```":
            flush()
            literal, item = [], False
        elif not line.strip():
            flush()
            item = False
        elif not line.startswith(" ") and index + 1 < len(body) and \
                body[index + 1][1].startswith("    "):
            flush()
            section_lines(heading).extend([".TP", inline(line.strip())])
            item = True
        elif line.startswith("    ") and item:
            paragraph.append(line.strip())
        else:
            if item and paragraph == []:
                item = False
            paragraph.append(line.strip())
    flush()
    if literal is not None:
        sys.exit(f"{source}: a literal block is not closed")
    # DESCRIPTION first, as man pages have it, then the sections in the source's order.
    if "DESCRIPTION" in order:
        order.remove("DESCRIPTION")
        order.insert(0, "DESCRIPTION")
    if "OPTIONS" in order and "DESCRIPTION" in order:
        order.remove("OPTIONS")
        order.insert(1, "OPTIONS")
    for heading in order:
        out.append(".SH " + escape(heading))
        out += sections[heading]
    return "\n".join(out) + "\n"


def usage_header(source, symbol, final_newline):
    _, _, _, usage, _ = parse(source)
    pieces = ["    \"" + line.replace("\\", "\\\\").replace('"', '\\"') + "\\n\"" for line in usage]
    if not final_newline:
        pieces[-1] = pieces[-1][:-len('\\n"')] + '"'
    return (f"// Made from docs/man/{source.rsplit('/', 1)[-1]} by scripts/man_page.py; edit that file.\n"
            f"#pragma once\n\nconstexpr const char* {symbol} =\n" + "\n".join(pieces) + ";\n")


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "troff":
        if not re.fullmatch(r"\d{4}-\d\d-\d\d", sys.argv[5]):
            sys.exit(f"man_page.py: the date must be YYYY-MM-DD, not {sys.argv[5]!r}")
        text = troff(sys.argv[2], sys.argv[4], sys.argv[5])
    elif len(sys.argv) in (5, 6) and sys.argv[1] == "usage":
        if len(sys.argv) == 6 and sys.argv[5] != "--no-final-newline":
            sys.exit(__doc__)
        text = usage_header(sys.argv[2], sys.argv[4], len(sys.argv) == 5)
    else:
        sys.exit(__doc__)
    if sys.argv[3].endswith(".gz"):
        # As `gzip -9n` writes it: no name and no time in the header.
        with open(sys.argv[3], "wb") as raw, \
                gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as out:
            out.write(text.encode("utf-8"))
    else:
        with open(sys.argv[3], "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
