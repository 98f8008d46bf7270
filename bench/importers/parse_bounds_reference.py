#!/usr/bin/python3
"""Reference for the parse-bounds benchmark: the same file read with Python's standard library.

An .xlsx is read with zipfile and ElementTree (shared strings, then each sheet's cells kept as
(row, column, text) for the cells that hold text: what the file holds, never a dense grid); a .csv
with the csv module (rows as the file has them); an .html with html.parser (the text of each
cell). Prints the peak resident size above the size before reading, in KiB.
Usage: parse_bounds_reference.py FILE
"""
import csv
import html.parser
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def status_kib(field):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return 0


def read_xlsx(path):
    cells = []
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        shared = []
        if "xl/sharedStrings.xml" in names:
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).iter(NS + "si"):
                shared.append("".join(t.text or "" for t in si.iter(NS + "t")))
        sheets = (n for n in names if re.fullmatch(r"xl/worksheets/[^/]+\.xml", n))
        for name in sorted(sheets):
            for row in ET.fromstring(z.read(name)).iter(NS + "row"):
                for c in row.iter(NS + "c"):
                    v = c.find(NS + "v")
                    text = "".join(t.text or "" for t in c.iter(NS + "t")) if v is None else v.text
                    if c.get("t") == "s":
                        text = shared[int(text)]
                    if text:
                        col = re.match(r"[A-Z]+", c.get("r", "A")).group(0)
                        cells.append((row.get("r"), col, text))
    return len(cells)


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return len(list(csv.reader(f)))


class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.cells, self.open = [], []

    def handle_starttag(self, tag, attrs):
        if tag == "td":
            self.open.append([])

    def handle_endtag(self, tag):
        if tag == "td" and self.open:
            self.cells.append("".join(self.open.pop()))

    def handle_data(self, data):
        for cell in self.open:
            cell.append(data)


def read_html(path):
    p = Cells()
    with open(path, encoding="utf-8") as f:
        p.feed(f.read())
    return len(p.cells)


def main(path):
    before = status_kib("VmRSS:")
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")
    if path.endswith(".xlsx"):
        read_xlsx(path)
    elif path.endswith(".csv"):
        read_csv(path)
    else:
        read_html(path)
    print(max(0, status_kib("VmHWM:") - before))


if __name__ == "__main__":
    main(sys.argv[1])
