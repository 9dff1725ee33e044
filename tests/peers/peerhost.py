#!/usr/bin/env python3
"""Starts scripted peers on request of a test program.

    peerhost.py -- COMMAND ARGS...

listens on a loopback control port, runs COMMAND with the port in the
environment variable VESK_PEERHOST_PORT, and exits with COMMAND's exit code.
A Windows test running under Wine cannot start Linux programs itself, so it
asks this host over a TCP connection, one line per request:

    START script.py ARGS...   ->  OK <id> <rest of the peer's READY line>
                                  or ERR <text>
    STOP <id>                 ->  OK <exit code> <n>, then the n lines the
                                  peer printed after READY
    TELL <id> TEXT            ->  OK 0, once TEXT and a newline are written to
                                  the peer's standard input
    (connection closed)       ->  every peer it started is stopped

A peer is a script in this folder that prints "READY <port> ..." on its first
line of standard output once it listens, and keeps printing one line per
event it wants to report. Every peer listens on 127.0.0.1 only.

A test may stop a peer and start one again on its port (--port N), as a
server that goes away and comes back. In between, the port is free for any
other socket on the machine: a listener of another test, or a connection's
local end. So the host holds it: when a peer that shares its port (its
listener has SO_REUSEADDR and SO_REUSEPORT) is stopped, the host binds a
socket of its own, sharing the same way, to that port first, and does not
listen on it, so a connection is refused as if the port were free. The hold
ends once a peer started with --port N is ready, or when the host ends.
"""
import os
import shlex
import socket
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Every peer started, so that none outlives the test: a peer still running
# would hold ctest's output pipe and make it wait for its time-out.
ALL_PEERS = []
ALL_LOCK = threading.Lock()
# Ports of stopped peers, held until a peer is started on them again.
HELD = {}
HELD_LOCK = threading.Lock()


def shared_socket():
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    return s


def hold_port(ready):
    """Binds a socket to the port of a peer's READY line, beside the peer's
    own listener; a peer that does not share its port is left alone."""
    words = ready.split()
    if len(words) < 2 or not words[1].isdigit():
        return
    port = int(words[1])
    s = shared_socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        s.close()
        return
    with HELD_LOCK:
        old = HELD.pop(port, None)
        HELD[port] = s
    if old:
        old.close()


def release_port(argv):
    """Lets go of the port a peer was started on with --port N."""
    if "--port" not in argv[:-1]:
        return
    try:
        port = int(argv[argv.index("--port") + 1])
    except ValueError:
        return
    with HELD_LOCK:
        s = HELD.pop(port, None)
    if s:
        s.close()


class Peer:
    def __init__(self, argv):
        self.proc = subprocess.Popen(
            [sys.executable, *argv], cwd=HERE, stdout=subprocess.PIPE,
            stdin=subprocess.PIPE, text=True, encoding="latin-1", bufsize=1)
        self.ready = self.proc.stdout.readline().rstrip("\n")
        self.lines = []
        self.reader = threading.Thread(target=self._drain, daemon=True)
        self.reader.start()
        with ALL_LOCK:
            ALL_PEERS.append(self)

    def _drain(self):
        for line in self.proc.stdout:
            self.lines.append(line.rstrip("\n"))

    def tell(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()

    def stop(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.reader.join(5)
        return self.proc.returncode


def serve_client(conn):
    peers = {}
    next_id = 1
    f = conn.makefile("rw", encoding="latin-1", newline="\n")
    try:
        for line in f:
            words = shlex.split(line.strip())
            if not words:
                continue
            if words[0] == "START" and len(words) >= 2:
                script = os.path.basename(words[1])
                if not os.path.isfile(os.path.join(HERE, script)):
                    f.write("ERR no peer %s\n" % script)
                else:
                    p = Peer([script, *words[2:]])
                    release_port(words[2:])
                    if not p.ready.startswith("READY"):
                        p.stop()
                        f.write("ERR peer did not start: %s\n" % p.ready)
                    else:
                        peers[next_id] = p
                        f.write("OK %d %s\n" % (next_id, p.ready[5:].strip()))
                        next_id += 1
            elif words[0] == "TELL" and len(words) >= 2 and int(words[1]) in peers:
                try:
                    peers[int(words[1])].tell(line.strip().split(None, 2)[2]
                                              if len(words) > 2 else "")
                    f.write("OK 0\n")
                except OSError as e:
                    f.write("ERR peer did not take the line: %s\n" % e)
            elif words[0] == "STOP" and len(words) == 2 and int(words[1]) in peers:
                p = peers.pop(int(words[1]))
                hold_port(p.ready)
                rc = p.stop()
                f.write("OK %d %d\n" % (rc, len(p.lines)))
                for l in p.lines:
                    f.write(l + "\n")
            else:
                f.write("ERR bad request\n")
            f.flush()
    except (OSError, ValueError):
        pass
    finally:
        for p in peers.values():
            p.stop()
        conn.close()


def main():
    if "--" not in sys.argv:
        sys.exit("usage: peerhost.py -- COMMAND ARGS...")
    command = sys.argv[sys.argv.index("--") + 1:]
    srv = socket.socket()
    srv.bind(("127.0.0.1", 0))
    srv.listen(8)
    port = srv.getsockname()[1]

    def accept_loop():
        while True:
            try:
                conn, _ = srv.accept()
            except OSError:
                # Closed at the end of the run: stop. Any other failure (a
                # connection aborted before it was taken, a short lack of
                # descriptors under load) must not leave later tests without
                # a peer host.
                if srv.fileno() == -1:
                    return
                time.sleep(0.01)
                continue
            threading.Thread(target=serve_client, args=(conn,), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    env = dict(os.environ, VESK_PEERHOST_PORT=str(port))
    rc = subprocess.call(command, env=env)
    srv.close()
    with ALL_LOCK:
        left = list(ALL_PEERS)
    for p in left:
        p.stop()
    sys.exit(rc)


if __name__ == "__main__":
    main()
