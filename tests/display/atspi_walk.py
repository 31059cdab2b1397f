#!/usr/bin/python3
"""Walks the accessibility tree of a running Quillmark over the AT-SPI bus and checks it.

    atspi_walk.py <pid> <expect file>

Prints the tree of the program's window as a screen reader finds it: one line per object
that shows on the screen, its role and its name; a table with its row count and its first
rows. The expect file says what must be there, one line each:

    button <name>            a push button of that name shows, enabled
    table <name> <rows>      a table of that name shows, with that many rows
    row <table> <n> <text>   row n (from 1) of that table reads text
    text <name>              an editable text of that name shows
    shows <name>             something of that name shows
    hidden <name>            nothing of that name shows
    focused <name>           the object of that name has the keyboard focus

Every control that shows (button, check box, text, table) must have a name. No object may
be named by the password in QMK_HIDDEN_PASSWORD (which is never printed). Ends with 1,
after saying what is wrong, when anything is missing.
"""

import os
import sys
import time

import pyatspi

CONTROL_ROLES = {"push button", "check box", "text", "table", "entry", "toggle button"}
ROWS_SHOWN = 5


def find_application(pid, seconds=20):
    """The program's application object, once it has registered on the bus."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.2)
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def table_rows(node):
    table = node.queryTable()
    rows = []
    for row in range(table.nRows):
        cell = table.getAccessibleAt(row, 0)
        rows.append(cell.name if cell is not None else "")
    return rows


def walk(node, depth, found, out):
    """Records every showing object in found (by role and name) and prints it."""
    role = node.getRoleName()
    name = node.name or ""
    entry = {"role": role, "name": name, "node": node}
    line = f"{'  ' * depth}[{role}] {name!r}"
    if role == "table":
        entry["rows"] = table_rows(node)
        shown = ", ".join(repr(r) for r in entry["rows"][:ROWS_SHOWN])
        more = ", ..." if len(entry["rows"]) > ROWS_SHOWN else ""
        line += f" rows={len(entry['rows'])}: {shown}{more}"
    states = node.getState()
    if role == "push button" and not states.contains(pyatspi.STATE_ENABLED):
        line += " (disabled)"
    if states.contains(pyatspi.STATE_FOCUSED):
        line += " (focused)"
    found.append(entry)
    out.append(line)
    if role == "table":
        return  # its cells are its rows, listed above
    for child in node:
        if child is not None and showing(child):
            walk(child, depth + 1, found, out)


def check(found, expectations, password):
    problems = []
    by_role = {}
    for entry in found:
        by_role.setdefault(entry["role"], {})[entry["name"]] = entry
    tables = by_role.get("table", {})
    for line in expectations:
        kind, _, rest = line.partition(" ")
        if kind == "button":
            button = by_role.get("push button", {}).get(rest)
            if button is None:
                problems.append(f"no button named {rest!r}")
            elif not button["node"].getState().contains(pyatspi.STATE_ENABLED):
                problems.append(f"the button {rest!r} is disabled")
        elif kind == "table":
            name, _, rows = rest.rpartition(" ")
            table = tables.get(name)
            if table is None:
                problems.append(f"no table named {name!r}")
            elif len(table["rows"]) != int(rows):
                problems.append(f"the table {name!r} has {len(table['rows'])} rows, not {rows}")
        elif kind == "row":
            name, number, text = rest.split(" ", 2)
            rows = tables.get(name, {}).get("rows", [])
            index = int(number) - 1
            if index >= len(rows) or rows[index].strip() != text:
                problems.append(f"row {number} of {name!r} does not read {text!r}")
        elif kind == "text":
            if rest not in by_role.get("text", {}) and rest not in by_role.get("entry", {}):
                problems.append(f"no editable text named {rest!r}")
        elif kind == "shows":
            if not any(entry["name"] == rest for entry in found):
                problems.append(f"nothing named {rest!r} shows")
        elif kind == "hidden":
            if any(entry["name"] == rest for entry in found):
                problems.append(f"{rest!r} shows")
        elif kind == "focused":
            named = [e for e in found if e["name"] == rest]
            if not any(e["node"].getState().contains(pyatspi.STATE_FOCUSED) for e in named):
                problems.append(f"{rest!r} does not have the focus")
        else:
            problems.append(f"cannot read the expectation {line!r}")
    for entry in found:
        if entry["role"] in CONTROL_ROLES and not entry["name"].strip():
            problems.append(f"a {entry['role']} has no name")
    if password and any(password in entry["name"] for entry in found):
        problems.append("an object is named by the hidden password")
    return problems


def main():
    pid = int(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as f:
        expectations = [line.rstrip("\n") for line in f if line.strip()]
    app = find_application(pid)
    if app is None:
        print(f"FAIL: no application of process {pid} on the accessibility bus")
        return 1
    found, out = [], []
    print(f"[application] {app.name!r}")
    for window in app:
        if window is not None and showing(window):
            walk(window, 1, found, out)
    print("\n".join(out))
    problems = check(found, expectations, os.environ.get("QMK_HIDDEN_PASSWORD", ""))
    for problem in problems:
        print(f"FAIL: {problem}")
    if not problems:
        print(f"accessibility tree: all {len(expectations)} expectations met")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
