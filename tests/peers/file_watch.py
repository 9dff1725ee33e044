#!/usr/bin/env python3
"""Watches a folder of the Linux file system for files being opened (Linux
inotify, through ctypes), so that a test can see which files a program under
Wine reads, e.g. the sounds it plays on a machine without a sound device.

    file_watch.py DIR LOG

prints "READY 0" once the watch is set, then appends one line per file
opened in DIR (not in its subfolders) to the file LOG, flushed at once:
    OPEN <name>
The test reads LOG while the program runs; the same lines are printed on
standard output for the peer host's STOP.
"""
import ctypes
import ctypes.util
import os
import struct
import sys

IN_OPEN = 0x00000020

libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: file_watch.py DIR LOG")
    folder, log_path = sys.argv[1], sys.argv[2]
    fd = libc.inotify_init()
    if fd < 0:
        sys.exit("inotify_init: %s" % os.strerror(ctypes.get_errno()))
    if libc.inotify_add_watch(fd, folder.encode(), IN_OPEN) < 0:
        sys.exit("inotify_add_watch %s: %s" % (folder, os.strerror(ctypes.get_errno())))
    log = open(log_path, "a", encoding="utf-8")
    print("READY 0", flush=True)
    header = struct.Struct("iIII")
    while True:
        data = os.read(fd, 65536)
        at = 0
        while at + header.size <= len(data):
            _, mask, _, length = header.unpack_from(data, at)
            name = data[at + header.size:at + header.size + length].split(b"\0", 1)[0]
            at += header.size + length
            if mask & IN_OPEN and name:
                line = "OPEN %s" % name.decode("utf-8", "replace")
                log.write(line + "\n")
                log.flush()
                print(line, flush=True)


if __name__ == "__main__":
    main()
