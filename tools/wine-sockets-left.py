#!/usr/bin/env python3
"""Counts the TCP connections that Wine's servers hold whose peer has closed
(CLOSE_WAIT). A program terminated while one of its threads waits on a
socket leaves its socket in the server, and the server polls such a socket
without pause for as long as it runs: every later test on that server is
slowed. Prints the count and, with -v, the connections."""
import os
import sys


def close_wait_inodes():
    found = {}
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            lines = open(table).read().splitlines()[1:]
        except OSError:
            continue
        for line in lines:
            fields = line.split()
            if fields[3] == "08":  # CLOSE_WAIT
                found[fields[9]] = (fields[1], fields[2])
    return found


def main():
    inodes = close_wait_inodes()
    held = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if open("/proc/%s/comm" % pid).read().strip() not in ("wineserver", "wineserver64"):
                continue
            for fd in os.listdir("/proc/%s/fd" % pid):
                target = os.readlink("/proc/%s/fd/%s" % (pid, fd))
                if target.startswith("socket:[") and target[8:-1] in inodes:
                    held.append((pid, inodes[target[8:-1]]))
        except OSError:
            continue
    print(len(held))
    if "-v" in sys.argv[1:]:
        for pid, (local, remote) in held:
            print("  wineserver %s: %s -> %s" % (pid, local, remote), file=sys.stderr)


main()
