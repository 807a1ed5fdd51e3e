#!/usr/bin/env python3
"""docs/qt.md's listing of sd::EditorSearch names every public member of
the installed header editor/EditorSearch.h: each property, function, slot
and signal, so that the page cannot fall behind the class.

    class_listing_test.py SOURCE_DIR
"""
import re
import sys


def public_members(header):
    text = re.sub(r"//[^\n]*", "", open(header, encoding="utf-8").read())
    body = text[text.index("class SD_EDITOR_EXPORT EditorSearch"):]
    names = set(re.findall(r"Q_PROPERTY\(\s*\S+\s+(\w+)", body))
    public = False
    for line in body.splitlines():
        line = line.strip()
        if re.match(r"(public|public Q_SLOTS|Q_SIGNALS)\s*:", line):
            public = True
        elif re.match(r"(private|protected)\b.*:", line):
            public = False
        elif public:
            names.update(n for n in re.findall(r"~?(\w+)\s*\(", line) if n not in ("explicit", "override"))
    return names


def listing(page):
    text = open(page, encoding="utf-8").read()
    section = text[text.index("## The class"):]
    return section[section.index("```cpp"):section.index("```", section.index("```cpp") + 6)]


def main():
    source = sys.argv[1]
    members = public_members(f"{source}/editor/EditorSearch.h")
    if len(members) < 10:
        sys.exit(f"only {len(members)} members read from the header: {sorted(members)}")
    block = listing(f"{source}/docs/qt.md")
    missing = sorted(m for m in members if not re.search(rf"\b{re.escape(m)}\b", block))
    if missing:
        sys.exit("docs/qt.md's listing of EditorSearch lacks: " + ", ".join(missing))
    print(f"all {len(members)} public members listed")


if __name__ == "__main__":
    main()
