#!/usr/bin/env python3
"""Writes src/cli/punctuation_table.inc: the ranges of Unicode's punctuation characters
(general category P), from the Unicode database of Debian's python3.
   python3 scripts/punctuation-table.py > src/cli/punctuation_table.inc"""
import unicodedata

ranges, start = [], None
for code in range(0x110001):
    inside = code <= 0x10FFFF and unicodedata.category(chr(code)).startswith("P")
    if inside and start is None:
        start = code
    elif not inside and start is not None:
        ranges.append((start, code - 1))
        start = None
print(f"// Unicode {unicodedata.unidata_version}, general category P: first and last of each run.")
print("// Written by scripts/punctuation-table.py; do not edit.")
for first, last in ranges:
    print(f"{{0x{first:04X}, 0x{last:04X}}},")
