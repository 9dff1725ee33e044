"""Whole games for the scripted game server: one client and two robot seats
at one desk, dealt from a seeded shuffle.

A Game belongs to the client's player id and outlives its connections: when
the server cuts the link on cue, the game waits for the client to validate
again on a new connection, answers with RestorePlayer and goes on.

Each game: the client's ReadyForPlaying, GameStart, SendCard, bidding by
calling (JiaoFen) or by grabbing (AskForLandLord), alternating from game to
game, SendRemainCard, doubling by the farmers, the play (the robots and, in
auto-play, the client played by game_rules.robot_play; each ChuPai of the
client checked against its hand and the play to beat), GameResult, then
DeskPlayerInfo again (with --match-wait, waittingArrange instead, and the
next desk only on the client's next RequestDesk). Lines printed per game:
    GAME <n> <call|grab> landlord=<id> score=<call score>
    PLAY <n> <id> <cards as (value, suit) pairs>
    RESULT <n> landlord=<id> spring=<0|1|2> bombs=<n> scores=<a>,<b>,<c>
           totals=<a>,<b>,<c>|-
    REJECTED <n> <cards> to beat <cards> hand <cards>   a ChuPai refused
    IGNORED <n> <values>    a ChuPai while the server waits on no play of it
with the scores in seat order of the ids listed in "SEATS <id>,<id>,<id>".
Each seat's total score starts at 200 and adds every game's score; the
text form of GameResult names it ("Score"), unless --no-total ("-").
"""
import random
import threading
import time

import game_rules as rules
import game_wire as wire

ROBOTS = ("2002", "2003")
# A robot's turn is two messages (BeginChuPai, ChuPai) and the client takes one
# normal message per 25 ms tick: robots much faster than that leave the client
# behind, and a client that lags acts on turns that are already over (after
# auto-play ends, on a turn the server played for it).
ROBOT_PAUSE = 0.2
CLIENT_WAIT = 45.0


def _player(attrs):
    return wire.Element(b"player", [(k.encode(), str(v).encode()) for k, v in attrs])


def _cards(cards, container=None):
    elements = [wire.Element(b"card", [(b"number", str(v).encode()), (b"suit", str(s).encode())])
                for v, s in cards]
    if container is None:
        return elements
    c = wire.Element(container)
    c.children = elements
    return [c]


class Seat:
    def __init__(self, pid, number, robot):
        self.pid = pid
        self.number = number
        self.robot = robot
        self.money = 1000
        self.total = 200       # the running total score a result names
        self.reset()

    def reset(self):
        self.hand = []
        self.call = -1
        self.grab = 0          # 0 not asked, 1 refused, 2 grabbed
        self.doubled = False
        self.plays = 0
        self.last = None       # the last action in the current round
        self.auto = False


class Game:
    def __init__(self, server, pid, seed):
        self.server = server
        self.out = server.out
        self.rng = random.Random(seed)
        self.lock = threading.Condition()
        self.conn = None
        self.requests = []
        self.number = 0
        self.cut_done = False
        self.in_play = False
        self.awaiting_play = False
        me = self.rng.randrange(3)
        robots = iter(ROBOTS)
        self.seats = [Seat(pid, k, False) if k == me else Seat(next(robots), k, True)
                      for k in range(3)]
        self.client = self.seats[me]
        self.out("SEATS " + ",".join(s.pid for s in self.seats))

    # -- the link
    def attach(self, conn):
        """A connection for the client: the first one, or a new one after a
        cut, which is answered with the picture of the game."""
        with self.lock:
            self.conn = conn
            self.requests = []
            if self.in_play:
                self.send_restore()
            self.lock.notify_all()

    def send(self, name, body):
        conn = self.conn
        if conn is not None:
            root = wire.Element(b"GameMessage", [(b"game", b"QTZ")])
            msg = wire.Element(b"Message", [(b"name", name.encode()), (b"type", b"Request")])
            msg.children = body
            root.children = [msg]
            try:
                conn.send_message(root, conn.form)
            except OSError:
                pass

    def post(self, conn, name, values):
        """A request of the client (called by the connection's reader)."""
        with self.lock:
            if conn is not self.conn:
                return
            if name == "AutoPlay":
                self.client.auto = True
                self.send("AutoPlay", [_player([("id", self.client.pid)])])
            elif name == "CancelAutoPlay":
                self.client.auto = False
                self.send("CancelAutoPlay", [_player([("id", self.client.pid)])])
            elif name == "ChuPai" and not self.awaiting_play:
                # A play for a turn the server is not waiting on, such as one
                # it plays for the client in auto-play.
                self.out("IGNORED %d %s" % (self.number, b",".join(values).decode("latin-1")))
            else:
                self.requests.append((name, values))
            self.lock.notify_all()

    def take(self, names, timeout=CLIENT_WAIT, stop=None):
        """The first waiting request named in names, or None when stop()
        becomes true or the time is up. Called with the lock held."""
        end = time.monotonic() + timeout
        while True:
            for k, (name, values) in enumerate(self.requests):
                if name in names:
                    del self.requests[k]
                    return name, values
            if stop is not None and stop():
                return None
            left = end - time.monotonic()
            if left <= 0:
                return None
            self.lock.wait(left)

    def pause(self):
        # A robot's moment of thought; the lock is free meanwhile.
        end = time.monotonic() + ROBOT_PAUSE
        while time.monotonic() < end:
            self.lock.wait(end - time.monotonic())

    def cut(self):
        conn = self.conn
        self.conn = None
        self.out("CUT %d" % self.number)
        if conn is not None:
            conn.cut()

    # -- the desk
    def desk_info(self):
        desk = wire.Element(b"desk", [(b"stake", b"5"), (b"memberId", self.client.pid.encode()),
                                      (b"visible", b"1"),
                                      (b"ShowCard", str(self.server.show_card).encode())])
        players = [_player([("id", s.pid), ("seat", s.number), ("money", s.money),
                            ("ready", "True" if s.robot else "False"), ("ip", "16777343"),
                            ("IPLocation", "loopback"), ("IPDetail", "127.0.0.1"),
                            ("sex", 1), ("nickName", "p" + s.pid)])
                   for s in self.seats]
        self.send("DeskPlayerInfo", [desk] + players)

    def run(self):
        try:
            with self.lock:
                while self.conn is None:
                    self.lock.wait()
                while True:
                    if self.take({"RequestDesk"}, timeout=3600) is None:
                        return
                    self.desk_info()
                    while self.take({"ReadyForPlaying"}, timeout=3600) is not None:
                        self.send("ReadyForPlaying", [_player([("id", self.client.pid)])])
                        self.play_one()
                        if self.server.match_wait:
                            # A match desk: the players wait to be arranged
                            # again; the next desk comes on the next RequestDesk.
                            self.send("waittingArrange",
                                      [wire.Element(b"arrange", [(b"playerCount", b"2")])])
                            break
                        self.desk_info()
        except Exception as e:  # report; the test sees it in the output
            self.out("ERROR game: %r" % (e,))

    # -- one game
    def play_one(self):
        self.number += 1
        for s in self.seats:
            s.reset()
        self.in_play = True
        self.bombs = 0
        self.doubles = 0
        self.trick = []          # the play to beat, empty on a free lead
        self.trick_seat = None
        self.turn = None
        self.phase = "JiaoFen"
        self.send("GameStart", [_player([("RoomID", "test"), ("DeskID", "1")])])
        cards = rules.deck()
        self.rng.shuffle(cards)
        for k, s in enumerate(self.seats):
            s.hand = cards[17 * k:17 * k + 17]
        self.bottom = cards[51:]
        self.send("SendCard", [_player([("id", self.client.pid)])] + _cards(self.client.hand))
        grab = self.number % 2 == 0
        landlord, score = (self.bid_by_grab if grab else self.bid_by_call)()
        self.landlord = landlord
        self.score = score
        self.out("GAME %d %s landlord=%s score=%d" %
                 (self.number, "grab" if grab else "call", landlord.pid, score))
        landlord.hand += self.bottom
        self.send("SendRemainCard", [_player([("id", landlord.pid)])] + _cards(self.bottom))
        self.double_round()
        self.play_round()
        self.result()
        self.in_play = False

    def seat_after(self, seat, k=1):
        return self.seats[(seat.number + k) % 3]

    def answer_of(self, seat, request, robot_answer):
        """The seat's answer: the robot's own, or the client's request value."""
        if seat.robot:
            self.pause()
            return robot_answer
        got = self.take({request})
        if got is None:
            raise RuntimeError("no %s from the client" % request)
        return got[1][1].decode("latin-1") if len(got[1]) > 1 else ""

    def bid_by_call(self):
        self.phase = "JiaoFen"
        first = self.seats[self.rng.randrange(3)]
        highest, landlord = 0, None
        for k in range(3):
            s = self.seat_after(first, k)
            self.turn = s
            self.send("BeginJiaoFen", [_player([("id", s.pid), ("remainTime", 20)])])
            want = min(3, rules.strength(s.hand) + 1)
            answer = int(self.answer_of(s, "JiaoFen", want if want > highest else 0) or 0)
            if answer <= highest or answer > 3:
                answer = 0
            s.call = answer
            self.send("JiaoFen", [_player([("id", s.pid), ("score", answer)])])
            if answer > highest:
                highest, landlord = answer, s
            if highest == 3:
                break
        if landlord is None:  # nobody called: the first bidder takes it at 1
            highest, landlord = 1, first
        return landlord, highest

    def bid_by_grab(self):
        self.phase = "AskForLandLord"
        first = self.seats[self.rng.randrange(3)]
        landlord = None
        for k in range(3):
            s = self.seat_after(first, k)
            self.turn = s
            self.send("BeginAskForLandLord", [_player([("id", s.pid), ("remaintime", 20)])])
            robot = "True" if rules.strength(s.hand) >= 2 else "False"
            wants = self.answer_of(s, "AskForLandLord", robot) == "True"
            s.grab = 2 if wants else 1
            self.send("AskForLandLord",
                      [_player([("id", s.pid), ("askforlandlord", "True" if wants else "False")])])
            if wants:
                landlord = s
        return (landlord or first), 1

    def double_round(self):
        self.phase = "farmerDouble"
        for k in (1, 2):
            s = self.seat_after(self.landlord, k)
            self.turn = s
            self.send("BeginDouble", [_player([("id", s.pid), ("remainTime", 20)])])
            robot = "True" if rules.strength(s.hand) >= 3 and self.doubles < 2 else "False"
            yes = self.answer_of(s, "Double", robot) == "True" and self.doubles < 2
            s.doubled = yes
            if yes:
                self.doubles += 1
            self.send("Double", [_player([("id", s.pid), ("double", "True" if yes else "False")])])

    def shown(self, seat, cards):
        """The values the desk shows: with ShowCard on, each value is moved
        up by (id mod 4 + suit) mod 4, which the client takes off again."""
        if self.server.show_card != 1:
            return cards
        base = int(seat.pid) % 4
        return [(v + (base + s) % 4, s) for v, s in cards]

    def client_play(self, seat):
        """The client's play for this turn, or None when it is played for it."""
        def auto():
            return seat.auto
        self.awaiting_play = True
        try:
            return self.wait_client_play(seat, auto)
        finally:
            self.awaiting_play = False

    def wait_client_play(self, seat, auto):
        while True:
            got = self.take({"ChuPai"}, stop=auto)
            if got is None:
                if seat.auto:
                    return None
                raise RuntimeError("no ChuPai from the client")
            values = got[1][1:]
            cards = [(int(values[i]), int(values[i + 1])) for i in range(0, len(values) - 1, 2)]
            ok = all(c in seat.hand for c in cards) and len(set(cards)) == len(cards)
            ok = ok and (rules.beats(cards, self.trick) if cards else bool(self.trick))
            if ok:
                return cards
            self.out("REJECTED %d %s to beat %s hand %s" %
                     (self.number, cards, self.trick, sorted(seat.hand)))
            self.send("ChuPaiFailed", [_player([("id", seat.pid)])])
            self.send("BeginChuPai", [_player([("id", seat.pid), ("remainTime", 20)])])

    def play_round(self):
        self.phase = "PlayingCard"
        s = self.landlord
        first = True
        count = 0
        while True:
            self.turn = s
            self.send("BeginChuPai", [_player([("id", s.pid), ("remainTime", 30 if first else 20)])])
            first = False
            cards = None
            if not s.robot and not s.auto:
                cards = self.client_play(s)
            if cards is None:
                self.pause()
                cards = rules.robot_play(s.hand, self.trick)
            for c in cards:
                s.hand.remove(c)
            if cards:
                s.plays += 1
                self.trick, self.trick_seat = cards, s
                if rules.classify(cards)[0] in (rules.BOMB, rules.ROCKET):
                    self.bombs += 1
            s.last = cards
            self.out("PLAY %d %s %s" % (self.number, s.pid, cards))
            self.seat_after(s).last = None
            self.send("ChuPai", [_player([("id", s.pid)])] + _cards(self.shown(s, cards)))
            count += 1
            if not s.hand:
                return
            s = self.seat_after(s)
            if self.trick_seat is s:
                self.trick = []
            if (self.server.cut_game == self.number and count == self.server.cut_after and
                    not self.cut_done):
                self.cut_done = True
                self.turn = s
                self.cut()
                while self.conn is None:
                    self.lock.wait()

    def send_restore(self):
        """The picture of the game for a client that came back."""
        game = wire.Element(b"game", [(k.encode(), str(v).encode()) for k, v in (
            ("state", self.phase), ("memberId", self.client.pid), ("visible", 1),
            ("ShowCard", self.server.show_card), ("nowplayer", self.turn.pid),
            ("banker", self.landlord.pid), ("stake", 5), ("vip", "False"), ("gameid", ""),
            ("Bomb", self.bombs))])
        body = [game]
        for s in self.seats:
            body.append(_player([
                ("id", s.pid), ("seat", s.number), ("money", s.money), ("ready", "True"),
                ("cardnum", len(s.hand)), ("jiaofen", s.call), ("ip", "16777343"),
                ("autoplay", "True" if s.auto else "False"), ("IPLocation", "loopback"),
                ("IPDetail", "127.0.0.1"), ("multiple", 2 if s.doubled else 1),
                ("HashAskForLandLord", s.grab), ("sex", 1), ("nickName", "p" + s.pid)]))
            body += _cards(s.last or [], b"lastCards")
        body += _cards(self.client.hand, b"mycards")
        body += _cards(self.bottom, b"dipai")
        self.send("RestorePlayer", body)

    def result(self):
        winner = next(s for s in self.seats if not s.hand)
        farmers = [s for s in self.seats if s is not self.landlord]
        landlord_won = winner is self.landlord
        spring = 0
        if landlord_won and all(f.plays == 0 for f in farmers):
            spring = 1
        elif not landlord_won and self.landlord.plays == 1:
            spring = 2
        unit = self.score * 2 ** (self.bombs + (1 if spring else 0) + self.doubles)
        scores = {}
        for f in farmers:
            scores[f.pid] = -unit if landlord_won else unit
        scores[self.landlord.pid] = -sum(scores.values())
        word = {0: "0", 1: "ChunTian", 2: "FanChun"}[spring]
        body = []
        for s in self.seats:
            s.money += scores[s.pid]
            s.total += scores[s.pid]
            values = [("id", s.pid), ("score", scores[s.pid]), ("Bomb", self.bombs),
                      ("ChunTianState", word), ("Tax", 0)]
            # The total follows the positional values (the packet form has no
            # place for it).
            if self.server.totals:
                values.append(("Score", s.total))
            p = _player(values)
            p.children = _cards(s.hand)
            body.append(p)
        self.send("GameResult", body)
        self.out("RESULT %d landlord=%s spring=%d bombs=%d scores=%s totals=%s" %
                 (self.number, self.landlord.pid, spring, self.bombs,
                  ",".join(str(scores[s.pid]) for s in self.seats),
                  ",".join(str(s.total) for s in self.seats) if self.server.totals else "-"))
