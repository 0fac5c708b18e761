#!/usr/bin/python3
"""The player as a screen reader sees it, over AT-SPI (pyatspi).

  atspi.py tree WINDOW             prints WINDOW's accessible tree: role, name, value
  atspi.py check WINDOW            fails unless every control of WINDOW has a name and the
                                   role its kind of widget should have
  atspi.py press WINDOW NAME       runs the first action of WINDOW's control named NAME
  atspi.py value WINDOW NAME       prints the control's value
  atspi.py focused WINDOW          prints the name of WINDOW's control that has the focus
  atspi.py items WINDOW NAME       prints the names of the items of WINDOW's list NAME
  atspi.py watch WINDOW DESCRIPTION FILE
                                   writes each new name that the control described so
                                   announces into FILE, a line each ("ready" first)
"""
import sys

import pyatspi

# The roles every control of the skinned windows may have, by the kind of control; a control
# outside these (a "filler", an "unknown") is a fault.
ROLES = {"push button", "toggle button", "check box", "slider", "label", "list", "list item",
         "text", "image", "frame", "separator", "panel", "combo box", "dialog", "menu item",
         "scroll bar"}
CONTAINERS = {"scroll pane", "viewport"}


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Velora":
            return app
    names = [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None]
    sys.exit(f"no application Velora on the accessibility bus, only {names}")


def window(title):
    for win in application():
        if win is not None and win.name == title:
            return win
    sys.exit(f"no window {title!r}")


def value(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    text = f"[{node.getRoleName()}] {node.name!r}"
    shown = value(node)
    if shown is not None:
        text += f" value={shown:g}"
    if node.description:
        text += f" ({node.description})"
    return text


def find(win, name):
    for node, _ in walk(win):
        if node.name == name:
            return node
    sys.exit(f"no control {name!r} in {win.name!r}")


def main():
    command, title = sys.argv[1], sys.argv[2]
    win = window(title)
    if command == "tree":
        for node, depth in walk(win):
            print("  " * depth + describe(node))
    elif command == "check":
        faults = []
        if win.getRoleName() not in ("frame", "dialog"):
            faults.append(f"the window is a {win.getRoleName()!r}")
        for node, depth in walk(win):
            role = node.getRoleName()
            if depth == 0 or role in CONTAINERS or role == "list item":
                continue
            if not node.name:
                faults.append(f"a {role} without a name")
            if role not in ROLES:
                faults.append(f"{node.name!r} is a {role!r}")
        for fault in faults:
            print(fault)
        sys.exit(1 if faults else 0)
    elif command == "press":
        find(win, sys.argv[3]).queryAction().doAction(0)
    elif command == "value":
        print(f"{value(find(win, sys.argv[3])):g}")
    elif command == "focused":
        for node, _ in walk(win):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                print(node.name)
    elif command == "items":
        for node in find(win, sys.argv[3]):
            if node is not None and node.getRoleName() == "list item":
                print(node.name)
    elif command == "watch":
        described, out = sys.argv[3], sys.argv[4]

        def changed(event):
            if event.source.description == described:
                with open(out, "a") as f:
                    f.write(f"{event.source.name}\n")

        pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
        with open(out, "a") as f:
            f.write("ready\n")
        pyatspi.Registry.start()


main()
