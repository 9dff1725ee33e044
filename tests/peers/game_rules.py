"""The game server's own reading of the 斗地主 play rules, for the scripted
game server: what kind of play a handful of cards is, whether one play beats
another, and a plain robot player. Written from the rules of the game, not
from the client's code; standard library only.

A card is a (value, suit) pair: values 3 to 14 for 3 to ace, 15 the two, 16
and 17 the small and big joker (suit 0); suits 0 to 3.
"""
import collections

SINGLE, PAIR, TRIPLE, BOMB, ROCKET, STRAIGHT, PAIRS, PLANE = 1, 2, 3, 4, 5, 6, 7, 8
TRIPLE_SINGLES, TRIPLE_PAIRS, FOUR_SINGLES, FOUR_PAIRS = 9, 10, 11, 12


def deck():
    cards = [(v, s) for v in range(3, 16) for s in range(4)]
    return cards + [(16, 0), (17, 0)]


def _consecutive(values):
    """values ascending and each one above the last, highest at most an ace."""
    return all(b == a + 1 for a, b in zip(values, values[1:])) and values[-1] <= 14


def _triple_runs(counts, n):
    """High values of runs of n consecutive values with three or more cards
    each, highest first (one triple of any value when n is 1)."""
    highs = []
    for high in sorted(counts, reverse=True):
        run = list(range(high - n + 1, high + 1))
        if all(counts.get(v, 0) >= 3 for v in run) and (n == 1 or high <= 14):
            highs.append(high)
    return highs


def classify(cards):
    """(kind, rank) of a play, or (0, 0) when the cards make no play. Plays
    of one kind and size compare by rank."""
    n = len(cards)
    if n == 0 or len(set(cards)) != n:
        return 0, 0
    counts = collections.Counter(v for v, _ in cards)
    values = sorted(counts)
    sizes = sorted(counts.values())
    if n == 1:
        return SINGLE, values[0]
    if n == 2 and values == [16, 17]:
        return ROCKET, 17
    if len(counts) == 1 and n <= 4:
        return (0, PAIR, TRIPLE, BOMB)[n - 1], values[0]
    if n >= 5 and sizes == [1] * n and _consecutive(values):
        return STRAIGHT, values[-1]
    if n >= 6 and sizes == [2] * len(values) and _consecutive(values):
        return PAIRS, values[-1]
    if n >= 6 and sizes == [3] * len(values) and _consecutive(values):
        return PLANE, values[-1]
    # Four with two kickers: lowest four that leaves a proper kicker set.
    for four in values:
        if counts[four] < 4:
            continue
        rest = counts.copy()
        rest[four] -= 4
        if n == 6:
            return FOUR_SINGLES, four
        if n == 8 and all(c % 2 == 0 for c in rest.values()):
            return FOUR_PAIRS, four
    # Triples with kickers: the highest run that leaves one kicker unit per
    # triple (any card for singles, two of one value for pairs).
    for unit, kind in ((4, TRIPLE_SINGLES), (5, TRIPLE_PAIRS)):
        if n % unit:
            continue
        k = n // unit
        for high in _triple_runs(counts, k):
            rest = counts.copy()
            for v in range(high - k + 1, high + 1):
                rest[v] -= 3
            if kind == TRIPLE_SINGLES or all(c % 2 == 0 for c in rest.values()):
                return kind, high
    return 0, 0


def beats(new, old):
    """Whether the play new may follow the play old (old empty: a free lead,
    where any play will do)."""
    kind, rank = classify(new)
    if kind == 0:
        return False
    if not old:
        return True
    old_kind, old_rank = classify(old)
    if old_kind == ROCKET:
        return False
    if kind == ROCKET:
        return True
    if kind == BOMB and old_kind != BOMB:
        return True
    return kind == old_kind and len(new) == len(old) and rank > old_rank


def by_value(hand):
    groups = collections.defaultdict(list)
    for card in sorted(hand, key=lambda c: (c[0], -c[1])):
        groups[card[0]].append(card)
    return groups


def strength(hand):
    """A rough worth of a hand for bidding: twos, jokers and fours."""
    groups = by_value(hand)
    return (sum(1 for v, _ in hand if v >= 15) +
            sum(1 for cards in groups.values() if len(cards) == 4))


def robot_play(hand, old):
    """The robot's choice: on a free lead the lowest value it holds, as a
    whole group; when following, the smallest group of the same shape that
    beats it, else a straight of the same length, else a bomb, else the
    rocket, else a pass (the empty list)."""
    groups = by_value(hand)
    if not old:
        low = min(groups)
        return list(groups[low])
    kind, rank = classify(old)
    if kind in (SINGLE, PAIR, TRIPLE):
        for v in sorted(groups):
            if v > rank and len(groups[v]) >= kind:
                return groups[v][:kind]
    if kind == STRAIGHT:
        length = len(old)
        for high in range(rank + 1, 15):
            run = range(high - length + 1, high + 1)
            if all(v in groups for v in run):
                return [groups[v][0] for v in run]
    for v in sorted(groups):
        if len(groups[v]) == 4 and (kind != BOMB or v > rank) and kind != ROCKET:
            return list(groups[v])
    if 16 in groups and 17 in groups and kind != ROCKET:
        return [groups[16][0], groups[17][0]]
    return []
