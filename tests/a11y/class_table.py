"""What a screen reader reads of the class window: its table's rows and its summary.

Prints the table's rows in the order shown, one a line, the cells joined by "|"; then each
figure of the summary and the chart as the reader names them, one a line after "--". Exits
non-zero when the window, its table or a summary's name is not there for a reader.

Run with Debian's own Python (its pyatspi), inside a D-Bus session with the accessibility bus
up. Argument: the window's title.
"""
import sys

import pyatspi

from tree import children, walk

TITLE = sys.argv[1]
TABLE = "Результаты участников"
FIGURES = ("Участников:", "Закончили тест:", "Не закончили:", "Средний результат:", "Медиана:")
CHART = "Диаграмма результатов"


def window():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        for frame in children(app):
            if frame.name == TITLE:
                return frame
    sys.exit(f"no window named {TITLE!r} for a screen reader")


def main():
    frame = window()
    tables = [acc for acc in walk(frame) if acc.getRole() == pyatspi.ROLE_TABLE]
    named = [table for table in tables if table.name == TABLE]
    if not named:
        sys.exit(f"no table named {TABLE!r}: {[table.name for table in tables]}")
    table = named[0].queryTable()
    for row in range(table.nRows):
        cells = [table.getAccessibleAt(row, column) for column in range(table.nColumns)]
        print("|".join(cell.name if cell is not None else "" for cell in cells).rstrip("|"))
    print("--")
    names = [acc.name for acc in walk(frame)]
    for figure in FIGURES:
        spoken = [name for name in names if name.startswith(figure + " ")]
        if not spoken:
            sys.exit(f"the summary's {figure!r} has no name a reader speaks")
        print(spoken[0])
    charts = [acc for acc in walk(frame) if acc.name == CHART]
    if not charts or not charts[0].description:
        sys.exit("the chart has no name and description for a reader")
    print(f"{charts[0].name}: {charts[0].description}")


main()
