#!/usr/bin/env python3
"""Scripted lobby server for the lobby connection tests, on 127.0.0.1 only.

    lobby_peer.py [--table PATH]

Speaks both forms of the lobby protocol on its own: framed XML texts and
compact packets, with the message ids of the lobby's "Msg.ini" (read by the
scripted servers' own reader in lobby_wire.py; default: lobby/data/Msg.ini of
the source tree). It never calls the client's code.

For every frame it receives it prints one line:
    TEXT <name> <json list of the body element's attribute values>
    TEXT! <hex>                 a kind-1 body that is not XML
    PACKET <name> <json list of the fields>
    PACKET! <hex>               a kind-0 body it cannot read as a request
    FRAME <kind> <hex>          any other kind
Values are shown byte for byte (latin-1 inside the JSON strings).

When a request named "RequestRoomList" arrives, it answers with its scripted
set of replies, every reply of the lobby's vocabulary, in the form the
request came in (packets for a packet, texts for a text), then prints
"SENT <count>". In packet form it first sends three packets the lobby must
drop (too short, an unknown id, an over-long field).

When a "RequestEnterRoom" arrives, its room id chooses the answer, sent in
the request's form, then "SENT enter <room id>" is printed: "push" gives a
"PlayerCount" and a "GameList" (frames that answer no room entry), "money"
a "MoneyIsNotEnough" (text in both forms: it has no packet form), "kick" a
"KickPlayer" that neither closes nor reconnects, "broken" (packets only) a
"DeskList" packet cut short after its first field; any other room id gets
no answer.

When a "Chat" request whose chat content is "garbage" arrives, it sends a
text frame that is not XML ("abc"), then a "GameStart" text (3, 12), and
prints "SENT garbage".
"""
import json
import re
import socket
import struct
import sys

from lobby_wire import (DEFAULT_TABLE, FIXED, REQUEST_FIELDS, frame, read_table,
                        recv_exact)


PLAYER = FIXED["RefreshPlayerInfo"][2]
ROOM = ["id", "chinesename", "ip", "port", "vip", "playercount", "style", "description", "GameId"]
GAME = ["id", "name", "chinesename", "version"]
# Replies with one list: game value, wrapper element, item element, attributes.
LISTS = {
    "RoomPlayerList": ("QTZ", "Room", "player", PLAYER),
    "AddGame": ("Lobby", None, "addgame", GAME),
    "RemoveGame": ("Lobby", None, "removegame", ["id"]),
    "AddRoom": ("Lobby", None, "addroom", ROOM),
    "RemoveRoom": ("Lobby", None, "removeroom", ["id"]),
    "PlayerCount": ("Lobby", None, "room", ["Ri", "pc"]),
}
DESK = ["Name", "RoomId", "DeskId", "playerCount", "start"]
SEAT = ["PlayerId", "NiChen", "SeatNo", "ready", "sex"]


# ---- the scripted replies, as (name, values) ----------------------------
def scripted_replies():
    games = []
    for g in range(40):  # far beyond 9,999 characters of XML
        rooms = [[str(g * 10 + r), "Room %d-%d" % (g, r), "10.0.0.%d,10.0.1.%d" % (r, r),
                  "7000,7001", "True" if r == 0 else "false", str(r), "0", "4", "1"]
                 for r in range(3)]
        games.append(([str(g), "G%d" % g, "Game %d" % g, "1.%d" % g], rooms))
    return [
        ("LoginKey", ["u1", "K-1"]),
        ("LoginSuccess", ["u1", "1500", "True", "False", "m77", "Nick", "2", "30", "4"]),
        ("LoginFailed", ["bad pass"]),
        ("LowClientVersion", []),
        ("ValidateSuccess", ["3"]),
        ("ValidateFailed", ["no seat"]),
        ("KickPlayer", ["dup", "1", "0"]),
        ("KeepAlive", []),
        ("PingData", []),
        ("ReadyToEnterRoom", ["p1", "T-9", "1203"]),
        ("EnterRoomFailed", ["p1", "1203", "t7+85NLRwvo="]),
        ("EnterDeskAK", ["false"]),
        ("PlayerChangeDesk", ["p2", "Two", "3", "12", "2", "true", "1"]),
        ("PlayerState", ["p2", "12", "2", "FALSE"]),
        ("PlayerLeave", ["p3"]),
        ("GameStart", ["3", "12"]),
        ("GameOver", ["3", "13"]),
        ("Chat", ["1", "10,20,30", "pl", "2", "all", 'say "<hi>" & bye']),
        ("Notice", ["SGVsbG8sIHdvcmxk", "6"]),
        ("RefreshPlayerInfo", ["p4", "Four", "1", "10", "20", "11", "8", "1", "0", "500"]),
        ("RoomPlayerList", [["a", "A", "1", "1", "2", "3", "4", "5", "6", "7"],
                            ["b", "B", "0", "", "", "", "", "", "", ""]]),
        ("AddGame", [["7", "QTZ", "Cards", "2.0"]]),
        ("RemoveGame", [["7"], ["8"]]),
        ("AddRoom", [["55", "New", "1.2.3.4", "7000", "false", "9", "1", "4", "1"]]),
        ("RemoveRoom", [["55"]]),
        ("PlayerCount", [["12", "3"], ["13", "0"]]),
        ("GameList", games),
        ("DeskList", ("true", [(["D1", "3", "1", "0", "false"], []),
                               (["D2", "3", "2", "2", "true"],
                                [["a", "A", "0", "true", "1"], ["b", "B", "2", "false", "0"]])])),
    ]


# ---- XML text form ------------------------------------------------------
def esc(value):
    return value.replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def element(name, names, values, children=""):
    attrs = "".join(' %s="%s"' % (n, esc(v)) for n, v in zip(names, values))
    return "<%s%s/>" % (name, attrs) if not children else "<%s%s>%s</%s>" % (
        name, attrs, children, name)


def reply_text(name, values):
    if name in FIXED:
        game, body, names = FIXED[name]
        inner = element(body, names, values) if body else ""
    elif name in LISTS:
        game, wrapper, item, names = LISTS[name]
        inner = "".join(element(item, names, v) for v in values)
        if wrapper:
            inner = "<%s>%s</%s>" % (wrapper, inner, wrapper) if inner else "<%s/>" % wrapper
    elif name == "GameList":
        game = "Lobby"
        inner = "".join(element("game", GAME, g, "".join(element("room", ROOM, r) for r in rooms))
                        for g, rooms in values)
    else:  # DeskList
        game = "QTZ"
        auto, desks = values
        inner = "".join(element("desk", DESK, d, "".join(element("player", SEAT, s) for s in seats))
                        for d, seats in desks)
        inner = element("Room", ["AutoArrange"], [auto], inner)
    head = '<GameMessage game="%s"><Message name="%s" type="Request"' % (game, name)
    text = head + ("/></GameMessage>" if not inner else ">%s</Message></GameMessage>" % inner)
    return text.encode("latin-1")


# ---- packet form --------------------------------------------------------
def field(value):
    data = value.encode("latin-1") if isinstance(value, str) else value
    return struct.pack("<H", len(data)) + data


def reply_packet(name, values, by_name):
    out = bytes([1, by_name[name] & 0xFF, 1])
    if name in FIXED:
        out += b"".join(field(v) for v in values)
    elif name in LISTS:
        out += field(str(len(values))) + b"".join(field(v) for item in values for v in item)
    elif name == "GameList":
        out += field(str(len(values)))
        for g, rooms in values:
            out += b"".join(field(v) for v in g) + field(str(len(rooms)))
            out += b"".join(field(v) for r in rooms for v in r)
    else:  # DeskList: a desk's players follow its fields; player fields in packet order
        auto, desks = values
        out += field(auto) + field(str(len(desks)))
        for d, seats in desks:
            out += b"".join(field(v) for v in d)
            out += b"".join(field(v) for s in seats for v in s)
    return out


def read_request_packet(body, by_id):
    if len(body) < 3 or by_id.get(body[1]) not in REQUEST_FIELDS:
        return None
    name, pos, fields = by_id[body[1]], 3, []
    for _ in range(REQUEST_FIELDS[name]):
        if pos + 2 > len(body):
            return None
        (n,) = struct.unpack_from("<H", body, pos)
        if pos + 2 + n > len(body):
            return None
        fields.append(body[pos + 2:pos + 2 + n].decode("latin-1"))
        pos += 2 + n
    return name, fields


TAG = re.compile(r"<([^/?][^\s/>]*)((?:\s+[^\s=]+=\"[^\"]*\")*)\s*/?>")
ATTR = re.compile(r'([^\s=]+)="([^"]*)"')


def unesc(value):
    return value.replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">")


def read_request_text(body):
    """Start tags in document order: the second names the message, the third
    is the body whose attribute values are the request's values. Values carry
    '"', '<', '>' as &quot; &lt; &gt;; everything else as it is."""
    text = body.decode("latin-1")
    if not text.startswith("<") or not text.endswith(">"):
        return None
    tags = [(m.group(1), [unesc(v) for _, v in ATTR.findall(m.group(2))])
            for m in TAG.finditer(text)]
    if len(tags) < 2 or not tags[1][1]:
        return None
    return tags[1][1][0], (tags[2][1] if len(tags) > 2 else [])


def answer_enter(conn, kind, room, by_name):
    def one(name, values):
        if kind == 0:
            return frame(0, reply_packet(name, values, by_name))
        return frame(1, reply_text(name, values))
    replies = dict(scripted_replies())
    if room == "push":
        out = one("PlayerCount", [["12", "9"]]) + one("GameList", replies["GameList"][:1])
    elif room == "money":
        out = frame(1, ('<GameMessage game="QTZ"><Message name="MoneyIsNotEnough" '
                        'type="Request">%s</Message></GameMessage>' %
                        element("money", ["text", "address"], ["no money", "aHR0cDovL3gv"])
                        ).encode("latin-1"))
    elif room == "kick":
        out = one("KickPlayer", ["why", "False", "False"])
    elif room == "broken" and kind == 0:
        out = frame(0, bytes([1, by_name["DeskList"] & 0xFF, 1]) + field("true"))
    else:
        return
    conn.sendall(out)
    print("SENT enter %s" % room, flush=True)


def serve(conn, by_id, by_name):
    while True:
        header = recv_exact(conn, 5)
        if header is None:
            return
        length, kind = struct.unpack("<IB", header)
        body = recv_exact(conn, length) if length else b""
        if body is None:
            return
        name = None
        if kind == 1:
            request = read_request_text(body)
            if request is None:
                print("TEXT! " + body.hex(), flush=True)
            else:
                name = request[0]
                print("TEXT %s %s" % (name, json.dumps(request[1])), flush=True)
        elif kind == 0:
            request = read_request_packet(body, by_id)
            if request is None:
                print("PACKET! " + body.hex(), flush=True)
            else:
                name = request[0]
                print("PACKET %s %s" % (name, json.dumps(request[1])), flush=True)
        else:
            print("FRAME %d %s" % (kind, body.hex()), flush=True)
        if name == "Chat" and request[1][-1:] == ["garbage"]:
            conn.sendall(frame(1, b"abc") + frame(1, reply_text("GameStart", ["3", "12"])))
            print("SENT garbage", flush=True)
        if name == "RequestEnterRoom" and len(request[1]) > 1:
            answer_enter(conn, kind, request[1][1], by_name)
        if name == "RequestRoomList":
            replies = scripted_replies()
            out = []
            if kind == 0:
                chat = by_name["Chat"]
                out.append(frame(0, bytes([1, chat])))  # too short
                out.append(frame(0, bytes([1, 250, 1]) + field("x")))  # no such id
                out.append(frame(0, bytes([1, chat, 1]) + field("1") + field("0,0,0") +
                                 field("p") + field("1") + field("all") + field("x" * 256)))
                out += [frame(0, reply_packet(n, v, by_name)) for n, v in replies]
            else:
                out += [frame(1, reply_text(n, v)) for n, v in replies]
            conn.sendall(b"".join(out))
            print("SENT %d" % len(replies), flush=True)


def main():
    path = DEFAULT_TABLE
    if len(sys.argv) > 2 and sys.argv[1] == "--table":
        path = sys.argv[2]
    by_id, by_name = read_table(path)
    srv = socket.socket()
    srv.bind(("127.0.0.1", 0))
    srv.listen(4)
    print("READY %d" % srv.getsockname()[1], flush=True)
    while True:
        conn, _ = srv.accept()
        print("CONNECTED", flush=True)
        try:
            serve(conn, by_id, by_name)
        except OSError:
            pass
        conn.close()
        print("CLOSED", flush=True)


if __name__ == "__main__":
    main()
