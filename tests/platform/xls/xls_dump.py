"""Reads a workbook with xlrd (an independent reader) and prints what the tests check, as JSON.

Usage: xls_dump.py <file> [--edges]. With --edges only the cells of the first and last three rows
are listed (for large files). Exit 0 with the dump, 3 with {"error": ...} when xlrd rejects the file.
"""
import io
import json
import sys

import xlrd


def main(path, edges):
    log = io.StringIO()  # xlrd's warnings about the file's structure, for the tests to check
    try:
        book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
    except Exception as e:  # the reader's verdict is what the test wants to see
        print(json.dumps({"error": "%s: %s" % (type(e).__name__, e)}))
        return 3
    out = {
        "biff_version": book.biff_version,
        "codepage": book.codepage,
        "encoding": book.encoding,
        "datemode": book.datemode,
        "sheet_names": book.sheet_names(),
        "sheets": [],
    }
    for sheet in book.sheets():
        cells = []
        rows = range(sheet.nrows)
        if edges:
            rows = sorted(set(list(range(min(3, sheet.nrows))) + list(range(max(0, sheet.nrows - 3), sheet.nrows))))
        for r in rows:
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                entry = {
                    "row": r,
                    "col": c,
                    "colname": xlrd.colname(c),
                    "type": {1: "text", 2: "number", 3: "date", 4: "boolean", 5: "error", 6: "blank"}[cell.ctype],
                    "value": cell.value,
                    "bold": bool(font.bold),
                    "font": font.name,
                    "halign": xf.alignment.hor_align,
                    "format": book.format_map[xf.format_key].format_str,
                }
                if cell.ctype == xlrd.XL_CELL_DATE:
                    entry["date"] = list(xlrd.xldate_as_tuple(cell.value, book.datemode))
                cells.append(entry)
        widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
        out["sheets"].append(
            {"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols, "cells": cells, "widths": widths}
        )
    out["log"] = log.getvalue()
    print(json.dumps(out, ensure_ascii=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], "--edges" in sys.argv[2:]))
