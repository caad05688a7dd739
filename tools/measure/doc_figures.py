#!/usr/bin/python3
"""The figures in the documents that a build can measure, checked or written anew.

A figure is marked where it stands, its number right before an HTML comment that
names what it measures (Markdown shows neither the comment nor its words):

    22,978<!-- measured: bytes tests/web/site/index.html -->

    tests LABEL-OPTIONS...   the tests `ctest -N OPTIONS` lists in BUILD
    bytes PATH...            the bytes of those files (globs) of BUILD, together
    gzip PATH                the bytes `gzip -9 -n` makes of that file of BUILD
    unzipped PATH            the bytes of every file in that zip of BUILD, unpacked
    first-load shown|all     the bytes the first load received by the time the title
                             showed, or with the service worker's copy, and
    first-load-requests shown|all   its requests: what web.page.first_load_fast_3g
                             prints, so only a run of that test measures them

    doc_figures.py check BUILD [PATTERN]   every figure against BUILD, or those whose
                                           measure (the comment's words) PATTERN finds
    doc_figures.py write BUILD [PATTERN]   the same figures written into the documents

A first-load figure runs web.page.first_load_fast_3g in BUILD, once.
"""
import glob
import os
import re
import subprocess
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DOCUMENTS = ["README.md", "NOT-BUGS.md", "tests/README.md"] + sorted(
    os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, "docs", "*.md"))
) + sorted(os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, "*", "*", "README.md")))
MARK = re.compile(r"([0-9][0-9,]*)<!-- measured: ([^>]*?) -->")
FIRST_LOAD_TEST = "web.page.first_load_fast_3g"
# What the first-load test prints: "N requests, B bytes (...); with the service
# worker's copy N requests, B bytes (...)".
FIRST_LOAD_LINE = re.compile(
    r"(\d+) requests, (\d+) bytes \([^)]*\); with the service worker's copy (\d+) requests, (\d+) bytes"
)


class Build:
    def __init__(self, directory):
        self.directory = directory
        self.first_load = None

    def path(self, name):
        return os.path.join(self.directory, name)

    def tests(self, options):
        out = subprocess.run(["ctest", "-N"] + options, cwd=self.directory, check=True,
                             capture_output=True, text=True).stdout
        return int(re.search(r"^Total Tests: (\d+)$", out, re.M).group(1))

    def bytes(self, patterns):
        files = [f for p in patterns for f in sorted(glob.glob(self.path(p)))]
        missing = [p for p in patterns if not glob.glob(self.path(p))]
        if missing:
            raise LookupError("no file " + ", ".join(missing) + " in " + self.directory)
        return sum(os.path.getsize(f) for f in files)

    def gzip(self, name):
        with open(self.path(name), "rb") as f:
            data = f.read()
        made = subprocess.run(["gzip", "-9", "-n", "-c"], input=data, check=True,
                              capture_output=True).stdout
        return len(made)

    def unzipped(self, pattern):
        found = sorted(glob.glob(self.path(pattern)))
        if len(found) != 1:
            raise LookupError(f"{len(found)} files {pattern} in {self.directory}, not one")
        return sum(e.file_size for e in zipfile.ZipFile(found[0]).infolist())

    def first_load_run(self):
        if self.first_load is None:
            run = subprocess.run(["ctest", "-R", "^" + re.escape(FIRST_LOAD_TEST) + "$", "-V"],
                                 cwd=self.directory, capture_output=True, text=True)
            out = run.stdout
            found = FIRST_LOAD_LINE.search(out)
            # A failed run's figures are not the site's: over its goal, or cut short.
            if run.returncode != 0:
                raise LookupError(FIRST_LOAD_TEST + " failed: " + out[-2000:])
            if not found:
                raise LookupError(FIRST_LOAD_TEST + " printed no first load: " + out[-2000:])
            shown_requests, shown_bytes, all_requests, all_bytes = map(int, found.groups())
            self.first_load = {"shown": (shown_requests, shown_bytes),
                               "all": (all_requests, all_bytes)}
        return self.first_load

    def measure(self, kind, args):
        if kind == "tests":
            return self.tests(args)
        if kind == "bytes":
            return self.bytes(args)
        if kind == "gzip":
            return self.gzip(args[0])
        if kind == "unzipped":
            return self.unzipped(args[0])
        if kind == "first-load":
            return self.first_load_run()[args[0]][1]
        if kind == "first-load-requests":
            return self.first_load_run()[args[0]][0]
        raise LookupError("no such measure: " + kind)


def figures(pattern):
    """(document, line number, match) of every marked figure PATTERN finds."""
    for document in DOCUMENTS:
        path = os.path.join(ROOT, document)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                for m in MARK.finditer(line):
                    if pattern is None or pattern.search(m.group(2)):
                        yield document, number, m


def written(value, like):
    """VALUE written as LIKE is: with thousands' commas if it has them."""
    return f"{value:,}" if "," in like else str(value)


def main(argv):
    if len(argv) not in (3, 4) or argv[1] not in ("check", "write"):
        print(__doc__, file=sys.stderr)
        return 2
    action, build = argv[1], Build(os.path.abspath(argv[2]))
    pattern = re.compile(argv[3]) if len(argv) == 4 else None
    wrong, changes = [], {}
    for document, number, m in figures(pattern):
        what = m.group(2).split()
        try:
            measured = build.measure(what[0], what[1:])
        except (LookupError, OSError, subprocess.CalledProcessError) as e:
            print(f"{document}:{number}: {' '.join(what)} can't be measured: {e}")
            return 1
        if int(m.group(1).replace(",", "")) != measured:
            wrong.append(f"{document}:{number}: {m.group(1)}, measured {written(measured, m.group(1))}"
                         f" ({' '.join(what)})")
            changes.setdefault(document, []).append((m.group(0), written(measured, m.group(1)) +
                                                     m.group(0)[len(m.group(1)):]))
    if action == "write":
        for document, edits in changes.items():
            path = os.path.join(ROOT, document)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for old, new in edits:
                text = text.replace(old, new)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        for line in wrong:
            print("written: " + line)
        return 0
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} figures differ from the build: tools/measure/doc_figures.py write "
              f"{argv[2]}{' ' + argv[3] if len(argv) == 4 else ''} writes them anew")
        return 1
    print("every figure marked in the documents is the build's")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
