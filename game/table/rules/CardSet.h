// The card model of the table: one CCard object per card of the 54-card deck,
// owned by the table for its whole life, and CCardSet, the hands, plays,
// bottom cards and candidate plays that point at those objects without owning
// them.
//
// A set keeps its cards in value groups, ordered by size descending and then
// by value descending, each group in descending suit order. The flat card
// list is the concatenation of the groups in that order after every AddCard
// and RemoveCard: it decides which cards the search picks from a group, what
// the rules take as a play's main value, and the order of a play's cards on
// the wire. The display orders (SortByValue, SortByGroup) reorder the flat
// list only, until the next AddCard or RemoveCard.
//
// Cards are equal when value and suit are equal, whatever the object; a set
// never holds two equal cards.
//
// Threads: the table's user-interface thread only.
#pragma once

#include <vector>

// Card values: 3..10, 11 jack, 12 queen, 13 king, 14 ace, 15 the two, 16 the
// lower joker, 17 the higher joker. Suits 0..3; both jokers carry suit 0.
enum {
    kLowestCardValue = 3,
    kAceValue = 14,
    kTwoValue = 15,
    kLowerJokerValue = 16,
    kHigherJokerValue = 17,
    kCardIndexCount = 54,
};

// The card index 0..53 that numbers the table's card objects: (value - 3) * 4
// + suit for values 3 to 15, 52 for the lower and 53 for the higher joker (any
// suit). -1 for a value outside 3..17 or a suit outside 0..3: no card of the
// table matches.
int CardIndex(int value, int suit);
// The value and suit of the card with index i (0..53): the order in which the
// table creates its cards.
int CardValueOfIndex(int index);
int CardSuitOfIndex(int index);

class CCard {
public:
    CCard(int value, int suit) : m_value(value), m_suit(suit) {}

    int GetValue() const { return m_value; }
    int GetSuit() const { return m_suit; }

    int IsSelected() const { return m_selected; }
    void SetSelected(int selected) { m_selected = selected; }
    void ToggleSelected() { m_selected = !m_selected; }

    // Written by MarkCardGroups: how many cards of this value the set last
    // marked holds (1..4), or 5 for each joker when both are present.
    int GetGroupMark() const { return m_groupMark; }
    void SetGroupMark(int mark) { m_groupMark = mark; }

    // Set while the current mouse sweep has passed over the card.
    int IsSwept() const { return m_swept; }
    void SetSwept(int swept) { m_swept = swept; }

private:
    int m_selected = 0;
    int m_value;
    int m_suit;
    int m_groupMark = 1;
    int m_swept = 0;
};

inline bool SameCard(const CCard* a, const CCard* b) {
    return a->GetValue() == b->GetValue() && a->GetSuit() == b->GetSuit();
}

typedef std::vector<CCard*> CardList;
typedef CardList::const_iterator CardIterator;

// The cards of one value in a set, in descending suit order; never empty
// inside a set.
class CardGroup {
public:
    int GetValue() const { return m_cards.empty() ? -1 : m_cards.front()->GetValue(); }
    int GetSize() const { return static_cast<int>(m_cards.size()); }
    CCard* GetCard(int i) const { return m_cards[i]; }
    CardIterator begin() const { return m_cards.begin(); }
    CardIterator end() const { return m_cards.end(); }

private:
    CardList m_cards;
    friend class CCardSet;
};

typedef std::vector<CardGroup>::const_iterator GroupIterator;

class CCardSet {
public:
    CCardSet() = default;
    ~CCardSet() = default; // the groups are the set's; the cards are not
    CCardSet(const CCardSet&) = delete;
    CCardSet& operator=(const CCardSet&) = delete;

    // Adds a card unless an equal card is already in the set (then nothing
    // changes, not even the order of the flat list).
    void AddCard(CCard* card);
    // Removes the card equal to this one; nothing happens when there is none.
    void RemoveCard(const CCard* card);
    // Removes every card; play type and main value keep their values.
    void Clear();
    // AddCard for every card of other's flat list, in order.
    void AddAll(const CCardSet& other);
    // AddCard into out for every card of this set, group by group, then out
    // takes this set's play type and main value. out is not emptied first.
    void CopyTo(CCardSet& out) const;

    CardIterator CardsBegin() const { return m_cards.begin(); }
    CardIterator CardsEnd() const { return m_cards.end(); }
    CCard* GetCard(int i) const { return m_cards[i]; }
    int GetCardCount() const { return static_cast<int>(m_cards.size()); }
    bool IsEmpty() const { return m_cards.empty(); }
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }

    // 0 = no play type, 1..12 the play types of CCardRule.
    int GetPlayType() const { return m_playType; }
    void SetPlayType(int type) { m_playType = type; }
    // The value that ranks a play against another of its type and size.
    int GetMainValue() const { return m_mainValue; }
    void SetMainValue(int value) { m_mainValue = value; }

    void SelectAll() const;
    void UnselectAll() const;

    // Position in the flat list of the card equal to this one, or CardsEnd.
    CardIterator FindCard(const CCard* card) const;

    // The groups in group order.
    GroupIterator GroupsBegin() const { return m_groups.begin(); }
    GroupIterator GroupsEnd() const { return m_groups.end(); }
    // The group of value v, or GroupsEnd.
    GroupIterator FindGroupByValue(int value) const;
    // The group with the smallest value above v (v = -1: the lowest group),
    // or GroupsEnd.
    GroupIterator NextGroupAbove(int value) const;
    // The group holding the card equal to this one, or GroupsEnd.
    GroupIterator FindGroupOfCard(const CCard* card) const;

private:
    void SortGroupsAndRebuild();

    std::vector<CardGroup> m_groups;
    CardList m_cards;
    int m_playType = 0;
    int m_mainValue = -1;

    friend void SortByValue(CCardSet& set);
    friend void SortByGroup(CCardSet& set);
};

// Display orders of a hand; they reorder the flat list only.
// Value descending, then suit descending.
void SortByValue(CCardSet& set);
// SortByValue, then marks every card with the size of its value's run in the
// list (1..4), and both jokers with 5 when they stand together.
void MarkCardGroups(CCardSet& set);
// Group mark descending, then value descending, then suit descending: after
// MarkCardGroups the jokers first, then the fours, triples, pairs and singles.
void SortByGroup(CCardSet& set);

// Lists of candidate sets; the list owns its sets.
typedef std::vector<CCardSet*> CardSetList;
typedef bool (*CardSetOrder)(const CCardSet* a, const CCardSet* b);

// Deletes every set and empties the list.
void DeleteCardSets(CardSetList& list);
// Takes one set out of the list without deleting it.
void RemoveCardSet(CardSetList& list, const CCardSet* set);
// Sorts by the caller's order (true when a goes before b), keeping the given
// order among sets the order does not separate.
void SortCardSets(CardSetList& list, CardSetOrder order);
// The hint list's order: a set with more cards before one with fewer.
bool HasMoreCards(const CCardSet* a, const CCardSet* b);
