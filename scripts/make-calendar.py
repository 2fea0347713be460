#!/usr/bin/env python3
"""Builds the program's shipped production calendar from the public data
file (open data: working days and days off of 1999-2025): the header in
code page 1251, every line ending in CR LF, the data lines unchanged.

usage: make-calendar.py SOURCE.csv data/Calend/NAME.csv
"""
import sys

src, dst = sys.argv[1], sys.argv[2]
text = open(src, encoding="utf-8-sig").read()
lines = [l.rstrip("\r") for l in text.split("\n")]
while lines and lines[-1] == "":
    lines.pop()
with open(dst, "wb") as f:
    for line in lines:
        f.write(line.encode("cp1251") + b"\r\n")
