#!/usr/bin/python3
"""The workbook of ulmarika-results as it prints, from LibreOffice Calc headless.

    printed.py ULMARIKA-RESULTS [SCREENSHOT-FOLDER]

A class of 120 records, each with three finishes, is written as a workbook and converted to
PDF, every sheet in turn. Each page of the records must hold the headings and every column
to the last finish's (one page wide, the header row on every page); the summary with its
chart must take exactly one page, after them; every page is landscape. The pages are kept as
PNG images in the screenshot folder, to be looked at.
"""

import os
import signal
import subprocess
import sys
import tempfile

RECORDS = 120
LAST_HEADING = "Результат завершения 3"


def run(command, timeout=120, **kwargs):
    # Its own session, so that LibreOffice and all it starts can be ended together.
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               start_new_session=True, **kwargs)
    try:
        output, _ = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        sys.exit("FAIL: %s did not finish within %d s" % (command[0], timeout))
    if process.returncode != 0:
        sys.exit("FAIL: %s: exit %d: %s" % (" ".join(command), process.returncode,
                                            output.decode(errors="replace")))
    return output.decode(errors="replace")


def page_text(pdf, page):
    return run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), pdf, "-"])


def main():
    command = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    failures = []
    with tempfile.TemporaryDirectory() as work:
        log = b"".join(
            b"\r\n" + ("Участник%03d Ученик" % i).encode("cp1251") + b" " +
            str(i % 4).encode() + str(4 + i % 3).encode() + str(7 + i % 3).encode()
            for i in range(1, RECORDS + 1))
        with open(os.path.join(work, "result.log"), "wb") as f:
            f.write(log)
        book = os.path.join(work, "class.xlsx")
        run([command, "--xlsx", book, os.path.join(work, "result.log")])
        run(["soffice", "-env:UserInstallation=file://" + os.path.join(work, "profile"),
             "--headless", "--norestore", "--convert-to", "pdf", "--outdir", work, book])
        pdf = os.path.join(work, "class.pdf")

        info = run(["pdfinfo", pdf])
        pages = int(next(l.split()[-1] for l in info.splitlines() if l.startswith("Pages:")))
        size = next(l for l in info.splitlines() if l.startswith("Page size:")).split()
        width, height = float(size[2]), float(size[4])
        if width <= height:
            failures.append("pages are not landscape: %s x %s" % (width, height))

        texts = [page_text(pdf, page) for page in range(1, pages + 1)]
        summary = [n for n, text in enumerate(texts, 1) if "Средний результат" in text]
        records = [n for n in range(1, pages + 1) if n not in summary]
        if summary != [pages]:
            failures.append("the summary takes pages %r of %d, not the last one alone" %
                            (summary, pages))
        elif "Результаты теста" not in texts[-1]:
            failures.append("the chart is not on the summary's page:\n" + texts[-1])
        if len(records) < 2:
            failures.append("the records take %d page(s); the test wants them over several" %
                            len(records))
        seen = set()
        for n in records:
            text = texts[n - 1]
            if "Участник" not in text.split("\n", 2)[0] + text.split("\n", 2)[1]:
                failures.append("page %d does not start with the headings:\n%s" % (n, text))
            if LAST_HEADING not in text:
                failures.append("page %d lacks the last column, %s:\n%s" % (n, LAST_HEADING,
                                                                           text))
            seen.update(i for i in range(1, RECORDS + 1) if "Участник%03d" % i in text)
        if len(seen) != RECORDS:
            failures.append("the pages hold %d of the %d records" % (len(seen), RECORDS))

        if shots:
            os.makedirs(shots, exist_ok=True)
            run(["pdftoppm", "-png", "-r", "60", pdf, os.path.join(shots, "workbook-page")])

    if failures:
        print("FAIL:\n" + "\n".join(failures))
        return 1
    print("ok: %d pages, landscape; the records on %d, each one page wide under the headings; "
          "the summary and its chart on the last" % (pages, len(records)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
