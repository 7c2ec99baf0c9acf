#!/usr/bin/env python3
"""Counts the precomposed Hangul syllables (U+AC00..U+D7A3) in running text.

    count_syllables.py [--source TEXT] PATH... > TABLE

Each PATH is a file or a directory (searched for *.html, *.txt and their .gz
forms). HTML is read without its tags, scripts and styles, with entities
resolved. The table has one line per syllable met, "SYLLABLE COUNT",
most frequent first (ties in code point order), after comment lines that
start with "#" and say what was counted. The font generator reads it; this
script is only needed to make the table anew.
"""

import argparse
import collections
import gzip
import html
import os
import re
import sys

TEXT_SUFFIXES = (".html", ".htm", ".txt")
DROPPED = re.compile(r"<(script|style)\b.*?</\1\s*>|<!--.*?-->", re.S | re.I)
TAG = re.compile(r"<[^>]*>")


def text_files(path):
    if os.path.isfile(path):
        yield path
        return
    for root, dirs, files in os.walk(path):
        dirs.sort()
        for name in sorted(files):
            base = name[:-3] if name.endswith(".gz") else name
            if base.lower().endswith(TEXT_SUFFIXES):
                yield os.path.join(root, name)


def read_text(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8", errors="replace") as f:
        text = f.read()
    base = path[:-3] if path.endswith(".gz") else path
    if base.lower().endswith((".html", ".htm")):
        text = html.unescape(TAG.sub(" ", DROPPED.sub(" ", text)))
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default="", help="what the text is, for the table's header")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()

    counts = collections.Counter()
    files = 0
    for path in args.paths:
        for name in text_files(path):
            files += 1
            counts.update(c for c in read_text(name) if "\uac00" <= c <= "\ud7a3")
    if not counts:
        sys.exit("count_syllables.py: no Hangul syllables found")

    out = sys.stdout
    out.write("# Hangul syllable counts: SYLLABLE COUNT, most frequent first.\n")
    if args.source:
        out.write(f"# Counted from {args.source}.\n")
    out.write(f"# {files} files, {sum(counts.values())} syllables, {len(counts)} distinct.\n")
    for syllable, n in sorted(counts.items(), key=lambda item: (-item[1], item[0])):
        out.write(f"{syllable} {n}\n")


if __name__ == "__main__":
    main()
