#!/usr/bin/env python3
"""Checks that the installed shared libraries export only names that the
installed headers declare, so that an internal class or test seam cannot
become part of the ABI unseen.

Usage: exported_symbols.py INCLUDE_DIR LIBRARY...

Every defined dynamic symbol is demangled (nm -DC); each part of its
qualified name (namespace, class, member, without template arguments or
parameters) must be a word of the installed headers. Names that moc writes
for a Q_OBJECT class count as declared by the macro. Prints the exported
count of each library; exits 1 listing what no header declares."""
import pathlib
import re
import subprocess
import sys

SPECIAL = ("typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ",
           "non-virtual thunk to ", "virtual thunk to ", "guard variable for ")
MOC_NAMES = {"staticMetaObject", "metaObject", "qt_metacast", "qt_metacall", "qt_static_metacall"}


def strip_nested(text, opening, closing):
    """Removes every bracketed part, nested ones included."""
    out, depth = [], 0
    for c in text:
        if c == opening:
            depth += 1
        elif c == closing and depth:
            depth -= 1
        elif not depth:
            out.append(c)
    return "".join(out)


def qualified_parts(symbol):
    for prefix in SPECIAL:
        if symbol.startswith(prefix):
            symbol = symbol[len(prefix):]
    symbol = symbol.replace("[abi:cxx11]", "")
    # The parameter list and what follows it (const, &&), then template arguments.
    if "operator" not in symbol:
        symbol = symbol.split("(", 1)[0]
    else:
        head, _, tail = symbol.partition("operator")
        symbol = head + "operator"
    symbol = strip_nested(symbol, "<", ">")
    return [part.lstrip("~") for part in symbol.split("::") if part]


def main():
    include_dir = pathlib.Path(sys.argv[1])
    words = set()
    for header in include_dir.rglob("*.h"):
        text = header.read_text(encoding="utf-8")
        words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", text))
        if "Q_OBJECT" in text:
            words.update(MOC_NAMES)
    undeclared = []
    for library in sys.argv[2:]:
        out = subprocess.run(["nm", "-DC", "--defined-only", library], check=True,
                             capture_output=True, text=True).stdout
        symbols = [line.split(" ", 2)[2] for line in out.splitlines() if line.count(" ") >= 2]
        print(f"{pathlib.Path(library).name}: {len(symbols)} exported")
        for symbol in symbols:
            missing = [p for p in qualified_parts(symbol) if p not in words]
            if missing:
                undeclared.append(f"{pathlib.Path(library).name}: {symbol} ({', '.join(missing)})")
    if undeclared:
        print("exported but declared in no installed header:", *undeclared, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
