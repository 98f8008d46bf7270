#!/usr/bin/python3
"""Reference for the CSV import benchmark: Python's csv module reading the same file.

Prints the best of three wall times, in seconds, of splitting the whole file into rows and
cells (no numbers converted: the pure tokenizing the module does in C).
"""
import csv
import sys
import time


def main(path):
    best = float("inf")
    for _ in range(3):
        start = time.perf_counter()
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        best = min(best, time.perf_counter() - start)
        assert len(rows) > 1
    print(f"{best:.6f}")


if __name__ == "__main__":
    main(sys.argv[1])
