#!/usr/bin/env python3
"""Scripted game server for the card-game client, on 127.0.0.1 only.

    game_server.py [--table QTZMsg.ini] [--mode text|packet] [--ticket T]
                   [--no-validate] [--script FILE] [--do "CMD;; CMD"]
                   [--game SEED [--show-card N] [--cut-game G --cut-after P]
                    [--match-wait] [--no-total]]
                   [--room [--room-nick NICK] [--room-refuse] [--room-cut MS]
                           [--room-seat-delay MS] [--room-late-chat TEXT]
                           [--room-unasked-ak] [--room-foreign]]

It speaks the game protocol in text frames and in packet frames, the packet
form built from its own reading of the message-id table (game_wire.py).
For every connection it:
  - records each frame it receives as one line
        RECV <text|packet> <name> <values>
    where values are the request's values in order (text: the attribute
    values of every body element in document order; packet: its fields),
    each percent-encoded and joined by ","; frames it cannot read are
        RECV <kind> ? <hex of the body>
  - answers PlayerInfoValidate with ValidateSuccess (ValidateFailed when
    --ticket is given and the validation differs; no answer with
    --no-validate), in the form the request came in, and echoes every
    PingData in the form it came in;
  - runs the scenario (a file in game_scenarios/, then --do), one command
    per line (or per ";;" in --do):
        mode text|packet     the form of the messages "send" writes
        expect NAME [N]      wait until N requests (default 1) named NAME
                             have arrived on this connection
        send <GameMessage...>   one message in the current form
        text <GameMessage...>   one message as text whatever the form
        packet <GameMessage...> one message as a packet whatever the form
        raw KIND HEX         one frame of that kind with that body
        pause MS             a pause on the server's side
        await                wait for a line on standard input (the test's
                             TELL): a step that must follow what the test
                             has seen
        close                close this connection
        # ...                a comment
With --game it runs whole games instead of a scenario (game_table.py): the
client validated on the first connection gets a desk with two robot seats
and plays game after game, dealt from a shuffle seeded with SEED; the desk's
ShowCard value is N (0 by default); in game G, after P plays, the server cuts
the link and answers the client's next PlayerInfoValidate with RestorePlayer.
In every mode Leaving is answered with AnswerLeave.
With --room it also serves the lobby's room connections (room_service.py):
a connection whose first frame is the lobby's "PlayerValidate" is a room
connection, and the card-game client's PlayerInfoValidate is accepted only
with the ticket that its player's room connection showed (it is answered
with ValidateFailed otherwise; "TICKET <id> ok|bad" is printed).
Lines printed: "READY <port>", then "CONNECTED <n>", the RECV lines, "SENT
<form> <name>" per scripted message, "DONE <n>" when the scenario of
connection n has ended, "CLOSED <n>" and "ERROR <text>".
"""
import argparse
import os
import socket
import struct
import sys
import threading
import time
import urllib.parse

import game_table
import game_wire as wire
import room_service


_out_lock = threading.Lock()


def out(line):
    # One whole line at a time: connections report from their own threads.
    with _out_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def values_text(values):
    return ",".join(urllib.parse.quote(v, safe="") for v in values) or "-"


def make_message(name, body):
    root = wire.Element(b"GameMessage", [(b"game", b"QTZ")])
    msg = wire.Element(b"Message", [(b"name", name), (b"type", b"Request")])
    msg.children = body
    root.children = [msg]
    return root


class Connection:
    def __init__(self, server, sock, number):
        self.server = server
        self.sock = sock
        self.number = number
        self.form = server.mode
        self.lock = threading.Lock()
        self.seen = {}
        self.cv = threading.Condition()
        self.open = True
        self.game = None
        self.frames = 0
        self.room_link = None

    # -- sending
    def send_frame(self, kind, body):
        with self.lock:
            self.sock.sendall(wire.frame(kind, body))

    def send_message(self, root, form):
        if form == "packet":
            self.send_frame(wire.KIND_PACKET, wire.encode_message(self.server.table, root))
        else:
            self.send_frame(wire.KIND_TEXT, wire.write_xml(root))
        out("SENT %s %s" % (form, wire.message_name(root).decode("latin-1")))

    def cut(self):
        """Drops the link as a failing server would: the socket is reset
        (the close that follows the shutdown sends RST, not FIN), which the
        client sees as a socket error at once."""
        try:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    # -- receiving
    def reader(self):
        frames = wire.FrameReader()
        try:
            while True:
                data = self.sock.recv(65536)
                if not data:
                    break
                for kind, body in frames.feed(data):
                    self.handle(kind, body)
        except OSError:
            pass
        finally:
            if self.room_link is not None:
                self.server.room.drop(self.room_link)
            with self.cv:
                self.open = False
                self.cv.notify_all()

    def handle(self, kind, body):
        form = "text" if kind == wire.KIND_TEXT else "packet"
        self.frames += 1
        if self.room_link is not None:
            self.room_link.handle(kind, body)
            return
        if self.frames == 1 and self.server.room is not None:
            self.room_link = self.server.room.first_frame(self.sock, self.number, kind, body)
            if self.room_link is not None:
                return
        try:
            if kind == wire.KIND_TEXT:
                root = wire.parse_xml(body)
                name = wire.message_name(root)
                values = [v for e in wire.message_body(root) for _, v in e.attrs]
            elif kind == wire.KIND_PACKET:
                name, values = wire.decode_request(self.server.table, body)
            else:
                raise ValueError("kind %d" % kind)
        except (ValueError, IndexError) as e:
            out("RECV %d ? %s" % (kind, body.hex() or "-"))
            return
        out("RECV %s %s %s" % (form, name.decode("latin-1"), values_text(values)))
        if name == b"PlayerInfoValidate" and not self.room_ticket_ok(values, form):
            pass
        elif name == b"PlayerInfoValidate" and self.server.seed is not None:
            self.join_game(values)
        elif name == b"PlayerInfoValidate" and self.server.validate:
            self.validate(values, form)
        elif name == b"PingData":
            self.send_message(make_message(b"PingData", []), form)
        elif name == b"Leaving":
            self.send_message(make_message(b"AnswerLeave",
                                           [wire.Element(b"player", [(b"Allow", b"True")])]), form)
        elif self.game is not None:
            if name == b"ChuPai" and form == "packet":
                values = values[:1] + values[2:]  # the count field
            self.game.post(self, name.decode("latin-1"), values)
        with self.cv:
            self.seen[name] = self.seen.get(name, 0) + 1
            self.cv.notify_all()

    def room_ticket_ok(self, values, form):
        """With --room: the validation must be the ticket that the player's
        room connection showed; otherwise ValidateFailed."""
        if self.server.room is None:
            return True
        pid = values[0].decode("latin-1") if values else ""
        ok = len(values) > 1 and self.server.room.ticket_ok(pid, values[1])
        out("TICKET %s %s" % (pid, "ok" if ok else "bad"))
        if not ok:
            self.send_message(make_message(b"ValidateFailed",
                                           [wire.Element(b"failed", [(b"reason", b"bad ticket")])]),
                              form)
        return ok

    def validate(self, values, form):
        ticket = self.server.ticket
        if ticket is not None and (len(values) < 2 or values[1] != ticket):
            reply = make_message(b"ValidateFailed",
                                 [wire.Element(b"failed", [(b"reason", b"bad ticket")])])
        else:
            reply = make_message(b"ValidateSuccess",
                                 [wire.Element(b"GameInfo", [(b"GameType", b"1")])])
        self.send_message(reply, form)

    def join_game(self, values):
        """The client's desk: a new game, or the running one taking the
        client back after a lost link (answered with RestorePlayer)."""
        pid = values[0].decode("latin-1") if values else ""
        game = self.server.games.get(pid)
        restore = game is not None and game.in_play
        if game is None:
            game = game_table.Game(self.server, pid, self.server.seed)
            self.server.games[pid] = game
            threading.Thread(target=game.run, daemon=True).start()
        if not restore:
            self.send_message(make_message(b"ValidateSuccess",
                                           [wire.Element(b"GameInfo", [(b"GameType", b"1")])]),
                              self.form)
        self.game = game
        game.attach(self)

    # -- the scenario
    def expect(self, name, count, timeout=60):
        end = time.monotonic() + timeout
        with self.cv:
            while self.seen.get(name, 0) < count:
                left = end - time.monotonic()
                if left <= 0 or not self.open:
                    raise RuntimeError("no %s (x%d)" % (name.decode("latin-1"), count))
                self.cv.wait(left)

    def run(self, commands):
        threading.Thread(target=self.reader, daemon=True).start()
        word = ""
        try:
            for cmd in commands:
                word, _, rest = cmd.partition(" ")
                rest = rest.strip()
                if word == "mode":
                    self.form = rest
                elif word == "expect":
                    parts = rest.split()
                    self.expect(parts[0].encode("latin-1"),
                                int(parts[1]) if len(parts) > 1 else 1)
                elif word in ("send", "text", "packet"):
                    root = wire.parse_xml(rest.encode("latin-1"))
                    self.send_message(root, self.form if word == "send" else word)
                elif word == "raw":
                    kind, hexbody = rest.split(None, 1) if " " in rest else (rest, "")
                    self.send_frame(int(kind), bytes.fromhex(hexbody))
                elif word == "pause":
                    time.sleep(int(rest) / 1000.0)
                elif word == "await":
                    if not sys.stdin.readline():
                        raise RuntimeError("the test went away before its go-ahead")
                elif word == "close":
                    break
                else:
                    raise RuntimeError("unknown command %r" % cmd)
            out("DONE %d" % self.number)
            if word != "close":
                # Stay for pings and requests until the client goes away.
                with self.cv:
                    while self.open:
                        self.cv.wait()
        except Exception as e:  # report and drop this connection
            out("ERROR %s" % e)
        finally:
            try:
                # A room connection cut by the room service ends with its
                # reset alone.
                if self.room_link is None or not self.room_link.reset:
                    self.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            self.sock.close()
            out("CLOSED %d" % self.number)


def read_script(args):
    lines = []
    if args.script:
        path = args.script
        if not os.path.isabs(path):
            path = os.path.join(wire.HERE, path)
        with open(path, encoding="latin-1") as f:
            lines += f.read().splitlines()
    if args.do:
        lines += args.do.split(";;")
    return [l.strip() for l in lines if l.strip() and not l.strip().startswith("#")]


class Server:
    def __init__(self, args):
        self.table = wire.MessageTable(args.table)
        self.ticket = args.ticket.encode("latin-1") if args.ticket is not None else None
        self.commands = read_script(args)
        self.mode = args.mode
        self.validate = not args.no_validate
        self.seed = args.game
        self.show_card = args.show_card
        self.cut_game = args.cut_game
        self.cut_after = args.cut_after
        self.match_wait = args.match_wait
        self.totals = not args.no_total
        self.games = {}
        self.out = out
        self.room = room_service.Room(args, out) if args.room else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", default=wire.DEFAULT_TABLE)
    ap.add_argument("--mode", choices=("text", "packet"), default="text",
                    help='the form "send" starts with on every connection')
    ap.add_argument("--ticket")
    ap.add_argument("--no-validate", action="store_true")
    ap.add_argument("--script")
    ap.add_argument("--do")
    ap.add_argument("--game", type=int, metavar="SEED", help="whole games, seeded shuffle")
    ap.add_argument("--show-card", type=int, default=0)
    ap.add_argument("--cut-game", type=int, default=0)
    ap.add_argument("--cut-after", type=int, default=0)
    ap.add_argument("--match-wait", action="store_true",
                    help="after a result, waittingArrange instead of the next desk")
    ap.add_argument("--no-total", action="store_true",
                    help='results without the players\' total scores ("Score")')
    ap.add_argument("--room", action="store_true",
                    help="serve the lobby's room connections (room_service.py)")
    ap.add_argument("--room-nick", default="牌友",
                    help="the nickname under which a seated player is shown")
    ap.add_argument("--room-refuse", action="store_true",
                    help="answer a room connection's first frame with ValidateFailed")
    ap.add_argument("--room-cut", type=int, default=0, metavar="MS",
                    help="reset the first room connection MS after its first frame")
    ap.add_argument("--room-unasked-ak", action="store_true",
                    help="confirm a seat nobody asked for before echoing the first chat line")
    ap.add_argument("--room-seat-delay", type=int, default=0, metavar="MS",
                    help="answer a seat request MS later")
    ap.add_argument("--room-late-chat", default="",
                    help="a chat line sent before a late seat answer")
    ap.add_argument("--room-foreign", action="store_true",
                    help="send the lobby server's own kinds on a room connection after its "
                         "first frame (room_service.FOREIGN)")
    args = ap.parse_args()
    server = Server(args)
    srv = socket.socket()
    srv.bind(("127.0.0.1", 0))
    srv.listen(8)
    out("READY %d" % srv.getsockname()[1])
    number = 0
    while True:
        conn, _ = srv.accept()
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        number += 1
        out("CONNECTED %d" % number)
        c = Connection(server, conn, number)
        threading.Thread(target=c.run, args=(server.commands,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
