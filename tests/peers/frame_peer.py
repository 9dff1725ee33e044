#!/usr/bin/env python3
"""A scripted peer speaking the message frame: a 32-bit little-endian body
length, one kind byte, the body.

    frame_peer.py [--echo] [--rcvbuf BYTES] [--slow CHUNK:MS]

prints "READY <data port> <control port>", both on 127.0.0.1. It accepts any
number of connections on the data port; the newest is the current one. It
records every frame it receives (in arrival order over all connections) and,
with --echo, sends each back at once. --slow reads at most CHUNK bytes and then
sleeps MS milliseconds; --rcvbuf shrinks the receive buffer of accepted
connections, so that a fast sender really has to wait.

The control port takes one command per line and answers one line, "OK ..."
or "ERR ...". Hex arguments may be "-" for no bytes.

    CONNS                      OK <connections accepted>
    WAITCONNS <n> <ms>         OK <count> or TIMEOUT <count>
    COUNT                      OK <frames received>
    WAITFRAMES <n> <ms>        OK <count> or TIMEOUT <count>
    FRAME <i>                  OK <conn> <kind> <length> <crc32> <hex or ->
    BYTES                      OK <bytes received on the current connection>
    WAITCLOSED <conn> <ms>     OK <how> (eof, reset or local) or TIMEOUT
    SEND <kind> <hex>          one frame
    SENDMANY <kind>:<hex> ...  several frames in one write
    SENDSPLIT <kind> <hex> <ms>  one frame a byte at a time, MS apart
    SENDHEADER <length> <kind> [<hex>]  a header, then (part of) a body
    RAW <hex>                  the bytes as they are, framed or not
    RANDOM <n> <seed>          n pseudo-random bytes (the same for a seed)
    SENDBIG <kind> <length>    one frame with a generated body; OK <crc32>
    BLAST <n> <kind> <hex>     n copies of one frame in one write
    SLOW <chunk> <ms>          read slowly from now on (0 0: at full speed)
    CLOSE [<conn>]             close the current (or that) connection, orderly
    RESET [<conn>]             reset the current (or that) connection
"""
import argparse
import socket
import struct
import sys
import threading
import time
import zlib

lock = threading.Condition()
conns = []          # Conn objects, in accept order
frames = []         # (conn number, kind, body) in arrival order
slow = [0, 0]       # chunk, ms


def crc32(data):
    return zlib.crc32(data) & 0xFFFFFFFF


def frame(kind, body):
    return struct.pack("<IB", len(body), kind) + body


def log(text):
    print(text, flush=True)


class Conn:
    def __init__(self, number, sock, echo):
        self.number = number
        self.sock = sock
        self.echo = echo
        self.send_lock = threading.Lock()
        self.closed = None
        self.received = 0

    def send(self, data):
        with self.send_lock:
            self.sock.sendall(data)

    def recv_exactly(self, n):
        out = bytearray()
        while len(out) < n:
            chunk, ms = slow
            want = n - len(out)
            if chunk:
                want = min(want, chunk)
            data = self.sock.recv(min(want, 1 << 20))
            if not data:
                raise EOFError
            out += data
            with lock:
                self.received += len(data)
            if chunk and ms:
                time.sleep(ms / 1000.0)
        return bytes(out)

    def run(self):
        how = "eof"
        try:
            while True:
                length, kind = struct.unpack("<IB", self.recv_exactly(5))
                body = self.recv_exactly(length) if length else b""
                with lock:
                    frames.append((self.number, kind, body))
                    lock.notify_all()
                log("FRAME %d %d %d" % (self.number, kind, length))
                if self.echo:
                    self.send(frame(kind, body))
        except EOFError:
            pass
        except ConnectionResetError:
            how = "reset"
        except OSError:
            how = "local"
        with lock:
            if self.closed is None:
                self.closed = how
            lock.notify_all()
        log("CLOSED %d %s" % (self.number, how))


def wait_for(predicate, ms):
    deadline = time.monotonic() + ms / 1000.0
    with lock:
        while not predicate():
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            lock.wait(left)
    return True


def unhex(text):
    return b"" if text == "-" else bytes.fromhex(text)


def current():
    with lock:
        if not conns:
            raise ValueError("no connection")
        return conns[-1]


def command(words):
    op = words[0].upper()
    counted = {"CONNS": conns, "WAITCONNS": conns, "COUNT": frames, "WAITFRAMES": frames}
    if op in counted:
        items = counted[op]
        ok = True
        if op.startswith("WAIT"):
            n, ms = int(words[1]), int(words[2])
            ok = wait_for(lambda: len(items) >= n, ms)
        with lock:
            return "%s %d" % ("OK" if ok else "TIMEOUT", len(items))
    if op == "FRAME":
        with lock:
            number, kind, body = frames[int(words[1])]
        shown = body.hex() if 0 < len(body) <= 1024 else "-"
        return "OK %d %d %d %d %s" % (number, kind, len(body), crc32(body), shown)
    if op == "BYTES":
        c = current()
        with lock:
            return "OK %d" % c.received
    if op == "WAITCLOSED":
        number, ms = int(words[1]), int(words[2])
        with lock:
            c = conns[number - 1]
        if wait_for(lambda: c.closed is not None, ms):
            return "OK %s" % c.closed
        return "TIMEOUT"
    if op == "SEND":
        current().send(frame(int(words[1]), unhex(words[2])))
        return "OK"
    if op == "SENDMANY":
        data = b""
        for item in words[1:]:
            kind, _, body = item.partition(":")
            data += frame(int(kind), unhex(body or "-"))
        current().send(data)
        return "OK"
    if op == "SENDSPLIT":
        c = current()
        data = frame(int(words[1]), unhex(words[2]))
        for i in range(len(data)):
            c.send(data[i:i + 1])
            time.sleep(int(words[3]) / 1000.0)
        return "OK"
    if op == "SENDHEADER":
        data = struct.pack("<IB", int(words[1]), int(words[2]))
        if len(words) > 3:
            data += unhex(words[3])
        current().send(data)
        return "OK"
    if op == "RAW":
        current().send(unhex(words[1]))
        return "OK"
    if op == "RANDOM":
        import random
        rng = random.Random(int(words[2]))
        current().send(bytes(rng.randrange(256) for _ in range(int(words[1]))))
        return "OK"
    if op == "SENDBIG":
        length = int(words[2])
        pattern = bytes((i * 7 + 3) & 0xFF for i in range(251))
        body = (pattern * (length // 251 + 1))[:length]
        current().send(frame(int(words[1]), body))
        return "OK %d" % crc32(body)
    if op == "BLAST":
        current().send(frame(int(words[2]), unhex(words[3])) * int(words[1]))
        return "OK"
    if op == "SLOW":
        slow[0], slow[1] = int(words[1]), int(words[2])
        return "OK"
    if op in ("CLOSE", "RESET"):
        if len(words) > 1:
            with lock:
                c = conns[int(words[1]) - 1]
        else:
            c = current()
        # The reader thread is blocked in recv, which keeps the socket alive
        # past close(): shut the reading side first to wake it.
        if op == "RESET":
            c.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            how = socket.SHUT_RD
        else:
            how = socket.SHUT_RDWR
        try:
            c.sock.shutdown(how)
        except OSError:
            pass
        c.sock.close()
        with lock:
            if c.closed is None:
                c.closed = "local"
            lock.notify_all()
        return "OK"
    return "ERR unknown command"


def serve_control(sock):
    f = sock.makefile("rw", encoding="latin-1", newline="\n")
    try:
        for line in f:
            words = line.split()
            if not words:
                continue
            try:
                reply = command(words)
            except (ValueError, IndexError, OSError) as e:
                reply = "ERR %s" % e
            f.write(reply + "\n")
            f.flush()
    except OSError:
        pass
    sock.close()


def accept_data(server, echo):
    while True:
        sock, _ = server.accept()
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with lock:
            c = Conn(len(conns) + 1, sock, echo)
            conns.append(c)
            lock.notify_all()
        log("CONNECTED %d" % c.number)
        threading.Thread(target=c.run, daemon=True).start()


def accept_control(server):
    while True:
        sock, _ = server.accept()
        threading.Thread(target=serve_control, args=(sock,), daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--echo", action="store_true")
    parser.add_argument("--rcvbuf", type=int, default=0)
    parser.add_argument("--slow", default="0:0")
    args = parser.parse_args()
    slow[0], slow[1] = (int(x) for x in args.slow.split(":"))

    data = socket.socket()
    if args.rcvbuf:
        data.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, args.rcvbuf)
    data.bind(("127.0.0.1", 0))
    data.listen(16)
    control = socket.socket()
    control.bind(("127.0.0.1", 0))
    control.listen(4)
    threading.Thread(target=accept_data, args=(data, args.echo), daemon=True).start()
    threading.Thread(target=accept_control, args=(control,), daemon=True).start()
    print("READY %d %d" % (data.getsockname()[1], control.getsockname()[1]), flush=True)
    threading.Event().wait()


if __name__ == "__main__":
    sys.exit(main())
