"""The game server's side of the card-game wire, written from the protocol's
description and nothing else: frames, the XML message text, the message-id
table file and the compact packet form in both directions.

Used by game_server.py. Standard library only.
"""
import configparser
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TABLE = os.path.normpath(
    os.path.join(HERE, "..", "..", "game", "data", "qtz", "QTZMsg.ini"))

KIND_PACKET = 0
KIND_TEXT = 1


# ----------------------------------------------------------------- frames

def frame(kind, body):
    """32-bit little-endian body length, the kind byte, the body."""
    return struct.pack("<IB", len(body), kind) + body


class FrameReader:
    """Collects bytes and yields whole (kind, body) frames."""

    def __init__(self):
        self.buf = b""

    def feed(self, data):
        self.buf += data
        out = []
        while len(self.buf) >= 5:
            n, kind = struct.unpack_from("<IB", self.buf)
            if len(self.buf) < 5 + n:
                break
            out.append((kind, self.buf[5:5 + n]))
            self.buf = self.buf[5 + n:]
        return out


# ----------------------------------------------------------------- XML text

class Element:
    def __init__(self, name, attrs=None):
        self.name = name
        self.attrs = list(attrs or [])  # [(name, value)] in order
        self.children = []

    def get(self, name, default=""):
        for k, v in self.attrs:
            if k == name:
                return v
        return default

    def walk(self):
        """Every element below this one in document order."""
        for c in self.children:
            yield c
            yield from c.walk()


_TAG = re.compile(rb"<\s*(/?)\s*([^\s/>]+)((?:\s+[^\s=]+\s*=\s*\"[^\"]*\")*)\s*(/?)\s*>")
_ATTR = re.compile(rb"([^\s=]+)\s*=\s*\"([^\"]*)\"")
_REFS = ((b"&quot;", b'"'), (b"&lt;", b"<"), (b"&gt;", b">"))


def unescape(value):
    # Only the three references the client's writer produces; '&' stays.
    out = b""
    i = 0
    while i < len(value):
        for ref, ch in _REFS:
            if value.startswith(ref, i):
                out += ch
                i += len(ref)
                break
        else:
            out += value[i:i + 1]
            i += 1
    return out


def escape(value):
    return value.replace(b'"', b"&quot;").replace(b"<", b"&lt;").replace(b">", b"&gt;")


def parse_xml(data):
    """Bytes of one document -> its root Element (attribute values as bytes).
    Raises ValueError on text this server does not understand."""
    root = None
    stack = []
    pos = 0
    data = data.strip()
    while pos < len(data):
        m = _TAG.match(data, pos)
        if not m:
            lt = data.find(b"<", pos)
            if lt < 0 or (stack == [] and root is not None):
                raise ValueError("not a message text")
            pos = lt  # element text is ignored
            m = _TAG.match(data, pos)
            if not m:
                raise ValueError("bad tag at %d" % pos)
        closing, name, attrs, empty = m.groups()
        pos = m.end()
        if closing:
            if not stack or stack[-1].name != name:
                raise ValueError("unbalanced </%s>" % name.decode("latin-1"))
            stack.pop()
            continue
        e = Element(name, [(k, unescape(v)) for k, v in _ATTR.findall(attrs)])
        if stack:
            stack[-1].children.append(e)
        elif root is None:
            root = e
        else:
            raise ValueError("second root")
        if not empty:
            stack.append(e)
    if root is None or stack:
        raise ValueError("incomplete document")
    return root


def write_xml(e):
    s = b"<" + e.name
    for k, v in e.attrs:
        s += b" " + k + b'="' + escape(v) + b'"'
    if not e.children:
        return s + b"/>"
    return s + b">" + b"".join(write_xml(c) for c in e.children) + b"</" + e.name + b">"


def message_name(root):
    msg = root.children[0] if root.children else None
    if msg is None or not msg.attrs:
        return b""
    return msg.attrs[0][1]


def message_body(root):
    """The body elements of a message in document order (all depths)."""
    msg = root.children[0] if root.children else None
    return list(msg.walk()) if msg is not None else []


# ----------------------------------------------------------------- id table

class MessageTable:
    """The message-id table file: [TotalMessageNum] count, then [message<i>]
    with id, name and "content ". First match wins both ways."""

    def __init__(self, path=DEFAULT_TABLE):
        cp = configparser.ConfigParser(interpolation=None, strict=False,
                                       comment_prefixes=(";", "#"))
        cp.optionxform = str
        with open(path, encoding="latin-1") as f:
            cp.read_file(f)
        count = int(cp.get("TotalMessageNum", "count", fallback="0") or 0)
        self.rows = []
        for i in range(1, count + 1):
            sec = "message%d" % i
            self.rows.append((int(cp.get(sec, "id", fallback="0") or 0),
                              cp.get(sec, "name", fallback="").encode("latin-1")))

    def id_of(self, name):
        for i, n in self.rows:
            if n == name:
                return i
        return None

    def name_of(self, id_byte):
        for i, n in self.rows:
            if i == id_byte:
                return n
        return None


# ----------------------------------------------------------------- packets

def field(value):
    return struct.pack("<H", len(value)) + value


class Fields:
    """Reads length-prefixed fields from a packet's body."""

    def __init__(self, data, pos=3):
        self.data = data
        self.pos = pos

    def take(self):
        if self.pos + 2 > len(self.data):
            raise ValueError("packet ends inside a length")
        (n,) = struct.unpack_from("<H", self.data, self.pos)
        if self.pos + 2 + n > len(self.data):
            raise ValueError("packet ends inside a value")
        v = self.data[self.pos + 2:self.pos + 2 + n]
        self.pos += 2 + n
        return v

    def rest(self):
        return self.data[self.pos:]


# Requests the client packs: name -> number of leading attribute values of the
# body element (ChuPai is special).
REQUEST_FIELDS = {
    b"PingData": 0, b"PlayerInfoValidate": 3, b"RequestDesk": 1, b"JiaoFen": 2,
    b"AskForLandLord": 2, b"RequestDeskList": 3, b"RequestLeave": 0,
    b"AnonymousClint": 0, b"Leaving": 0, b"CancelAutoPlay": 1, b"AutoPlay": 1,
    b"ReadyForPlaying": 1, b"PlayerIP": 1, b"RequestEnterGame": 3,
    b"RequestEnterDesk": 3, b"RequestCreateGame": 5, b"Double": 2,
    b"AgencyInfo": 2, b"GameStart": 2, b"Chat": 6, b"ChuPai": None,
}


def decode_request(table, data):
    """A request packet -> (name, [values]); ChuPai's values are the id, the
    card count as decimal text and number, suit of each card."""
    if len(data) < 3:
        raise ValueError("short packet")
    name = table.name_of(data[1])
    if name is None or name not in REQUEST_FIELDS:
        raise ValueError("no request with id %d" % data[1])
    f = Fields(data)
    if name == b"ChuPai":
        pid = f.take()
        count = f.take()
        if len(count) != 2:
            raise ValueError("ChuPai count is not two bytes")
        (n,) = struct.unpack("<H", count)
        values = [pid, str(n).encode()]
        for _ in range(n):
            values += [f.take(), f.take()]
    else:
        values = [f.take() for _ in range(REQUEST_FIELDS[name])]
    if f.rest():
        raise ValueError("bytes after the last field")
    return name, values


# Received kinds with one body element: name -> (element, attributes).
SIMPLE_KINDS = {
    b"ValidateFailed": (b"failed", [b"reason"]),
    b"ValidateSuccess": (b"GameInfo", [b"GameType"]),
    b"KickPlayer": (b"kick", [b"reason", b"closeclient", b"reconnect"]),
    b"GameStart": (b"player", [b"RoomID", b"DeskID"]),
    b"BeginJiaoFen": (b"player", [b"id", b"remainTime"]),
    b"JiaoFen": (b"player", [b"id", b"score"]),
    b"BeginChuPai": (b"player", [b"id", b"remainTime"]),
    b"ChuPaiFailed": (b"player", [b"id"]),
    b"ReadyForPlaying": (b"player", [b"id"]),
    b"AutoPlay": (b"player", [b"id"]),
    b"CancelAutoPlay": (b"player", [b"id"]),
    b"MingPai": (b"card", [b"number", b"suit", b"index"]),
    b"BeginBet": (b"bet", [b"money"]),
    b"PlayerGoal": (b"goal", [b"playerid", b"rank", b"name", b"ratio", b"money"]),
    b"CreateGameSuccess": (b"player", [b"id", b"roomid", b"gameid", b"password",
                                       b"minmoney", b"stack", b"deskName"]),
    b"BeginDouble": (b"player", [b"id", b"remainTime"]),
    b"Double": (b"player", [b"id", b"double"]),
    b"AnswerLeave": (b"player", [b"Allow"]),
    b"WaittingPlayer": (b"player", [b"memberId", b"time"]),
    b"GameNotice": (b"Notice", [b"body"]),
    b"BeginAskForLandLord": (b"player", [b"id", b"remaintime"]),
    b"AskForLandLord": (b"player", [b"id", b"askforlandlord"]),
    b"Chat": (b"Chat", [b"sysmsg", b"color", b"playername", b"messageplace",
                        b"sendto", b"chatcontent"]),
    b"waittingArrange": (b"arrange", [b"playerCount"]),
    b"AskPlayerSignUp": (b"Body", [b"inform"]),
    b"GameOver": (b"player", [b"RoomID", b"DeskID"]),
    b"PlayerLeave": (b"player", [b"playerID"]),
    b"RefreshPlayerInfo": (b"player", [b"playerID", b"Nichen", b"sex", b"score", b"Total",
                                       b"Win", b"Lose", b"Draw", b"Disconnected"]),
    b"PlayerState": (b"player", [b"playerID", b"deskid", b"seatNo", b"ready"]),
    b"AgencyInfo": (b"player", [b"port", b"ip"]),
    b"CreateGameFailed": (b"player", [b"id", b"roomid", b"reason"]),
    b"EnterDesk": (b"player", [b"roomid", b"deskid", b"seatNo"]),
    b"Anonymousinfo": (b"player", [b"playerid", b"validation"]),
}
EMPTY_KINDS = {b"ReRequestDesk", b"PingData", b"KeepAlive", b"AnonymousClint", b"Bet"}
DESK_ATTRS = [b"stake", b"memberId", b"visible", b"ShowCard"]
DESK_PLAYER = [b"id", b"seat", b"money", b"ready", b"ip", b"IPLocation", b"IPDetail",
               b"sex", b"nickName"]
RESTORE_GAME = [b"state", b"memberId", b"visible", b"ShowCard", b"nowplayer", b"banker",
                b"stake", b"vip", b"gameid", b"Bomb"]
RESTORE_PLAYER = [b"id", b"seat", b"money", b"ready", b"cardnum", b"jiaofen", b"ip",
                  b"autoplay", b"IPLocation", b"IPDetail", b"multiple",
                  b"HashAskForLandLord", b"sex", b"nickName"]
RESULT_PLAYER = [b"id", b"score", b"Bomb", b"ChunTianState", b"Tax"]
LIST_KINDS = {b"SendCard", b"SendRemainCard", b"ChuPai", b"DeskPlayerInfo",
              b"RestorePlayer", b"GameResult"}
RECEIVED_KINDS = set(SIMPLE_KINDS) | EMPTY_KINDS | LIST_KINDS


def _cards(elements):
    out = b""
    for c in elements:
        out += field(c.get(b"number")) + field(c.get(b"suit"))
    return out


def _counted_cards(elements):
    return field(str(len(elements)).encode()) + _cards(elements)


def encode_message(table, root):
    """A message the server sends, as XML (its root Element) -> packet bytes."""
    name = message_name(root)
    mid = table.id_of(name)
    if mid is None or name not in RECEIVED_KINDS:
        raise ValueError("no packet form for %r" % name)
    out = bytes([1, mid & 0xFF, 1])
    msg = root.children[0]
    body = message_body(root)
    top = msg.children
    if name in EMPTY_KINDS:
        return out
    if name in SIMPLE_KINDS:
        e = top[0] if top else Element(b"")
        return out + b"".join(field(e.get(a)) for a in SIMPLE_KINDS[name][1])
    if name in (b"SendCard", b"SendRemainCard", b"ChuPai"):
        cards = [e for e in body if e.name == b"card"]
        out += field(top[0].get(b"id"))
        if name == b"SendRemainCard":
            # The count is one decimal character in a field of length 1.
            return out + field(str(len(cards)).encode()[-1:]) + _cards(cards)
        return out + _counted_cards(cards)
    if name == b"DeskPlayerInfo":
        desk, players = top[0], top[1:]
        out += b"".join(field(desk.get(a)) for a in DESK_ATTRS)
        out += field(str(len(players)).encode())
        for p in players:
            out += b"".join(field(p.get(a)) for a in DESK_PLAYER)
        return out
    if name == b"RestorePlayer":
        game = top[0]
        out += b"".join(field(game.get(a)) for a in RESTORE_GAME)
        players = [e for e in top if e.name == b"player"]
        lasts = [e for e in top if e.name == b"lastCards"]
        for k in range(3):
            p = players[k] if k < len(players) else Element(b"player")
            last = lasts[k].children if k < len(lasts) else []
            out += b"".join(field(p.get(a)) for a in RESTORE_PLAYER)
            out += _counted_cards(last)
        for container in (b"mycards", b"dipai"):
            cs = [e for e in top if e.name == container]
            out += _counted_cards(cs[0].children if cs else [])
        return out
    if name == b"GameResult":
        players = [e for e in top if e.name == b"player"]
        for k in range(3):
            p = players[k] if k < len(players) else Element(b"player")
            out += b"".join(field(p.get(a)) for a in RESULT_PLAYER)
            out += _counted_cards([c for c in p.children if c.name == b"card"])
        return out
    raise AssertionError(name)
