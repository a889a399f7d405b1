#!/usr/bin/env python3
"""Flags signal connections in the model tools' code that bypass guardedConnect.

A slot connected with QObject::connect runs outside the forms' error handling: an error it raises would reach
Qt's event loop. The model tools' code (modeltool/, the model folders, launcher/) connects only through
guardedConnect (modeltool/forms/GuardedConnect.h); that header is the one place a raw connect stands.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
FOLDERS = ["modeltool", "RM3", "R2", "RX7", "RS5", "launcher"]
ALLOWED = {pathlib.Path("modeltool/forms/GuardedConnect.h")}
RAW = re.compile(r"(?<![A-Za-z_])(?:QObject::)?connect\s*\(")
COMMENT = re.compile(r"//.*$")


def main():
    problems = []
    for folder in FOLDERS:
        base = ROOT / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            rel = path.relative_to(ROOT)
            if rel in ALLOWED:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                if RAW.search(COMMENT.sub("", line)):
                    problems.append(f"{rel}:{number}: a raw connect; use guardedConnect: {line.strip()}")
    for p in problems:
        print("check-connects:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
