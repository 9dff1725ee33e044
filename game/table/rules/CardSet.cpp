/*
 * Edits card sets and orders them for display. The value groups are the master copy: AddCard and
 * RemoveCard change one group, then SortGroupsAndRebuild reorders the groups and derives the flat
 * list from them. Lookups by value start from the groups, while the display sorts leave the groups
 * alone. Selection and group marks are written into the card objects, so every set pointing at a
 * card sees them.
 */
#include "CardSet.h"

#include <algorithm>

int CardIndex(int value, int suit) {
    // The suit is checked before the jokers are handled, so a joker with suit 4 gives -1 too. The
    // two of suit 3 gives (15 - 3) * 4 + 3 = 51, just below the jokers.
    if (value < kLowestCardValue || value > kHigherJokerValue || suit < 0 || suit > 3) return -1;
    if (value == kLowerJokerValue) return 52;
    if (value == kHigherJokerValue) return 53;
    return (value - kLowestCardValue) * 4 + suit;
}

int CardValueOfIndex(int index) {
    // The jokers do not follow the four-per-value pattern: 52 - 36 = 16 and 53 - 36 = 17.
    return index < 52 ? index / 4 + kLowestCardValue : index - 36;
}

int CardSuitOfIndex(int index) {
    return index < 52 ? index % 4 : 0;
}

namespace {

bool HigherSuitFirst(const CCard* a, const CCard* b) {
    return a->GetSuit() > b->GetSuit();
}

// Size outranks value, so 4 4 4 goes before K K, and K K before a single ace. Groups of one set
// differ in value, which leaves no ties.
bool GroupOrder(const CardGroup& a, const CardGroup& b) {
    if (a.GetSize() != b.GetSize()) return a.GetSize() > b.GetSize();
    return a.GetValue() > b.GetValue();
}

// Value descending, then suit descending.
bool ValueOrder(const CCard* a, const CCard* b) {
    if (a->GetValue() != b->GetValue()) return a->GetValue() > b->GetValue();
    return a->GetSuit() > b->GetSuit();
}

} // namespace

// Must run after every change to a group; it invalidates iterators into both lists.
void CCardSet::SortGroupsAndRebuild() {
    std::sort(m_groups.begin(), m_groups.end(), GroupOrder);
    m_cards.clear();
    for (const CardGroup& g : m_groups)
        m_cards.insert(m_cards.end(), g.m_cards.begin(), g.m_cards.end());
}

void CCardSet::AddCard(CCard* card) {
    if (FindGroupOfCard(card) != m_groups.end()) return;
    auto g = std::find_if(m_groups.begin(), m_groups.end(), [card](const CardGroup& group) {
        return group.GetValue() == card->GetValue();
    });
    // The new group reports value -1 until the card is pushed into it. Inserting can move the
    // groups, so the returned iterator is taken.
    if (g == m_groups.end()) g = m_groups.insert(m_groups.end(), CardGroup());
    g->m_cards.push_back(card);
    std::sort(g->m_cards.begin(), g->m_cards.end(), HigherSuitFirst);
    SortGroupsAndRebuild();
}

void CCardSet::RemoveCard(const CCard* card) {
    auto found = FindGroupOfCard(card);
    if (found == m_groups.end()) return;
    // The lookup returns a const iterator; its offset gives a mutable one to the same group.
    auto g = m_groups.begin() + (found - m_groups.cbegin());
    g->m_cards.erase(std::find_if(g->m_cards.begin(), g->m_cards.end(),
                                  [card](const CCard* c) { return SameCard(c, card); }));
    // An emptied group left behind would still be counted by GetGroupCount.
    if (g->m_cards.empty()) m_groups.erase(g);
    SortGroupsAndRebuild();
}

void CCardSet::Clear() {
    m_groups.clear();
    m_cards.clear();
}

void CCardSet::AddAll(const CCardSet& other) {
    if (&other == this) return;
    for (CCard* card : other.m_cards)
        AddCard(card);
}

void CCardSet::CopyTo(CCardSet& out) const {
    if (&out == this) return;
    for (const CardGroup& g : m_groups)
        for (CCard* card : g.m_cards)
            out.AddCard(card);
    // These replace out's own values even if it already held other cards, so they describe out
    // only when it started empty.
    out.m_playType = m_playType;
    out.m_mainValue = m_mainValue;
}

void CCardSet::SelectAll() const {
    for (CCard* card : m_cards)
        card->SetSelected(1);
}

void CCardSet::UnselectAll() const {
    for (CCard* card : m_cards)
        card->SetSelected(0);
}

CardIterator CCardSet::FindCard(const CCard* card) const {
    return std::find_if(m_cards.begin(), m_cards.end(),
                        [card](const CCard* c) { return SameCard(c, card); });
}

GroupIterator CCardSet::FindGroupByValue(int value) const {
    return std::find_if(m_groups.begin(), m_groups.end(),
                        [value](const CardGroup& g) { return g.GetValue() == value; });
}

GroupIterator CCardSet::NextGroupAbove(int value) const {
    GroupIterator best = m_groups.end();
    // Groups are ordered by size first, so all must be scanned: with 9 9 9, 5 5, 7 and value 4,
    // the 9s come first but the 5s are the answer.
    for (GroupIterator g = m_groups.begin(); g != m_groups.end(); ++g) {
        if (g->GetValue() > value && (best == m_groups.end() || g->GetValue() < best->GetValue()))
            best = g;
    }
    return best;
}

GroupIterator CCardSet::FindGroupOfCard(const CCard* card) const {
    GroupIterator g = FindGroupByValue(card->GetValue());
    if (g == m_groups.end()) return g;
    for (const CCard* c : g->m_cards)
        if (SameCard(c, card)) return g;
    return m_groups.end();
}

void SortByValue(CCardSet& set) {
    std::sort(set.m_cards.begin(), set.m_cards.end(), ValueOrder);
}

void MarkCardGroups(CCardSet& set) {
    SortByValue(set);
    const int n = set.GetCardCount();
    // Marks stay on the cards from earlier calls, so singles need the reset to 1.
    for (int i = 0; i < n; ++i)
        set.GetCard(i)->SetGroupMark(1);
    int i = 0;
    // Sorting has made equal values adjacent: 17 16 9 9 9 4 is marked 5 5 3 3 3 1. A last lone
    // card skips the loop and keeps its 1.
    while (n - i >= 2) {
        CCard* card = set.GetCard(i);
        if (card->GetValue() == kHigherJokerValue &&
            set.GetCard(i + 1)->GetValue() == kLowerJokerValue) {
            card->SetGroupMark(5);
            set.GetCard(i + 1)->SetGroupMark(5);
            i += 2; // only one card of each joker value exists
            continue;
        }
        int k = 1;
        while (i + k < n && set.GetCard(i + k)->GetValue() == card->GetValue())
            ++k;
        if (k >= 2) {
            for (int j = i; j < i + k; ++j)
                set.GetCard(j)->SetGroupMark(k);
            i += k;
        } else {
            i += 1;
        }
    }
}

void SortByGroup(CCardSet& set) {
    // Reads the marks as they stand, so MarkCardGroups must have run on this set after its last
    // change.
    std::sort(set.m_cards.begin(), set.m_cards.end(), [](const CCard* a, const CCard* b) {
        if (a->GetGroupMark() != b->GetGroupMark()) return a->GetGroupMark() > b->GetGroupMark();
        return ValueOrder(a, b);
    });
}

void DeleteCardSets(CardSetList& list) {
    for (CCardSet* set : list)
        delete set;
    list.clear();
}

void RemoveCardSet(CardSetList& list, const CCardSet* set) {
    // Matches by address, not by cards. Once removed, the set is no longer freed by
    // DeleteCardSets.
    auto it = std::find(list.begin(), list.end(), set);
    if (it != list.end()) list.erase(it);
}

void SortCardSets(CardSetList& list, CardSetOrder order) {
    std::stable_sort(list.begin(), list.end(), order);
}

bool HasMoreCards(const CCardSet* a, const CCardSet* b) {
    // Strict comparison, as sorting requires: equal counts give false both ways.
    return a->GetCardCount() > b->GetCardCount();
}
