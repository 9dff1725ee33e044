#!/usr/bin/env python3
"""Checks the build rules of the drawing scripts: every rule of a build tree
that runs a Python script of the source tree must list, as its inputs, every
module of the source tree that the script loads, so that editing a helper
draws again what it helps to draw.

    check_build_inputs.py BUILD_DIR SOURCE_DIR

Reads BUILD_DIR/build.ninja; loads each script (its main part does not run)
with this Python and lists the modules it brought in from SOURCE_DIR. Prints
one line per rule and one per missing input; exits 1 when an input is
missing or no rule runs a script of the source tree.
"""
import os
import re
import subprocess
import sys

LOADED = r"""
import os, runpy, sys
script, source = sys.argv[1], sys.argv[2]
runpy.run_path(script, run_name="build_input_check")
for module in list(sys.modules.values()):
    path = getattr(module, "__file__", None)
    if path and os.path.realpath(path).startswith(source + os.sep):
        print(os.path.realpath(path))
"""


def rules(build_file):
    """(inputs, command) of every custom command of the build file."""
    with open(build_file, encoding="utf-8") as f:
        text = f.read().replace("$\n", "")
    found = []
    inputs = None
    for line in text.splitlines():
        head = re.match(r"build (.*?[^$]): CUSTOM_COMMAND(.*)$", line)
        if head:
            deps = head.group(2).split("||")[0].replace("|", " ")
            inputs = set(deps.split())
            continue
        if inputs is not None and line.startswith("  COMMAND = "):
            found.append((inputs, line[len("  COMMAND = "):]))
            inputs = None
        elif not line.startswith("  "):
            inputs = None
    return found


def main():
    build_dir, source_dir = sys.argv[1], os.path.realpath(sys.argv[2])
    checked = 0
    missing = 0
    for inputs, command in rules(os.path.join(build_dir, "build.ninja")):
        listed = {os.path.realpath(p) for p in inputs}
        for word in command.split():
            script = os.path.realpath(word)
            if not word.endswith(".py") or not script.startswith(source_dir + os.sep):
                continue
            if not os.path.isfile(script):
                continue
            loaded = subprocess.run([sys.executable, "-c", LOADED, script, source_dir],
                                    capture_output=True, text=True, cwd=os.path.dirname(script))
            if loaded.returncode != 0:
                print("cannot load %s:\n%s" % (script, loaded.stderr))
                missing += 1
                continue
            checked += 1
            print("rule of %s" % os.path.relpath(script, source_dir))
            for module in sorted(set(loaded.stdout.split())):
                if module not in listed:
                    print("  missing input %s" % os.path.relpath(module, source_dir))
                    missing += 1
    if checked == 0:
        print("no rule runs a script of %s" % source_dir)
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
