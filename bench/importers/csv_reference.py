#!/usr/bin/python3
"""Reference for the CSV import benchmarks: Python's csv module reading the same file.

Prints the best and the median of three wall times, in seconds, of splitting the whole file into
rows and cells (no numbers converted: the pure tokenizing the module does in C).
"""
import csv
import statistics
import sys
import time


def main(path):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        times.append(time.perf_counter() - start)
        assert len(rows) > 1
    print(f"{min(times):.6f} {statistics.median(times):.6f}")


if __name__ == "__main__":
    main(sys.argv[1])
