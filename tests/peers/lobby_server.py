#!/usr/bin/env python3
"""Scripted lobby server for the login road: server probes, the login
challenge, the machine-identifier line and the notice page. Standard library
only; listens on 127.0.0.1 only. An independent reading of the wire formats:
frames, XML texts, compact packets (ids from the lobby's Msg.ini, read by
lobby_wire.py, shared with the other lobby peer) and the shared digest.

    lobby_server.py [options]            lobby server (login and pings)
    lobby_server.py --refuse             a port on which nothing listens
    lobby_server.py --http [options]     the notice web server

Lobby server options:
    --user NAME:PASS[:locked]  an account (repeatable); locked answers
                               LoginSuccess with the locked flag set
    --salt TEXT                the login salt (default the lobby's default)
    --key TEXT                 the LoginKey key (default 32 random hex digits)
    --low-version              answer every Login with LowClientVersion
    --silent                   accept connections, answer nothing
    --close-first              read the first message of a connection, answer
                               nothing and close it in order
    --mute-at NAME             the first connection to receive a message named
                               NAME answers nothing from it on (NAME included)
                               and keeps its socket open; every other
                               connection is answered as usual (repeatable:
                               each name mutes a connection of its own)
    --mute-with SPEC           a connection that --mute-at mutes first sends
                               this (the --push forms, repeatable, in order),
                               then goes silent
    --login-delay MS           wait this long before answering a Login
    --stamp                    ENTER lines end with " at=<ms>" (a monotonic
                               clock in milliseconds)
    --strict-login             a connection that receives anything but the
                               login's own messages (Login, PlayerValidate,
                               the machine line, probes) before its login
                               succeeded prints EARLY and closes at once
    --port PORT                listen on this port (default: any free one)
    --reply-form same|text|packet   form of the answers (default same as asked):
                               every answer with a packet row goes as a packet
                               to a lobby that speaks packets, the rest as text;
                               a packet carries only the values of its row
    --packet-only              a connection that has sent a packet takes no
                               text frame: it reports REFUSED and closes
    --ping-delay MS            wait before answering a probe (default 0)
    --ping-silent              never answer a probe
    --ping-game TEXT           envelope game value of the probe answer (QTZ)
    --ping-name TEXT           message name of the probe answer (PingData)
    --msgini PATH              the message-id table (default: the lobby's)
    --stall-accept MS          connections wait this long before they are
                               established (the listen queue is kept full)
    --push SPEC                after the first RequestRoomList (repeatable, in
                               order): notice:STYLE:PARAM:TEXT (PARAM empty: no
                               parameter), kick:CLOSE:RECONNECT:REASON,
                               loginfailed, pause:MS, await (until the
                               test tells the peer a line); list replies:
                               addgame:ID|CODE|NAME|VERSION, removegame:ID,
                               addroom:<the twelve room values joined by |>,
                               removeroom:ID, count:ROOM|N, gamelist (the
                               scripted game list); texts are sent in
                               GBK, or given as gbkhex=<hex of the GBK bytes>;
                               desklist:AUTO:ROOM:DESKS (DESKS is
                               desks joined by ";", each ID/START/PLAYERS, PLAYERS
                               joined by ",", each ID.NAME.SEAT.READY.SEX, NAME in
                               gbkhex form or plain), gamestart:ROOM:DESK,
                               gameover:ROOM:DESK; room chat and players:
                               chat:SYS:R,G,B:NAME:CONTENT, players:P;P;...,
                               playerinfo:P, leave:NICKNAME, where P is
                               id|nickname|sex|score|total|win|lose|draw|
                               disconnected|money
    --rooms                    answer every RequestRoomList with the scripted
                               game list (ROOMS below) before the pushes
    --enter ROOM:ready:TICKET  answer RequestEnterRoom for ROOM with
                               ReadyToEnterRoom (repeatable; ROOM * = any room)
    --enter ROOM:fail:REASON   ... with EnterRoomFailed (the reason in GBK or
                               gbkhex=, sent in Base64)
    --enter ROOM:desks:AUTO    ... with a DeskList of two desks, the auto-arrange
                               flag AUTO
    --enter ROOM:money:TEXT    ... with MoneyIsNotEnough (TEXT in GBK or
                               gbkhex=; always as text: it has no packet form)
    --enter ROOM:kick:REASON   ... with KickPlayer asking neither to close nor
                               to reconnect
    --enter ROOM:broken:       ... with a DeskList packet cut short after its
                               first field (to a lobby that speaks packets;
                               nothing to one that speaks text)
    --enter-once               each room's entry is answered the first time
                               only; later ones are printed and left unanswered
    --enter-desks DESKS        the desks of those DeskLists (the desklist
                               form of --push; a player id may be gbkhex=)
    --room-desks ROOM=DESKS    the desks of ROOM's DeskList instead
                               (repeatable)
    --desks-first ROOM         every DeskList answer is preceded by the
                               DeskList of ROOM (a late answer for that room)
    --enter-delay MS           wait this long before each such answer
    --enter-each-once          each --enter answers one request only: a later
                               request takes the next one that matches
    --enter-await ROOM         the answer for ROOM waits for a line on
                               standard input (the test's TELL) instead
                               (repeatable)
    --list-delay MS            wait this long before answering each
                               RequestRoomList
    --game-port PORT           the port of every scripted room's game
                               server, as text (default: the list's own,
                               9001 ...)
    --game-ports FIRST,SECOND  every scripted room names two game servers:
                               hosts "127.0.0.1,127.0.0.1", ports FIRST,SECOND

Notice server options:
    --status N                 HTTP status (default 200)
    --notice TEXT              body: a byte-order mark and TEXT in UTF-16LE
    --body-hex HEX             body: exactly these bytes
    --body-size N              body: a byte-order mark and "a" in UTF-16LE,
                               N bytes in all (N even)
    --pieces N                 send the body in N pieces ...
    --piece-gap MS             ... this far apart (default 300)
    --hang                     read the request, never answer

Lines printed after READY (one per event):
    CONNECTED
    LOGIN <form> id=<id> version=<version> gamename=<name>
    VALIDATE <form> id=<id> ok|bad
    MAC <form> <value>
    PING <form>
    RECV <form> <name>
    ENTER <form> id=<player id> room=<room id>[ at=<ms>]
    EARLY <form> <name>
    SENT <form> <name>
    REFUSED text
    CLOSED
    HTTP GET <path> AGENT <user agent>
"""
import argparse
import os
import random
import socket
import struct
import sys
import threading
import time

from lobby_wire import (DEFAULT_TABLE, FIXED, El, frame, packet, read_packet,
                        read_table, recv_exact, reply_fields, reply_game, reply_text)

# The lobby's default login salt (its setting "loginsalt" overrides it).
DEFAULT_SALT = "tuvomirk"

OUT_LOCK = threading.Lock()


def report(line):
    with OUT_LOCK:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


# ---------------------------------------------------------------- digest ----
# MD5 as RFC 1321 has it, except that an input whose length is a non-zero
# multiple of 64 gets no 0x80 byte: only zeros and the bit length follow.

_S = [7, 12, 17, 22] * 4 + [5, 9, 14, 20] * 4 + [4, 11, 16, 23] * 4 + [6, 10, 15, 21] * 4
_K = [int(abs(__import__("math").sin(i + 1)) * 2 ** 32) & 0xFFFFFFFF for i in range(64)]


def _rotl(x, n):
    x &= 0xFFFFFFFF
    return ((x << n) | (x >> (32 - n))) & 0xFFFFFFFF


def _compress(state, block):
    m = struct.unpack("<16I", block)
    a, b, c, d = state
    for i in range(64):
        if i < 16:
            f, g = (b & c) | (~b & d), i
        elif i < 32:
            f, g = (d & b) | (~d & c), (5 * i + 1) % 16
        elif i < 48:
            f, g = b ^ c ^ d, (3 * i + 5) % 16
        else:
            f, g = c ^ (b | (~d & 0xFFFFFFFF)), (7 * i) % 16
        f &= 0xFFFFFFFF
        a, d, c, b = d, c, b, (b + _rotl(a + f + _K[i] + m[g], _S[i])) & 0xFFFFFFFF
    return [(x + y) & 0xFFFFFFFF for x, y in zip(state, (a, b, c, d))]


def shared_digest(data):
    """32 lower-case hex digits of the shared digest of the bytes data."""
    state = [0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476]
    whole = len(data) - len(data) % 64
    for i in range(0, whole, 64):
        state = _compress(state, data[i:i + 64])
    tail = bytearray(data[whole:])
    if tail or not data:
        tail.append(0x80)
    if len(tail) > 56:
        tail.extend(b"\0" * (64 - len(tail)))
        state = _compress(state, bytes(tail))
        tail = bytearray()
    tail.extend(b"\0" * (56 - len(tail)))
    tail.extend(struct.pack("<II", (len(data) * 8) & 0xFFFFFFFF, 0))
    state = _compress(state, bytes(tail))
    return struct.pack("<4I", *state).hex()


# ---------------------------------------------------------------- forms ----

def parse_text(body):
    """(message name, [attribute values of the third element]) of an XML
    text, by position; None when it is not one."""
    elements = []
    pos = 0
    while True:
        start = body.find(b"<", pos)
        if start < 0:
            break
        end = body.find(b">", start)
        if end < 0:
            return None
        tag = body[start + 1:end]
        pos = end + 1
        if tag.startswith(b"/"):
            continue
        tag = tag.rstrip(b"/").strip()
        name, _, rest = tag.partition(b" ")
        values = []
        while True:
            eq = rest.find(b"=")
            if eq < 0:
                break
            q1 = rest.find(b'"', eq)
            q2 = rest.find(b'"', q1 + 1)
            if q1 < 0 or q2 < 0:
                return None
            values.append(rest[q1 + 1:q2].replace(b"&quot;", b'"').replace(b"&lt;", b"<")
                          .replace(b"&gt;", b">"))
            rest = rest[q2 + 1:]
        elements.append((name, values))
    if len(elements) < 2 or not elements[1][1]:
        return None
    body_values = elements[2][1] if len(elements) > 2 else []
    return elements[1][1][0].decode("latin-1"), body_values


# The scripted game list: games (id, code, name, version) with their rooms,
# each room the twelve positional values: id, name, host pair, port pair, VIP
# flag, player count, match id, category, open flag, closed text, game id,
# group key.
ROOMS = [
    (["1", "QTZ", "斗地主", "1.0"], [
        ["101", "新手一房", "127.0.0.1", "9001", "false", "3", "0", "1", "1", "", "1", "7"],
        ["102", "新手二房", "127.0.0.1", "9001", "false", "2", "0", "1", "1", "", "1", "7"],
        ["103", "普通房", "127.0.0.1,127.0.0.2", "9001,9002", "false", "5", "0", "2", "1", "",
         "1", "12"],
        ["201", "周赛房", "127.0.0.1", "9001", "false", "4", "3", "4", "1", "", "1", "20"],
        ["301", "高手房", "127.0.0.1", "9001", "false", "0", "0", "3", "0", "房间维护中", "1",
         "30"],
        ["401", "无组房", "127.0.0.1", "9001", "false", "1", "0", "2", "1", "", "1", "0"],
    ]),
    (["2", "VNO", "扎金花", "1.0"], [
        ["501", "金花房", "127.0.0.1", "9005", "false", "6", "0", "1", "1", "", "2", "50"],
    ]),
]
ROOM_ATTRS = ["id", "chinesename", "ip", "port", "vip", "playercount", "style", "category",
              "open", "closed", "GameId", "group"]
GAME_ATTRS = ["id", "name", "chinesename", "version"]
# List replies: item element and attribute names.
LIST_REPLIES = {
    "addgame": ("AddGame", "addgame", GAME_ATTRS),
    "removegame": ("RemoveGame", "removegame", ["id"]),
    "addroom": ("AddRoom", "addroom", ROOM_ATTRS),
    "removeroom": ("RemoveRoom", "removeroom", ["id"]),
    "count": ("PlayerCount", "room", ["Ri", "pc"]),
}


def element(tag, attrs, values, children=()):
    return El(tag, zip(attrs, values), children)


class Lobby:
    def __init__(self, args):
        self.args = args
        self.accounts = {}
        for spec in args.user:
            parts = spec.split(":")
            self.accounts[parts[0]] = (parts[1] if len(parts) > 1 else "", parts[2:])
        self.by_name, self.by_id = {}, {}
        self.pushed = False
        self.used_enters = set()  # --enter answers used up (--enter-each-once)
        self.muted = set()
        self.logged_in = set()  # connections whose login succeeded
        self.entered = set()  # rooms whose entry was asked for
        if os.path.isfile(args.msgini):
            self.by_id, self.by_name = read_table(args.msgini)

    def run_pushes(self, conn, form, specs=None):
        import base64

        def text_bytes(text):
            # "gbkhex=<hex>" gives the bytes themselves (command lines stay ASCII).
            return bytes.fromhex(text[7:]) if text.startswith("gbkhex=") else text.encode("gbk")
        for spec in self.args.push if specs is None else specs:
            kind, _, rest = spec.partition(":")
            if kind == "notice":
                style, param, text = rest.split(":", 2)
                body = base64.b64encode(text_bytes(text))
                self.send(conn, form, "Notice", [body, style.encode()],
                          extra=param.encode("gbk") if param else None)
            elif kind == "kick":
                close, reconnect, reason = rest.split(":", 2)
                self.send(conn, form, "KickPlayer",
                          [text_bytes(reason), close.encode(), reconnect.encode()])
            elif kind == "chat":
                sysmsg, colour, name, content = rest.split(":", 3)
                self.send(conn, form, "Chat", [sysmsg.encode(), colour.encode(), text_bytes(name),
                                               b"room", b"0", text_bytes(content)])
            elif kind == "players":
                players = [[text_bytes(v) for v in p.split("|")] for p in rest.split(";") if p]
                attrs = FIXED["RefreshPlayerInfo"][2]
                self.reply(conn, form, "RoomPlayerList",
                           [El("Room", [], [element("player", attrs, p) for p in players])])
            elif kind == "playerinfo":
                self.send(conn, form, "RefreshPlayerInfo", [text_bytes(v) for v in rest.split("|")])
            elif kind == "leave":
                self.send(conn, form, "PlayerLeave", [text_bytes(rest)])
            elif kind == "loginfailed":
                self.send(conn, form, "LoginFailed", ["已在别处登陆".encode("gbk")])
            elif kind == "pause":
                time.sleep(int(rest) / 1000.0)
            elif kind == "await":
                sys.stdin.readline()
            elif kind == "gamelist":
                self.send_game_list(conn, form)
            elif kind == "desklist":
                auto, room, desks = rest.split(":", 2)
                self.send_desk_list(conn, form, auto, room, desks, text_bytes)
            elif kind in ("gamestart", "gameover"):
                room, desk = rest.split(":", 1)
                self.send(conn, form, "GameStart" if kind == "gamestart" else "GameOver",
                          [room.encode(), desk.encode()])
            elif kind in LIST_REPLIES:
                name, item, attrs = LIST_REPLIES[kind]
                values = [text_bytes(v) for v in rest.split("|")]
                self.reply(conn, form, name, [element(item, attrs, values)])

    def send_desk_list(self, conn, form, auto, room, desks, text_bytes):
        children = []
        for desk in filter(None, desks.split(";")):
            desk_id, start, players = (desk.split("/") + ["", ""])[:3]
            people = [p.split(".") for p in filter(None, players.split(","))]
            seats = [element("player", ["PlayerId", "NiChen", "SeatNo", "ready", "sex"],
                             [text_bytes(pid), text_bytes(name), seat.encode(), ready.encode(),
                              sex.encode()]) for pid, name, seat, ready, sex in people]
            children.append(element("desk", ["Name", "RoomId", "DeskId", "playerCount", "start"],
                                    [b"D" + desk_id.encode(), room.encode(), desk_id.encode(),
                                     str(len(people)).encode(), start.encode()], seats))
        self.reply(conn, form, "DeskList", [El("Room", [("AutoArrange", auto.encode())], children)])

    def send_game_list(self, conn, form):
        games = []
        for game, rooms in ROOMS:
            if self.args.game_port:
                rooms = [r[:3] + [str(self.args.game_port)] + r[4:] for r in rooms]
            if self.args.game_ports:
                rooms = [r[:2] + ["127.0.0.1,127.0.0.1", self.args.game_ports] + r[4:]
                         for r in rooms]
            children = [element("room", ROOM_ATTRS, [v.encode("gbk") for v in r]) for r in rooms]
            games.append(element("game", GAME_ATTRS, [v.encode("gbk") for v in game], children))
        self.reply(conn, form, "GameList", games)

    def desks_of(self, room):
        for spec in self.args.room_desks:
            want, _, desks = spec.partition("=")
            if want == room:
                return desks
        return self.args.enter_desks

    def answer_enter(self, conn, form, player, room):
        import base64
        with OUT_LOCK:
            again = room in self.entered
            self.entered.add(room)
        if again and self.args.enter_once:
            return
        for number, spec in enumerate(self.args.enter):
            want, kind, value = spec.split(":", 2)
            if want not in ("*", room) or number in self.used_enters:
                continue
            if self.args.enter_each_once:
                self.used_enters.add(number)
            data = bytes.fromhex(value[7:]) if value.startswith("gbkhex=") else value.encode("gbk")
            if room in self.args.enter_await:
                sys.stdin.readline()
            else:
                time.sleep(self.args.enter_delay / 1000.0)
            if kind == "ready":
                self.send(conn, form, "ReadyToEnterRoom", [player, data, room.encode()])
            elif kind == "fail":
                self.send(conn, form, "EnterRoomFailed",
                          [player, room.encode(), base64.b64encode(data)])
            elif kind == "desks":
                text_bytes = (lambda t: bytes.fromhex(t[7:]) if t.startswith("gbkhex=")
                              else t.encode("gbk"))
                if self.args.desks_first:
                    first = self.args.desks_first
                    self.send_desk_list(conn, form, value, first, self.desks_of(first), text_bytes)
                self.send_desk_list(conn, form, value, room, self.desks_of(room), text_bytes)
            elif kind == "money":
                self.reply(conn, form, "MoneyIsNotEnough",
                           [El("money", [("text", data),
                                         ("address", base64.b64encode(b"http://pay.test/"))])])
            elif kind == "kick":
                self.send(conn, form, "KickPlayer", [data, b"False", b"False"])
            elif kind == "broken" and form == "packet":
                conn.sendall(frame(0, packet(self.by_name["DeskList"], [b"true"])))
                report("SENT packet DeskList broken")
            return

    def send(self, conn, asked_form, name, values, extra=None):
        """A reply of one body element with the row's attributes (and an
        extra last one that only the text form carries)."""
        _, body, attrs = FIXED[name]
        pairs = list(zip(attrs, values))
        if extra is not None:
            pairs.append(("extra", extra))
        self.reply(conn, asked_form, name, [El(body, pairs)] if body else [])

    def reply(self, conn, asked_form, name, body):
        """Sends a reply in the form the lobby speaks (or the one forced):
        as a packet when the reply has a packet row, else as text."""
        form = asked_form if self.args.reply_form == "same" else self.args.reply_form
        game = reply_game(name)
        if name == "PingData":
            game, name = self.args.ping_game, self.args.ping_name
        fields = reply_fields(name, body) if form == "packet" else None
        if fields is None:
            form = "text"
            conn.sendall(frame(1, reply_text(game, name, body)))
        else:
            mid = self.by_name.get(name)
            if mid is None:
                report("NOID %s" % name)
                return
            conn.sendall(frame(0, packet(mid, fields)))
        report("SENT %s %s" % (form, name))

    def read_packet(self, body):
        return read_packet(self.by_id, body)

    # ---- one connection ----
    def serve(self, conn):
        report("CONNECTED")
        key = (self.args.key or "%032x" % random.getrandbits(128)).encode("latin-1")
        mute = False
        packets = False
        # The login's own messages; with --strict-login nothing else may
        # come before the login succeeded.
        login_names = ("Login", "PlayerValidate", "PingData", "MACAddr")
        try:
            while True:
                header = recv_exact(conn, 5)
                if header is None:
                    break
                length, kind = struct.unpack("<IB", header)
                body = recv_exact(conn, length) if length else b""
                if body is None:
                    break
                if self.args.silent or self.args.close_first:
                    report("RECV %s ignored" % ("text" if kind == 1 else "packet"))
                    if self.args.close_first:
                        break
                    continue
                if kind == 1 and packets and self.args.packet_only:
                    report("REFUSED text")
                    break
                if kind == 1:
                    form = "text"
                    if body.startswith(b"MAC="):
                        report("MAC text %s" % body[4:].decode("latin-1"))
                        continue
                    parsed = parse_text(body)
                else:
                    form = "packet"
                    packets = True
                    parsed = self.read_packet(body)
                if parsed is None:
                    report("RECV %s unreadable" % form)
                    continue
                if (self.args.strict_login and conn not in self.logged_in and
                        parsed[0] not in login_names):
                    report("EARLY %s %s" % (form, parsed[0]))
                    break
                if not mute and parsed[0] in self.args.mute_at:
                    with OUT_LOCK:
                        mute = parsed[0] not in self.muted
                        self.muted.add(parsed[0])
                    if mute and self.args.mute_with:
                        self.run_pushes(conn, form, self.args.mute_with)
                if mute:
                    report("RECV %s %s muted" % (form, parsed[0]))
                    continue
                self.handle(conn, form, parsed[0], parsed[1], key)
        except OSError:
            pass
        finally:
            conn.close()
            report("CLOSED")

    def handle(self, conn, form, name, values, key):
        values = values + [b""] * 4
        if name == "PingData":
            report("PING %s" % form)
            if self.args.ping_silent:
                return
            time.sleep(self.args.ping_delay / 1000.0)
            self.send(conn, form, "PingData", [])
        elif name == "Login":
            report("LOGIN %s id=%s version=%s gamename=%s" % (
                form, values[0].decode("latin-1"), values[1].decode("latin-1"),
                values[2].decode("latin-1")))
            time.sleep(self.args.login_delay / 1000.0)
            if self.args.low_version:
                self.send(conn, form, "LowClientVersion", [])
            else:
                self.send(conn, form, "LoginKey", [values[0], key])
        elif name == "PlayerValidate":
            user = values[0].decode("latin-1")
            account = self.accounts.get(user)
            salt = self.args.salt.encode("latin-1")
            ok = False
            if account is not None:
                credential = shared_digest(account[0].encode("latin-1") + salt).upper()
                inner = shared_digest(credential.encode() + salt)
                ok = shared_digest(inner.encode() + key).encode() == values[1]
            report("VALIDATE %s id=%s %s" % (form, user, "ok" if ok else "bad"))
            if not ok:
                reason = "用户不存在" if account is None else "密码错误"
                self.send(conn, form, "LoginFailed", [reason.encode("gbk")])
                return
            with OUT_LOCK:
                self.logged_in.add(conn)
            locked = b"True" if "locked" in account[1] else b"False"
            self.send(conn, form, "LoginSuccess",
                      [values[0], b"1234", b"False", locked, b"77", "牌友".encode("gbk"),
                       b"1", b"56", b"9"], extra=b"x1")
        elif name == "MACAddr":
            report("MAC %s %s" % (form, values[0].decode("latin-1")))
        elif name == "RequestRoomList":
            report("RECV %s %s" % (form, name))
            with OUT_LOCK:
                first = not self.pushed
                self.pushed = True
            time.sleep(self.args.list_delay / 1000.0)
            if self.args.rooms:
                self.send_game_list(conn, form)
            if first and self.args.push:
                self.run_pushes(conn, form)
        elif name == "RequestEnterRoom":
            player, room = values[0], values[1].decode("latin-1")
            report("ENTER %s id=%s room=%s%s" % (
                form, player.decode("latin-1"), room,
                " at=%d" % int(time.monotonic() * 1000) if self.args.stamp else ""))
            self.answer_enter(conn, form, player, room)
        else:
            report("RECV %s %s" % (form, name))


def serve_lobby(args):
    lobby = Lobby(args)
    # The port is shared: the peer host holds it once this server is
    # stopped, and a server started again on it (--port) binds beside that
    # hold and beside this server's connections that are still closing.
    srv = socket.socket()
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    srv.bind(("127.0.0.1", args.port))
    port = srv.getsockname()[1]
    fillers = []
    if args.stall_accept:
        # A listen queue of one, filled by a connection of our own: the
        # kernel drops the client's handshake until the queue is drained,
        # and the client's connect retries.
        srv.listen(0)
        for _ in range(2):
            f = socket.socket()
            f.setblocking(False)
            try:
                f.connect(("127.0.0.1", port))
            except BlockingIOError:
                pass
            fillers.append(f)
        time.sleep(0.2)
    else:
        srv.listen(16)
    print("READY %d" % port, flush=True)
    if args.stall_accept:
        time.sleep(args.stall_accept / 1000.0)
        srv.setblocking(False)
        try:
            while True:
                srv.accept()[0].close()
        except (BlockingIOError, OSError):
            pass
        srv.setblocking(True)
        srv.listen(16)
        report("ACCEPTING")
    while True:
        conn, _ = srv.accept()
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=lobby.serve, args=(conn,), daemon=True).start()


def serve_refuse():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    print("READY %d" % port, flush=True)
    while True:
        time.sleep(60)


def serve_http(args):
    if args.body_hex is not None:
        body = bytes.fromhex(args.body_hex)
    elif args.body_size is not None:
        body = b"\xff\xfe" + "a".encode("utf-16-le") * ((args.body_size - 2) // 2)
    else:
        body = b"\xff\xfe" + (args.notice or "").encode("utf-16-le")
    srv = socket.socket()
    srv.bind(("127.0.0.1", 0))
    srv.listen(16)
    print("READY %d" % srv.getsockname()[1], flush=True)

    def one(conn):
        try:
            request = b""
            while b"\r\n\r\n" not in request:
                chunk = conn.recv(4096)
                if not chunk:
                    return
                request += chunk
            lines = request.split(b"\r\n")
            path = lines[0].split(b" ")[1].decode("latin-1") if b" " in lines[0] else "?"
            agent = ""
            for line in lines[1:]:
                if line.lower().startswith(b"user-agent:"):
                    agent = line[11:].strip().decode("latin-1")
            report("HTTP %s %s AGENT %s" % (lines[0].split(b" ")[0].decode("latin-1"), path,
                                             agent))
            if args.hang:
                while conn.recv(4096):
                    pass
                return
            reason = {200: "OK", 404: "Not Found"}.get(args.status, "Status")
            payload = body if args.status == 200 else b"<html>gone</html>"
            head = ("HTTP/1.1 %d %s\r\nContent-Type: text/html\r\nContent-Length: %d\r\n"
                    "Cache-Control: no-cache, no-store\r\nConnection: close\r\n\r\n" % (args.status, reason, len(payload))).encode()
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            pieces = max(1, args.pieces) if args.status == 200 else 1
            size = (len(payload) + pieces - 1) // pieces if payload else 0
            conn.sendall(head)
            for i in range(pieces):
                part = payload[i * size:(i + 1) * size] if size else b""
                if part:
                    if i:
                        time.sleep(args.piece_gap / 1000.0)
                    conn.sendall(part)
            time.sleep(0.2)
        except OSError:
            pass
        finally:
            conn.close()

    while True:
        conn, _ = srv.accept()
        threading.Thread(target=one, args=(conn,), daemon=True).start()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--refuse", action="store_true")
    p.add_argument("--http", action="store_true")
    p.add_argument("--user", action="append", default=[])
    p.add_argument("--salt", default=DEFAULT_SALT)
    p.add_argument("--key", default=None)
    p.add_argument("--low-version", action="store_true")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--close-first", action="store_true")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--mute-at", action="append", default=[])
    p.add_argument("--packet-only", action="store_true")
    p.add_argument("--mute-with", action="append", default=[])
    p.add_argument("--strict-login", action="store_true")
    p.add_argument("--login-delay", type=int, default=0)
    p.add_argument("--stamp", action="store_true")
    p.add_argument("--reply-form", default="same", choices=["same", "text", "packet"])
    p.add_argument("--ping-delay", type=int, default=0)
    p.add_argument("--ping-silent", action="store_true")
    p.add_argument("--ping-game", default="QTZ")
    p.add_argument("--ping-name", default="PingData")
    p.add_argument("--msgini", default=DEFAULT_TABLE)
    p.add_argument("--stall-accept", type=int, default=0)
    p.add_argument("--hang", action="store_true")
    p.add_argument("--push", action="append", default=[])
    p.add_argument("--rooms", action="store_true")
    p.add_argument("--enter", action="append", default=[])
    p.add_argument("--enter-delay", type=int, default=0)
    p.add_argument("--enter-each-once", action="store_true")
    p.add_argument("--enter-await", action="append", default=[])
    p.add_argument("--list-delay", type=int, default=0)
    p.add_argument("--game-port", default="")
    p.add_argument("--enter-desks", default="1/false/;2/true/")
    p.add_argument("--room-desks", action="append", default=[])
    p.add_argument("--desks-first", default="")
    p.add_argument("--enter-once", action="store_true")
    p.add_argument("--game-ports", default="")
    p.add_argument("--status", type=int, default=200)
    p.add_argument("--notice", default=None)
    p.add_argument("--body-hex", default=None)
    p.add_argument("--body-size", type=int, default=None)
    p.add_argument("--pieces", type=int, default=1)
    p.add_argument("--piece-gap", type=int, default=300)
    args = p.parse_args()
    if args.refuse:
        serve_refuse()
    elif args.http:
        serve_http(args)
    else:
        serve_lobby(args)


if __name__ == "__main__":
    main()
