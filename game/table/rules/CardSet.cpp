#include "CardSet.h"

#include <algorithm>

int CardIndex(int value, int suit) {
    if (value < kLowestCardValue || value > kHigherJokerValue || suit < 0 || suit > 3) return -1;
    if (value == kLowerJokerValue) return 52;
    if (value == kHigherJokerValue) return 53;
    return (value - kLowestCardValue) * 4 + suit;
}

int CardValueOfIndex(int index) {
    return index < 52 ? index / 4 + kLowestCardValue : index - 36;
}

int CardSuitOfIndex(int index) {
    return index < 52 ? index % 4 : 0;
}

namespace {

bool HigherSuitFirst(const CCard* a, const CCard* b) {
    return a->GetSuit() > b->GetSuit();
}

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

void CCardSet::SortGroupsAndRebuild() {
    std::sort(groups_.begin(), groups_.end(), GroupOrder);
    cards_.clear();
    for (const CardGroup& g : groups_)
        cards_.insert(cards_.end(), g.cards_.begin(), g.cards_.end());
}

void CCardSet::AddCard(CCard* card) {
    if (FindGroupOfCard(card) != groups_.end()) return;
    auto g = std::find_if(groups_.begin(), groups_.end(), [card](const CardGroup& group) {
        return group.GetValue() == card->GetValue();
    });
    if (g == groups_.end()) g = groups_.insert(groups_.end(), CardGroup());
    g->cards_.push_back(card);
    std::sort(g->cards_.begin(), g->cards_.end(), HigherSuitFirst);
    SortGroupsAndRebuild();
}

void CCardSet::RemoveCard(const CCard* card) {
    auto found = FindGroupOfCard(card);
    if (found == groups_.end()) return;
    auto g = groups_.begin() + (found - groups_.cbegin());
    g->cards_.erase(std::find_if(g->cards_.begin(), g->cards_.end(),
                                 [card](const CCard* c) { return SameCard(c, card); }));
    if (g->cards_.empty()) groups_.erase(g);
    SortGroupsAndRebuild();
}

void CCardSet::Clear() {
    groups_.clear();
    cards_.clear();
}

void CCardSet::AddAll(const CCardSet& other) {
    if (&other == this) return;
    for (CCard* card : other.cards_)
        AddCard(card);
}

void CCardSet::CopyTo(CCardSet& out) const {
    if (&out == this) return;
    for (const CardGroup& g : groups_)
        for (CCard* card : g.cards_)
            out.AddCard(card);
    out.playType_ = playType_;
    out.mainValue_ = mainValue_;
}

void CCardSet::SelectAll() const {
    for (CCard* card : cards_)
        card->SetSelected(1);
}

void CCardSet::UnselectAll() const {
    for (CCard* card : cards_)
        card->SetSelected(0);
}

CardIterator CCardSet::FindCard(const CCard* card) const {
    return std::find_if(cards_.begin(), cards_.end(),
                        [card](const CCard* c) { return SameCard(c, card); });
}

GroupIterator CCardSet::FindGroupByValue(int value) const {
    return std::find_if(groups_.begin(), groups_.end(),
                        [value](const CardGroup& g) { return g.GetValue() == value; });
}

GroupIterator CCardSet::NextGroupAbove(int value) const {
    GroupIterator best = groups_.end();
    for (GroupIterator g = groups_.begin(); g != groups_.end(); ++g) {
        if (g->GetValue() > value && (best == groups_.end() || g->GetValue() < best->GetValue()))
            best = g;
    }
    return best;
}

GroupIterator CCardSet::FindGroupOfCard(const CCard* card) const {
    GroupIterator g = FindGroupByValue(card->GetValue());
    if (g == groups_.end()) return g;
    for (const CCard* c : g->cards_)
        if (SameCard(c, card)) return g;
    return groups_.end();
}

void SortByValue(CCardSet& set) {
    std::sort(set.cards_.begin(), set.cards_.end(), ValueOrder);
}

void MarkCardGroups(CCardSet& set) {
    SortByValue(set);
    const int n = set.GetCardCount();
    for (int i = 0; i < n; ++i)
        set.GetCard(i)->SetGroupMark(1);
    int i = 0;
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
    std::sort(set.cards_.begin(), set.cards_.end(), [](const CCard* a, const CCard* b) {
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
    auto it = std::find(list.begin(), list.end(), set);
    if (it != list.end()) list.erase(it);
}

void SortCardSets(CardSetList& list, CardSetOrder order) {
    std::stable_sort(list.begin(), list.end(), order);
}

bool HasMoreCards(const CCardSet* a, const CCardSet* b) {
    return a->GetCardCount() > b->GetCardCount();
}
