"""The room side of the scripted game server: the lobby's room connection.

The lobby opens it when a room page opens, to the room's game server, and
speaks the lobby's protocol on it (text, or packets with the ids of the
lobby's Msg.ini, read by lobby_wire.py). Its first frame names the player:
"PlayerValidate" with the user name and the login's ticket. After it come
"RequestEnterDesk" (room, desk, seat) and "Chat" (six values). Written here on
its own from the wire forms, never a call into the client.

What it does (game_server.py --room):
  - records the player's ticket; the card-game client's PlayerInfoValidate
    for that player is accepted only with that ticket (Room.ticket_ok);
  - answers "RequestEnterDesk" with "PlayerChangeDesk" (the player seated,
    under the nickname --room-nick) and "EnterDeskAK" True, or with
    "EnterDeskAK" False when the seat is taken;
  - echoes every "Chat" to every room connection;
  - --room-refuse: answers the first frame with "ValidateFailed";
  - --room-cut MS: resets the first room connection MS after its first
    frame (the peer closes with SO_LINGER 0: the client sees an error);
  - --room-unasked-ak: sends "EnterDeskAK" True before it echoes the first
    "Chat", a seat confirmation nobody asked for;
  - --room-seat-delay MS: answers a seat request MS later (the connection
    goes on meanwhile), first with the line --room-late-chat when given;
  - --room-foreign: after the first frame, sends what only the lobby server
    may send (FOREIGN: a game list renaming the rooms, the player's money,
    a kick asking to reconnect, a start of the card-game client, a refused
    login and a kick asking to close), in the connection's form where the
    message has a packet row.
Lines printed (n the connection's number):
    ROOM <n> FORM text|packet          (the form of its first frame)
    ROOM <n> PlayerValidate id=<id> ticket=<ticket>
    ROOM <n> RequestEnterDesk room=<room> desk=<desk> seat=<seat> ok|taken
    ROOM <n> Chat <percent-encoded content>
    ROOM <n> CUT
    ROOM <n> LATE
    ROOM <n> SENT <name>
"""
import socket
import struct
import threading
import time
import urllib.parse

from lobby_server import parse_text
from lobby_wire import (DEFAULT_TABLE, FIXED, El, frame, packet, read_packet, read_table,
                        reply_fields, reply_game, reply_text)

KIND_PACKET = 0
KIND_TEXT = 1


def foreign(pid):
    """The lobby server's own messages, as a room's server might send them on
    a room connection: (name, reply body) in the order they are sent."""
    def el(tag, attrs, values, children=()):
        return El(tag, zip(attrs, values), children)
    gbk = lambda text: text.encode("gbk")
    room = el("room", ["id", "chinesename", "ip", "port", "vip", "playercount", "style",
                       "category", "description"],
              [b"101", gbk("外来房"), b"127.0.0.1", b"1", b"false", b"9", b"0", b"1", b"1"])
    game = el("game", ["id", "name", "chinesename", "version"],
              [b"1", b"QTZ", gbk("外来游戏"), b"1"], [room])
    kick = FIXED["KickPlayer"][2]
    return [
        ("GameList", [game]),
        ("playerinfo", [el("player", ["name", "money"], [pid, b"987654.00"])]),
        ("KickPlayer", [el("kick", kick, [gbk("外来踢出"), b"False", b"True"])]),
        ("ReadyToEnterRoom", [el("player", FIXED["ReadyToEnterRoom"][2],
                                 [pid, b"FOREIGN", b"101"])]),
        ("LoginFailed", [el("failed", FIXED["LoginFailed"][2], [gbk("外来登录失败")])]),
        ("KickPlayer", [el("kick", kick, [gbk("外来关闭"), b"True", b"False"])]),
    ]


class Room:
    """The room connections of one game server and the seats they took."""

    def __init__(self, args, out):
        self.args = args
        self.out = out
        self.by_id, self.by_name = read_table(DEFAULT_TABLE)
        self.lock = threading.Lock()
        self.tickets = {}    # player id -> ticket of its room connection
        self.seats = {}      # (room, desk, seat) -> player id
        self.links = []      # open room links
        self.cut_done = False

    def ticket_ok(self, pid, ticket):
        with self.lock:
            return pid in self.tickets and self.tickets[pid] == ticket

    def first_frame(self, sock, number, kind, body):
        """A RoomLink when this frame opens a room connection, else None."""
        parsed = self.read(kind, body)
        if parsed is None or parsed[0] != "PlayerValidate":
            return None
        link = RoomLink(self, sock, number, "text" if kind == KIND_TEXT else "packet")
        link.say("FORM %s" % link.form)
        with self.lock:
            self.links.append(link)
        link.identify(parsed[1])
        return link

    def read(self, kind, body):
        if kind == KIND_TEXT:
            return parse_text(body)
        if kind != KIND_PACKET:
            return None
        parsed = read_packet(self.by_id, body)
        return None if parsed is None or parsed[0].startswith("?") else parsed

    def encode(self, form, name, values):
        game, element, attrs = FIXED[name]
        if form == "packet":
            return frame(KIND_PACKET, packet(self.by_name[name], values))
        body = [El(element, zip(attrs, values))] if element else []
        return frame(KIND_TEXT, reply_text(game, name, body))

    def encode_reply(self, form, name, body):
        """A reply of any shape: a packet when the link speaks packets and
        the reply has a packet row, else text."""
        fields = reply_fields(name, body) if form == "packet" else None
        if fields is None or name not in self.by_name:
            return frame(KIND_TEXT, reply_text(reply_game(name), name, body))
        return frame(KIND_PACKET, packet(self.by_name[name], fields))

    def broadcast(self, name, values):
        with self.lock:
            links = list(self.links)
        for link in links:
            link.send(name, values)

    def drop(self, link):
        with self.lock:
            if link in self.links:
                self.links.remove(link)


class RoomLink:
    def __init__(self, room, sock, number, form):
        self.room = room
        self.sock = sock
        self.number = number
        self.form = form
        self.pid = b""
        self.send_lock = threading.Lock()
        self.reset = False  # cut: the connection ends with a reset only
        self.unasked_sent = False

    def say(self, text):
        self.room.out("ROOM %d %s" % (self.number, text))

    def send(self, name, values):
        self.send_frame(name, self.room.encode(self.form, name, values))

    def send_reply(self, name, body):
        self.send_frame(name, self.room.encode_reply(self.form, name, body))

    def send_frame(self, name, data):
        try:
            with self.send_lock:
                self.sock.sendall(data)
            self.say("SENT %s" % name)
        except OSError:
            pass

    def identify(self, values):
        values = values + [b"", b""]
        self.pid = values[0]
        self.say("PlayerValidate id=%s ticket=%s" % (values[0].decode("latin-1"),
                                                      values[1].decode("latin-1")))
        if self.room.args.room_refuse:
            self.send("ValidateFailed", ["身份验证失败".encode("gbk")])
            return
        with self.room.lock:
            self.room.tickets[values[0].decode("latin-1")] = values[1]
            cut = self.room.args.room_cut and not self.room.cut_done
            self.room.cut_done = self.room.cut_done or bool(cut)
        if cut:
            threading.Thread(target=self.cut_later, args=(self.room.args.room_cut,),
                             daemon=True).start()
        if self.room.args.room_foreign:
            for name, body in foreign(self.pid):
                self.send_reply(name, body)

    def cut_later(self, ms):
        """Ends the connection with a reset and nothing before it: no FIN
        (a shutdown for writing would send one), so the client sees an
        error, not an orderly close. Shutting the reading side wakes the
        connection's reader; its close then resets (SO_LINGER 0)."""
        time.sleep(ms / 1000.0)
        self.say("CUT")
        self.reset = True
        try:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.sock.shutdown(socket.SHUT_RD)
        except OSError:
            pass

    def answer_seat(self, room, desk, seat, taken):
        if taken:
            self.send("EnterDeskAK", [b"False"])
            return
        self.send("PlayerChangeDesk", [self.pid, self.room.args.room_nick.encode("gbk"), room,
                                       desk, seat, b"True", b"0"])
        self.send("EnterDeskAK", [b"True"])

    def answer_seat_later(self, room, desk, seat, taken):
        time.sleep(self.room.args.room_seat_delay / 1000.0)
        self.say("LATE")
        line = self.room.args.room_late_chat
        if line:
            self.send("Chat", [b"0", b"0,0,0", "房主".encode("gbk"), b"room", b"0",
                               line.encode("gbk")])
        self.answer_seat(room, desk, seat, taken)

    def handle(self, kind, body):
        parsed = self.room.read(kind, body)
        if parsed is None:
            self.say("? %s" % (body.hex() or "-"))
            return
        name, values = parsed
        values = values + [b""] * 6
        if name == "RequestEnterDesk":
            room, desk, seat = values[0], values[1], values[2]
            key = (room, desk, seat)
            with self.room.lock:
                taken = self.room.seats.get(key, self.pid) != self.pid
                if not taken:
                    self.room.seats[key] = self.pid
            self.say("RequestEnterDesk room=%s desk=%s seat=%s %s" % (
                room.decode("latin-1"), desk.decode("latin-1"), seat.decode("latin-1"),
                "taken" if taken else "ok"))
            if self.room.args.room_seat_delay:
                threading.Thread(target=self.answer_seat_later, args=(room, desk, seat, taken),
                                 daemon=True).start()
                return
            self.answer_seat(room, desk, seat, taken)
        elif name == "Chat":
            self.say("Chat %s" % urllib.parse.quote(values[5], safe=""))
            if self.room.args.room_unasked_ak and not self.unasked_sent:
                self.unasked_sent = True
                self.send("EnterDeskAK", [b"True"])
            self.room.broadcast("Chat", values[:6])
        else:
            self.say("RECV %s" % name)
