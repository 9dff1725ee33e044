"""The lobby's wire forms as the scripted lobby servers speak them, written
here on their own (never a call into the client): the frame, the message-id
table of "Msg.ini", and the fields of the requests and fixed-form replies."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TABLE = os.path.join(HERE, "..", "..", "lobby", "data", "Msg.ini")


def atoi(text):
    """The leading decimal number of text, 0 when there is none."""
    text = text.lstrip(" \t\r\n\v\f")
    sign, digits = 1, ""
    if text[:1] in "+-" and text[:1]:
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    for ch in text:
        if not ch.isdigit():
            break
        digits += ch
    return sign * int(digits) if digits else 0


def read_table(path):
    """[TotalMessageNum] count, then [message1..N] with id, name, content."""
    sections, current = {}, None
    with open(path, "rb") as f:
        for raw in f.read().decode("latin-1").splitlines():
            line = raw.strip()
            if line.startswith("[") and "]" in line:
                current = sections.setdefault(line[1:line.index("]")].strip().lower(), {})
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current.setdefault(key.strip().lower(), value.strip())
    count = atoi(sections.get("totalmessagenum", {}).get("count", ""))
    by_id, by_name = {}, {}
    for i in range(1, count + 1):
        sec = sections.get("message%d" % i, {})
        mid, name = atoi(sec.get("id", "")), sec.get("name", "")
        by_id.setdefault(mid, name)
        by_name.setdefault(name, mid)
    return by_id, by_name


# Requests: how many leading attributes of the body element a packet carries.
REQUEST_FIELDS = {
    "Login": 2, "PlayerValidate": 2, "RequestRoomList": 1, "RequestEnterRoom": 2,
    "RequestEnterDesk": 3, "Chat": 6, "PingData": 0, "MACAddr": 1,
    "RequestEnterDeskMessage": 3, "RequestDeskList": 3,
}

# Replies with fixed fields: game value, body element, attribute names.
FIXED = {
    "LoginKey": ("LoginKey", "player", ["id", "ticket"]),
    "LoginSuccess": ("Login", "player", ["name", "money", "vip", "locked", "memberId",
                                         "nickName", "sex", "moneyVesk", "gouWuJuan"]),
    "LoginFailed": ("LoginKey", "failed", ["reason"]),
    "LowClientVersion": ("QTZ", None, []),
    "ValidateSuccess": ("CommonGame", "GameInfo", ["GameType"]),
    "ValidateFailed": ("QTZ", "kick", ["reason"]),
    "KickPlayer": ("QTZ", "kick", ["reason", "close", "recontect"]),
    "KeepAlive": ("QTZ", None, []),
    "PingData": ("QTZ", None, []),
    "ReadyToEnterRoom": ("lobby", "player", ["id", "ticket", "roomid"]),
    "EnterRoomFailed": ("QTZ", "kick", ["id", "roomid", "reason"]),
    "EnterDeskAK": ("QTZ", "result", ["Success"]),
    "PlayerChangeDesk": ("QTZ", "player", ["PlayerID", "niChen", "RoomID", "DeskId", "SeatNo",
                                           "OnDesk", "sex"]),
    "PlayerState": ("QTZ", "player", ["playerID", "deskid", "seatNo", "ready"]),
    "PlayerLeave": ("QTZ", "player", ["playerID"]),
    "GameStart": ("QTZ", "desk", ["RoomID", "DeskId"]),
    "GameOver": ("QTZ", "desk", ["RoomID", "DeskId"]),
    "Chat": ("lobby", "desk", ["sysmsg", "color", "playername", "messageplace", "sendto",
                               "chatcontent"]),
    "Notice": ("Lobby", "Notice", ["body", "style"]),
    "RefreshPlayerInfo": ("QTZ", "player", ["playerID", "NiChen", "sex", "score", "Total", "Win",
                                            "Lose", "Draw", "Disconnected", "Money"]),
}


# Replies with lists: game value, wrapper element inside Message (None: the
# items stand in Message), item element, the attributes a packet carries.
LISTS = {
    "RoomPlayerList": ("QTZ", "Room", "player", FIXED["RefreshPlayerInfo"][2]),
    "AddGame": ("Lobby", None, "addgame", ["id", "name", "chinesename", "version"]),
    "RemoveGame": ("Lobby", None, "removegame", ["id"]),
    "AddRoom": ("Lobby", None, "addroom", ["id", "chinesename", "ip", "port", "vip",
                                           "playercount", "style", "description", "GameId"]),
    "RemoveRoom": ("Lobby", None, "removeroom", ["id"]),
    "PlayerCount": ("Lobby", None, "room", ["Ri", "pc"]),
}
# The nested lists: how many values a game, room, desk and player carry.
GAME_FIELDS, ROOM_FIELDS, DESK_FIELDS, PLAYER_FIELDS = 4, 9, 5, 5


class El:
    """One element of a reply body: its tag, its attribute (name, value)
    pairs in order (values as bytes) and its child elements."""

    def __init__(self, tag, attrs, children=()):
        self.tag, self.attrs, self.children = tag, list(attrs), list(children)

    def values(self, count=None):
        vals = [v for _, v in self.attrs]
        return vals if count is None else (vals + [b""] * count)[:count]


def _escape(value):
    return value.replace(b'"', b"&quot;").replace(b"<", b"&lt;").replace(b">", b"&gt;")


def _element_text(el):
    out = b"<" + el.tag.encode()
    for attr, value in el.attrs:
        out += b" " + attr.encode() + b'="' + _escape(value) + b'"'
    if not el.children:
        return out + b"/>"
    return out + b">" + b"".join(_element_text(c) for c in el.children) + b"</" + \
        el.tag.encode() + b">"


def reply_text(game, name, body):
    """The XML text of a reply: GameMessage(game) > Message(name) > body."""
    head = b'<GameMessage game="' + game.encode() + b'"><Message name="' + name.encode() + \
        b'" type="Request"'
    if not body:
        return head + b"/></GameMessage>"
    return head + b">" + b"".join(_element_text(el) for el in body) + b"</Message></GameMessage>"


def reply_game(name):
    """The envelope's game value of a reply."""
    if name in FIXED:
        return FIXED[name][0]
    if name in LISTS:
        return LISTS[name][0]
    return {"GameList": "Lobby", "DeskList": "QTZ"}.get(name, "Lobby")


def reply_fields(name, body):
    """The packet fields of a reply, in its row's order; None when the reply
    has no packet row. Only the values a row carries go into the packet."""
    fields = []
    if name in FIXED:
        attrs = FIXED[name][2]
        if body:
            fields = body[0].values(len(attrs))
    elif name in LISTS:
        _, wrapper, _, attrs = LISTS[name]
        items = body[0].children if wrapper and body else body
        fields = [str(len(items)).encode()]
        for item in items:
            fields += item.values(len(attrs))
    elif name == "GameList":
        fields = [str(len(body)).encode()]
        for game in body:
            fields += game.values(GAME_FIELDS) + [str(len(game.children)).encode()]
            for room in game.children:
                fields += room.values(ROOM_FIELDS)
    elif name == "DeskList":
        room = body[0]
        fields = room.values(1) + [str(len(room.children)).encode()]
        for desk in room.children:
            values = desk.values(DESK_FIELDS)
            values[3] = str(len(desk.children)).encode()
            fields += values
            for player in desk.children:
                fields += player.values(PLAYER_FIELDS)
    else:
        return None
    return fields


def packet(mid, fields):
    out = bytes([1, mid & 0xFF, 1])
    for value in fields:
        out += struct.pack("<H", len(value)) + value
    return out


def read_packet(by_id, body):
    """(message name, field values) of a request packet, its fields counted
    by REQUEST_FIELDS; ("?<id>", []) for an id the table lacks; None when
    the packet is cut short."""
    if len(body) < 3:
        return None
    name = by_id.get(body[1])
    if name is None:
        return "?%d" % body[1], []
    values, pos = [], 3
    for _ in range(REQUEST_FIELDS.get(name, 0)):
        if pos + 2 > len(body):
            return None
        (n,) = struct.unpack_from("<H", body, pos)
        values.append(body[pos + 2:pos + 2 + n])
        pos += 2 + n
    return name, values


def recv_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def frame(kind, body):
    return struct.pack("<IB", len(body), kind) + body
