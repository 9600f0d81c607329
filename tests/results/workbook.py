#!/usr/bin/python3
"""The workbook of ulmarika-results read back by a real spreadsheet.

    workbook.py openpyxl|libreoffice ULMARIKA-RESULTS

A log of hard names (ones a spreadsheet would take for numbers, dates or formulas, an escape
of its own, control bytes, every byte of Windows-1251) is written as a workbook by the
command, then read back: by python3-openpyxl, or by LibreOffice Calc headless, converted to a
flat ODS whose XML says each cell's type. Every name must be a text cell equal to the name as
shown (decoded here with Python's own cp1251 codec, control bytes as their pictures, or as
UTF-8 with a note where another program wrote it so), every count a number under its own
heading, and the summary's chart present over the summary's cells.
"""

import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# (surname, first name, digits), as bytes of Windows-1251.
def cp(text):
    return text.encode("cp1251")


ALL_CONTROLS = bytes(range(0x00, 0x20)) + b"\x7f"
EVERY_OTHER_BYTE = bytes(range(0x21, 0x100))
HARD = [
    (cp("Иванов"), cp("Иван"), b"78"),
    # read as a fraction, a date and time, a number with a thousands space, a Russian date
    (b"1", b"1/2", b"5"),
    (b"2024-01-02", b"12:00", b"3"),
    (b"1", b"000", b""),
    (b"03.04.2024", b"10:00", b"10"),
    # formula starts, a text mark, truth values, a number in exponent form, a percentage
    (b"=1+1", cp("Я"), b"9"),
    (b"+7", b"999", b"4"),
    (b"-5", b"-5", b"0"),
    (b"@SUM(A1)", cp("Я"), b"1"),
    (b'=HYPERLINK("http://example.com","x")', cp("Я"), b"2"),
    (b"'quoted", cp("Я"), b"6"),
    (b"TRUE", cp("ИСТИНА"), b"7"),
    (b"1e5", b"50%", b"8"),
    (b"007", b"$100", b""),
    # the workbook's own escape of a character code, and its escaped underscore
    (b"_x0041_", b"_x005F_", b"5"),
    (cp(" Анна"), cp("Мария "), b"3"),
    (ALL_CONTROLS, cp("Я"), b"5"),
    (EVERY_OTHER_BYTE, cp("Я"), b"10"),
    (cp("Ж") * 300, cp("Я"), b"1"),
    (cp("Кузнецов"), cp("Олег"), b"21"),
    # written by another program in UTF-8: shown decoded, with a note
    ("Смирнова".encode(), "Ольга".encode(), b"9", "utf-8"),
]
TORN = cp("Иван 5")
# Whole records after the rest, so that the 0E among the control bytes lies before the last
# 128 bytes, where the program's next write would not cut; each its own pupil's.
TAIL = [(cp("Петров"), cp(first), b"1010") for first in ("Пётр", "Павел", "Олег", "Иван",
                                                         "Илья", "Лев", "Марк", "Глеб")]

NOT_FINISHED = "тест не закончен"
TORN_NOTE = "запись оборвана: нет пробела после имени"
NO_SPLIT = "цифры не делятся на результаты от 0 до 10"
UTF8_NOTE = "записано не в кодировке Windows-1251"


def shown(raw):
    text = raw.decode("cp1251", errors="replace")
    return "".join(
        chr(0x2421) if c == "\x7f" else chr(0x2400 + ord(c)) if ord(c) < 0x20 else c
        for c in text
    )


def split(digits):
    counts, i = [], 0
    while i < len(digits):
        if digits[i : i + 2] == b"10":
            counts.append(10)
            i += 2
        else:
            counts.append(digits[i] - 48)
            i += 1
    return counts if counts == sorted(counts) else None


def build(records, torn_after):
    """The log's bytes and the rows the records sheet must hold, each a list of
    ("n", number) / ("s", text) / None cells, with no empty cells at the end."""
    log, rows = b"", []
    for index, (surname, first, digits, *encoding) in enumerate(records):
        log += b"\r\n" + surname + b" " + first + b" " + digits
        counts = split(digits)
        name = surname + b" " + first
        utf8 = encoding == ["utf-8"]
        row = [("n", len(rows) + 1), ("s", name.decode() if utf8 else shown(name))]
        if counts is None:
            row += [None, None, ("s", NO_SPLIT), ("s", digits.decode())]
        elif not counts:
            row += [None, None, ("s", NOT_FINISHED)]
        else:
            note = ("s", UTF8_NOTE) if utf8 else None
            row += [("n", counts[-1]), ("n", counts[-1] / 10), note] + [("n", c) for c in counts]
        rows.append(row)
        if index == torn_after:
            log += b"\r\n" + TORN
            rows.append([("n", len(rows) + 1), ("s", shown(TORN)), None, None, ("s", TORN_NOTE)])
    return log, rows


def header(rows):
    """The headings: one over every finish column the records take."""
    finishes = max(len(r) - 5 for r in rows)
    return [("s", "№"), ("s", "Участник"), ("s", "Результат"), ("s", "Доля верных"),
            ("s", "Примечание")] + [("s", "Результат завершения %d" % (i + 1)) for i in range(finishes)]


def summary(rows):
    results = [r[2][1] for r in rows if r[2] is not None]
    unread = sum(1 for r in rows if r[2] is None and r[4][1] != NOT_FINISHED)
    cells = [
        [("s", "Участников"), ("n", len(rows))],
        [("s", "Закончили тест"), ("n", len(results))],
        [("s", "Запись не прочитана"), ("n", unread)],
        [("s", "Средний результат"), ("n", statistics.mean(results))],
        [("s", "Медиана"), ("n", statistics.median(results))],
        [],
        [("s", "Результат"), ("s", "Участников")],
    ]
    cells += [[("n", v), ("n", results.count(v))] for v in range(11)]
    return cells


# ---- the readers ----


def unescape(text):
    # ECMA-376 ST_Xstring: "_xHHHH_" stands for a character; openpyxl leaves that to its user
    # in inline strings, as a spreadsheet does not.
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def trimmed(row):
    while row and row[-1] is None:
        row.pop()
    return row


# How openpyxl finds each sheet set up to sort and print, by the sheet's name.
layouts = {}


def read_openpyxl(path):
    import openpyxl

    book = openpyxl.load_workbook(path)
    sheets = {}
    for sheet in book.worksheets:
        rows = []
        for cells in sheet.iter_rows():
            row = []
            for cell in cells:
                if cell.value is None:
                    row.append(None)
                elif cell.data_type == "s":
                    row.append(("s", unescape(cell.value)))
                elif cell.data_type == "n":
                    row.append(("n", cell.value))
                else:
                    row.append((cell.data_type, cell.value))
            rows.append(trimmed(row))
        charts = []
        for chart in sheet._charts:
            series = chart.series[0]
            charts.append(
                (
                    type(chart).__name__ + "/" + chart.barDir,
                    series.cat.numRef.f,
                    series.val.numRef.f,
                )
            )
        sheets[sheet.title] = (rows, charts)
        setup = sheet.page_setup
        layouts[sheet.title] = {
            "filter": sheet.auto_filter.ref,
            "frozen": sheet.freeze_panes,
            "repeated": sheet.print_title_rows,
            "orientation": setup.orientation,
            "pages": (setup.fitToWidth or 1, 1 if setup.fitToHeight is None else setup.fitToHeight)
            if sheet.sheet_properties.pageSetUpPr and sheet.sheet_properties.pageSetUpPr.fitToPage
            else None,
        }
    return list(book.sheetnames), sheets


NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "chart": "urn:oasis:names:tc:opendocument:xmlns:chart:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def paragraph_text(element):
    out = [element.text or ""]
    for child in element:
        if child.tag == q("text:s"):
            out.append(" " * int(child.get(q("text:c"), "1")))
        elif child.tag == q("text:tab"):
            out.append("\t")
        elif child.tag == q("text:line-break"):
            out.append("\n")
        else:
            out.append(paragraph_text(child))
        out.append(child.tail or "")
    return "".join(out)


def table_rows(table):
    # Rows stand in the table or in its row groups; a repeated empty row stands for many.
    for child in table:
        if child.tag == q("table:table-row"):
            for _ in range(min(int(child.get(q("table:number-rows-repeated"), "1")), 2)):
                yield child
        elif child.tag in (q("table:table-header-rows"), q("table:table-rows")):
            yield from table_rows(child)


def read_libreoffice(path, work):
    profile = os.path.join(work, "profile")
    out = os.path.join(work, "fods")
    command = [
        "soffice",
        "-env:UserInstallation=file://" + profile,
        "--headless",
        "--norestore",
        "--convert-to",
        "fods",
        "--outdir",
        out,
        path,
    ]
    # Its own session, so that LibreOffice and every process it starts can be ended by that
    # group's id if it does not finish in time.
    process = subprocess.Popen(
        command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True
    )
    try:
        output, _ = process.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        sys.exit("FAIL: LibreOffice did not convert the workbook within 120 s")
    converted = os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".fods")
    if process.returncode != 0 or not os.path.exists(converted):
        sys.exit("FAIL: LibreOffice could not convert the workbook: " + output.decode())

    root = ET.parse(converted).getroot()
    spreadsheet = root.find(q("office:body")).find(q("office:spreadsheet"))
    names, sheets = [], {}
    for table in spreadsheet.findall(q("table:table")):
        rows = []
        for row_element in table_rows(table):
            row = []
            for cell in row_element:
                if cell.tag not in (q("table:table-cell"), q("table:covered-table-cell")):
                    continue
                repeat = min(int(cell.get(q("table:number-columns-repeated"), "1")), 64)
                kind = cell.get(q("office:value-type"))
                if kind in ("float", "percentage"):
                    value = ("n", float(cell.get(q("office:value"))))
                elif kind == "string":
                    value = ("s", "\n".join(paragraph_text(p) for p in cell.findall(q("text:p"))))
                elif kind is None:
                    value = None
                else:
                    value = (kind, cell.get(q("office:value")))
                row += [value] * repeat
            rows.append(trimmed(row))
        while rows and not rows[-1]:
            rows.pop()
        charts = []
        for chart in table.iter(q("chart:chart")):
            series = chart.find(".//" + q("chart:series"))
            categories = chart.find(".//" + q("chart:categories"))
            plot = chart.find(q("chart:plot-area"))
            vertical = plot.get(q("chart:vertical"), "false") == "true"
            charts.append(
                (
                    chart.get(q("chart:class")) + ("/bar" if vertical else "/col"),
                    categories.get(q("table:cell-range-address")),
                    series.get(q("chart:values-cell-range-address")),
                )
            )
        names.append(table.get(q("table:name")))
        sheets[names[-1]] = (rows, charts)
    return names, sheets


# ---- the checks ----


def column_letters(number):
    """The letters of a column counted from 1: 1 is A, 27 is AA."""
    letters = ""
    while number:
        number, rest = divmod(number - 1, 26)
        letters = chr(65 + rest) + letters
    return letters


failures = []


def same(a, b):
    if a is None or b is None:
        return a is b
    if a[0] == "n" and b[0] == "n":
        return round(float(a[1]), 9) == round(float(b[1]), 9)
    return a == b


def check_rows(where, actual, expected):
    if len(actual) != len(expected):
        failures.append("%s: %d rows, expected %d" % (where, len(actual), len(expected)))
    for number, (got, want) in enumerate(zip(actual, expected), 1):
        if len(got) != len(want) or not all(same(g, w) for g, w in zip(got, want)):
            failures.append("%s row %d:\n  got      %r\n  expected %r" % (where, number, got, want))


def run(command, *args, folder=None):
    result = subprocess.run([command, *args], capture_output=True, timeout=120, cwd=folder)
    if result.returncode != 0:
        sys.exit("FAIL: %s %s: exit %d: %s" % (command, " ".join(args), result.returncode,
                                               result.stderr.decode()))


def main():
    reader, command = sys.argv[1], os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as work:
        log, rows = build(HARD + TAIL, torn_after=0)
        with open(os.path.join(work, "result.log"), "wb") as f:
            f.write(log)
        other, other_rows = build([(cp("Сидорова"), cp("Ольга"), b"9")], torn_after=None)
        with open(os.path.join(work, "class-b.log"), "wb") as f:
            f.write(other)

        one = os.path.join(work, "one.xlsx")
        two = os.path.join(work, "two.xlsx")
        run(command, "--xlsx", one, os.path.join(work, "result.log"))
        run(command, "--xlsx", two, "result.log", "class-b.log", folder=work)

        read = (lambda p: read_openpyxl(p)) if reader == "openpyxl" else (
            lambda p: read_libreoffice(p, work))
        chart_kind = "BarChart/col" if reader == "openpyxl" else "chart:bar/col"
        refs = (("'Итоги'!$A$8:$A$18", "'Итоги'!$B$8:$B$18") if reader == "openpyxl"
                else ("Итоги.A8:Итоги.A18", "Итоги.B8:Итоги.B18"))

        names, sheets = read(one)
        if names != ["Записи", "Итоги"]:
            failures.append("sheets: %r" % names)
        else:
            check_rows("Записи", sheets["Записи"][0], [header(rows)] + rows)
            check_rows("Итоги", sheets["Итоги"][0], summary(rows))
            if sheets["Итоги"][1] != [(chart_kind, *refs)]:
                failures.append("chart on Итоги: %r" % sheets["Итоги"][1])
            if sheets["Записи"][1]:
                failures.append("chart on Записи: %r" % sheets["Записи"][1])

        # The records filter and sort by their headings, which stay in view and print on every
        # page; the records print one page wide, the summary on one page, both landscape.
        if reader == "openpyxl":
            last = column_letters(len(header(rows)))
            expected = {
                "Записи": {"filter": "A1:%s%d" % (last, len(rows) + 1), "frozen": "A2",
                           "repeated": "$1:$1", "orientation": "landscape", "pages": (1, 0)},
                "Итоги": {"filter": None, "frozen": None, "repeated": None,
                          "orientation": "landscape", "pages": (1, 1)},
            }
            for name, want in expected.items():
                if layouts.get(name) != want:
                    failures.append("%s set up as %r, expected %r" % (name, layouts.get(name), want))

        # Two logs: a first column names each row's file.
        names, sheets = read(two)
        with_file = [[("s", "Журнал")] + header(rows + other_rows)]
        with_file += [[("s", "result.log")] + r for r in rows]
        with_file += [[("s", "class-b.log")] + r for r in other_rows]
        if names != ["Записи", "Итоги"]:
            failures.append("two logs, sheets: %r" % names)
        else:
            check_rows("two logs, Записи", sheets["Записи"][0], with_file)
            check_rows("two logs, Итоги", sheets["Итоги"][0], summary(rows + other_rows))

    if failures:
        print("FAIL (%s):\n%s" % (reader, "\n".join(failures)))
        return 1
    print("ok: %s read %d records, every name a text cell equal to the name, every count a "
          "number, the chart over the summary" % (reader, len(rows) + len(other_rows)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
