#!/usr/bin/env python3
"""A loopback listener that never answers a connect: its accept queue is full
and it never accepts, so the kernel drops every further SYN and a connect to it
neither completes nor fails (until the client gives up).

    stall_peer.py

prints "READY <port>" once a probe connect has been seen to hang.
"""
import select
import socket
import sys
import threading

server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(0)
port = server.getsockname()[1]

# With a backlog of 0 the queue holds one connection: fill it, and check that
# the next connect really hangs.
filler = socket.create_connection(("127.0.0.1", port), timeout=5)
probe = socket.socket()
probe.setblocking(False)
probe.connect_ex(("127.0.0.1", port))
_, writable, _ = select.select([], [probe], [], 0.5)
if writable:
    sys.exit("the listener's queue did not fill")
print("READY %d" % port, flush=True)
threading.Event().wait()
