#!/usr/bin/env python3
"""Include order check: every source file keeps the include groups that .clang-format commits
(own header, project, libraries, standard), in order. Only the include lines are compared, so
the rest of a file's layout is left to its author.
    scripts/check_includes.py [--fix] [FILES...]   (default: every source file of the project)
"""
import concurrent.futures
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ("engine", "game", "app", "tests", "bench", "fuzz")


def include_lines(text):
    """The include lines of a file with a marker for each blank line that splits them."""
    out, pending_gap = [], False
    for line in text.splitlines():
        s = line.strip()
        if s.startswith("#include"):
            if pending_gap and out:
                out.append("")
            out.append(s)
            pending_gap = False
        elif s == "":
            pending_gap = True
        else:
            pending_gap = False
            if out and out[-1] != "|":
                out.append("|")
    return out


def main():
    args = [a for a in sys.argv[1:] if a != "--fix"]
    fix = "--fix" in sys.argv[1:]
    files = [pathlib.Path(a).resolve() for a in args] or sorted(
        p for d in FOLDERS for p in (ROOT / d).rglob("*") if p.suffix in (".h", ".cpp"))
    def formatted(path):
        return subprocess.run(
            ["clang-format", "--style=file", "--assume-filename=" + str(path)],
            input=path.read_text(), capture_output=True, text=True, check=True, cwd=ROOT).stdout

    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(formatted, files))
    bad = []
    for path, formatted in zip(files, results):
        text = path.read_text()
        if include_lines(text) == include_lines(formatted):
            continue
        bad.append(path)
        if fix:
            path.write_text(fixed_includes(text, formatted))
    for path in bad:
        print(("fixed " if fix else "include order: ") + str(path.relative_to(ROOT)))
    if bad and not fix:
        print(f"{len(bad)} files break the include order of .clang-format; "
              "scripts/check_includes.py --fix rewrites their include blocks")
    return 1 if bad and not fix else 0


def fixed_includes(text, formatted):
    """The file with each run of include lines (and the blanks between) taken from the
    formatted text, everything else as written."""
    def runs(lines):
        found, i = [], 0
        while i < len(lines):
            if lines[i].strip().startswith("#include"):
                j = i
                while j + 1 < len(lines) and (lines[j + 1].strip().startswith("#include") or (
                        lines[j + 1].strip() == "" and any(
                            l.strip().startswith("#include") for l in lines[j + 2:j + 3]))):
                    j += 1
                found.append((i, j + 1))
                i = j + 1
            else:
                i += 1
        return found
    src, fmt = text.splitlines(keepends=True), formatted.splitlines(keepends=True)
    a, b = runs(src), runs(fmt)
    if len(a) != len(b):
        raise SystemExit("cannot fix the includes automatically; run clang-format on the file")
    out, last = [], 0
    for (s0, s1), (f0, f1) in zip(a, b):
        out += src[last:s0] + fmt[f0:f1]
        last = s1
    return "".join(out + src[last:])


if __name__ == "__main__":
    sys.exit(main())
