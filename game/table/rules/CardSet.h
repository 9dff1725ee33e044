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
    CCard(int value, int suit) : value_(value), suit_(suit) {}

    int GetValue() const { return value_; }
    int GetSuit() const { return suit_; }

    int IsSelected() const { return selected_; }
    void SetSelected(int selected) { selected_ = selected; }
    void ToggleSelected() { selected_ = !selected_; }

    // Written by MarkCardGroups: how many cards of this value the set last
    // marked holds (1..4), or 5 for each joker when both are present.
    int GetGroupMark() const { return groupMark_; }
    void SetGroupMark(int mark) { groupMark_ = mark; }

    // Set while the current mouse sweep has passed over the card.
    int IsSwept() const { return swept_; }
    void SetSwept(int swept) { swept_ = swept; }

private:
    int selected_ = 0;
    int value_;
    int suit_;
    int groupMark_ = 1;
    int swept_ = 0;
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
    int GetValue() const { return cards_.empty() ? -1 : cards_.front()->GetValue(); }
    int GetSize() const { return static_cast<int>(cards_.size()); }
    CCard* GetCard(int i) const { return cards_[i]; }
    CardIterator begin() const { return cards_.begin(); }
    CardIterator end() const { return cards_.end(); }

private:
    CardList cards_;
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

    CardIterator CardsBegin() const { return cards_.begin(); }
    CardIterator CardsEnd() const { return cards_.end(); }
    CCard* GetCard(int i) const { return cards_[i]; }
    int GetCardCount() const { return static_cast<int>(cards_.size()); }
    bool IsEmpty() const { return cards_.empty(); }
    int GetGroupCount() const { return static_cast<int>(groups_.size()); }

    // 0 = no play type, 1..12 the play types of CCardRule.
    int GetPlayType() const { return playType_; }
    void SetPlayType(int type) { playType_ = type; }
    // The value that ranks a play against another of its type and size.
    int GetMainValue() const { return mainValue_; }
    void SetMainValue(int value) { mainValue_ = value; }

    void SelectAll() const;
    void UnselectAll() const;

    // Position in the flat list of the card equal to this one, or CardsEnd.
    CardIterator FindCard(const CCard* card) const;

    // The groups in group order.
    GroupIterator GroupsBegin() const { return groups_.begin(); }
    GroupIterator GroupsEnd() const { return groups_.end(); }
    // The group of value v, or GroupsEnd.
    GroupIterator FindGroupByValue(int value) const;
    // The group with the smallest value above v (v = -1: the lowest group),
    // or GroupsEnd.
    GroupIterator NextGroupAbove(int value) const;
    // The group holding the card equal to this one, or GroupsEnd.
    GroupIterator FindGroupOfCard(const CCard* card) const;

private:
    void SortGroupsAndRebuild();

    std::vector<CardGroup> groups_;
    CardList cards_;
    int playType_ = 0;
    int mainValue_ = -1;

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
