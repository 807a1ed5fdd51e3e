#!/usr/bin/env python3
"""Prints the shell commands of one section of a Markdown page.

    doc_commands.py PAGE SECTION [--replace OLD NEW]...

The commands are the page's indented code blocks (four spaces, after a blank
line, outside fenced blocks) below the heading "## SECTION", up to the next
heading of that level, in their order. Each --replace is applied to the
commands in one pass (the first given wins where two start at one place), so
that a test can point an install prefix at a folder of its own. Fails when the section has no commands or a replacement matches
nothing, so that a changed page cannot quietly leave the test with less to run.
"""
import re
import sys


def commands(page, section):
    found_section = False
    in_section = in_fence = in_block = False
    previous_blank = True
    blocks = []
    for line in open(page, encoding="utf-8").read().splitlines():
        if line.startswith("```"):
            in_fence = not in_fence
        elif not in_fence and line.startswith("## "):
            in_section = line[3:].strip() == section
            found_section = found_section or in_section
        elif in_section and not in_fence:
            if line.startswith("    ") and (in_block or previous_blank):
                if not in_block:
                    blocks.append([])
                in_block = True
                blocks[-1].append(line[4:])
            elif line.strip():
                in_block = False
        previous_blank = not line.strip()
    if not found_section:
        sys.exit(f"{page}: no section '{section}'")
    return "\n\n".join("\n".join(block) for block in blocks)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    page, section, rest = args[0], args[1], args[2:]
    text = commands(page, section)
    if not text.strip():
        sys.exit(f"{page}: no commands in '{section}'")
    replacements = {}
    while rest:
        if rest[0] != "--replace" or len(rest) < 3:
            sys.exit(__doc__)
        old, new, rest = rest[1], rest[2], rest[3:]
        if old not in text:
            sys.exit(f"{page}: '{old}' is not in the commands of '{section}'")
        replacements[old] = new
    if replacements:
        # In one pass, the first given first where two begin at one place,
        # so that a replacement's own text is never replaced again.
        pattern = "|".join(re.escape(old) for old in replacements)
        text = re.sub(pattern, lambda match: replacements[match.group(0)], text)
    print(text)


if __name__ == "__main__":
    main()
