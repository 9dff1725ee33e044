#!/usr/bin/env python3
"""The smallest peer: accepts connections on 127.0.0.1 and echoes every byte
back, reporting "CONNECTED" and "CLOSED <bytes>" lines. Used to check the
peer host itself."""
import socket
import sys

srv = socket.socket()
srv.bind(("127.0.0.1", 0))
srv.listen(4)
print("READY %d" % srv.getsockname()[1], flush=True)
while True:
    conn, _ = srv.accept()
    print("CONNECTED", flush=True)
    total = 0
    while True:
        data = conn.recv(65536)
        if not data:
            break
        total += len(data)
        conn.sendall(data)
    conn.close()
    print("CLOSED %d" % total, flush=True)
