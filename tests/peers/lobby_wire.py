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
