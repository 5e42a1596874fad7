#!/usr/bin/env python3
"""Writes data/template/Naptar.tsv: the calendar of one year as the year database delivers it.

Base value and the nine schedule columns: "1" workday, "0" rest day, "2" paid holiday (a public
holiday that falls on a weekday, so a Monday-to-Friday worker is paid for it without working).
A public holiday on a weekend stays a rest day. Transferred days: a Saturday worked in exchange for
a bridge day, which becomes a rest day.
"""
import datetime
import os
import sys

YEAR = 2016
HOLIDAYS = [(1, 1), (3, 15), (3, 28), (5, 1), (5, 16), (8, 20), (10, 23), (11, 1), (12, 25), (12, 26)]
WORKED_SATURDAYS = [(3, 5), (10, 15)]   # worked in exchange for the bridge days below
BRIDGE_DAYS = [(3, 14), (10, 31)]
WEEKDAYS = ["H", "K", "Sze", "Cs", "P", "Szo", "V"]


def kind(day):
    md = (day.month, day.day)
    if md in HOLIDAYS:
        return "2" if day.weekday() < 5 else "0"
    if md in WORKED_SATURDAYS:
        return "1"
    if md in BRIDGE_DAYS:
        return "0"
    return "1" if day.weekday() < 5 else "0"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "data", "template", "Naptar.tsv")
    fields = ["NT_HONAP", "NT_NAP", "NT_DATUM", "NT_ERTEK", "NT_MEGN"] + ["NT_ERTEK%d" % i for i in range(1, 10)]
    lines = [
        "# A %d. év naptára: naponként egy sor." % YEAR,
        "# NT_ERTEK és NT_ERTEK1..9: 0 = pihenőnap, 1 = munkanap, 2 = fizetett ünnep (hétköznapra eső munkaszüneti nap).",
        "# Áthelyezett munkanapok: 03.05 (szombat) munkanap a 03.14 helyett, 10.15 (szombat) munkanap a 10.31 helyett.",
        "# Készült: scripts/gen-naptar.py",
        "\t".join(fields),
    ]
    day = datetime.date(YEAR, 1, 1)
    while day.year == YEAR:
        k = kind(day)
        row = [str(day.month), str(day.day), day.strftime("%Y.%m.%d"), k, WEEKDAYS[day.weekday()]] + [k] * 9
        lines.append("\t".join(row))
        day += datetime.timedelta(days=1)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
