#!/usr/bin/env python3
"""A tool's --help and its manual page's source name the same options and exit statuses.

    help_matches_manual.py PAGE.1.scd TOOL [PAGE.1.scd TOOL ...]
"""
import re
import subprocess
import sys


def help_lists(tool):
    text = subprocess.run([tool, "--help"], check=True, capture_output=True, text=True).stdout
    options, statuses, in_statuses = set(), set(), False
    for line in text.splitlines():
        if line == "Exit status:":
            in_statuses = True
        elif in_statuses and (found := re.match(r"^  (\d+(?:\+N)?)\s", line)):
            statuses.add(found[1])
        elif not line.startswith(" "):
            in_statuses = False
        elif (found := re.match(r"^  (--?[a-z][a-z-]*)", line)):
            options.add(found[1])
    return options, statuses


def manual_lists(page):
    options, statuses, section = set(), set(), None
    with open(page, encoding="utf-8") as source:
        for line in source:
            if line.startswith("# "):
                section = line[2:].strip()
            elif section == "OPTIONS" and (found := re.match(r"^\*(--?[a-z][a-z-]*)\*", line)):
                options.add(found[1])
            elif section == "EXIT STATUS" and (found := re.match(r"^\*(\d+(?:\+N)?)\*$", line)):
                statuses.add(found[1])
    return options, statuses


def differences(what, in_help, in_page):
    said = []
    if in_help - in_page:
        said.append(f"{what} only in --help: {' '.join(sorted(in_help - in_page))}")
    if in_page - in_help:
        said.append(f"{what} only in the manual page: {' '.join(sorted(in_page - in_help))}")
    if not in_help:
        said.append(f"no {what} found in --help")
    return said


def main(arguments):
    faults = []
    for page, tool in zip(arguments[::2], arguments[1::2]):
        help_options, help_statuses = help_lists(tool)
        page_options, page_statuses = manual_lists(page)
        for fault in differences("options", help_options, page_options) + differences(
                "exit statuses", help_statuses, page_statuses):
            faults.append(f"{page}: {fault}")
    for fault in faults:
        print(fault)
    return 1 if faults or not arguments or len(arguments) % 2 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
