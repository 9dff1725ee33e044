#!/usr/bin/env python3
"""Which translation units include <windows.h> and which include GoogleTest,
directly or through the project's own headers.

    precompiled_units.py ROOT SOURCE...

Prints one line per source given: "W S G PATH", W being 1 when the unit may
start with a precompiled <windows.h> without any change of meaning (it
includes it anyway, and none of the socket headers that must come before it),
S being 1 when it includes <winsock2.h> or another socket header (which bring
<windows.h> after them), G being 1 when it includes <gtest/gtest.h> (itself
or through GoogleMock).
A quoted include is looked for beside the including file, then by its name
anywhere in the project; a name that several headers carry counts only when
every one of them includes the header. Used by the builds to give their units
precompiled system headers (cmake/VeskPch.cmake).
"""
import os
import re
import sys

INCLUDE = re.compile(rb'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
WINDOWS = {"windows.h"}
GTEST = {"gtest/gtest.h", "gmock/gmock.h"}
# Headers that must precede <windows.h>, or that change what it declares.
BEFORE = {"winsock2.h", "ws2tcpip.h", "winsock.h", "mswsock.h"}


def main():
    root = os.path.abspath(sys.argv[1])
    by_name = {}
    for base, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in ("build", ".git")]
        for f in files:
            if f.endswith((".h", ".hpp", ".inl")):
                by_name.setdefault(f.lower(), []).append(os.path.join(base, f))

    memo = {}

    def scan(path, stack):
        """(includes windows.h, includes a header that must precede it,
        includes GoogleTest)"""
        path = os.path.normpath(path)
        if path in memo:
            return memo[path]
        if path in stack:
            return (False, False, False)
        stack.add(path)
        windows = before = gtest = False
        try:
            text = open(path, "rb").read()
        except OSError:
            text = b""
        for kind, name in INCLUDE.findall(text):
            name = name.decode("latin-1").replace("\\", "/")
            leaf = name.rsplit("/", 1)[-1].lower()
            if kind == b"<":
                gtest |= name in GTEST
                windows |= leaf in WINDOWS
                before |= leaf in BEFORE
                if leaf in BEFORE:
                    windows = True
                continue
            beside = os.path.join(os.path.dirname(path), name)
            candidates = [beside] if os.path.isfile(beside) else by_name.get(leaf, [])
            if not candidates:
                continue
            results = [scan(c, stack) for c in candidates]
            windows |= all(r[0] for r in results)
            before |= any(r[1] for r in results)
            gtest |= all(r[2] for r in results)
        stack.discard(path)
        memo[path] = (windows, before, gtest)
        return memo[path]

    for source in sys.argv[2:]:
        windows, before, gtest = scan(os.path.abspath(source), set())
        print("%d %d %d %s" % (1 if windows and not before else 0, 1 if before else 0,
                                1 if gtest else 0, source))


if __name__ == "__main__":
    main()
