/*
 * Checks how cards are numbered, how a set keeps them, and how sets are ordered for display and
 * kept in lists. A set has two views of its cards, groups of equal value and a flat list, and
 * adding or removing a card puts the flat list back into group order. The display functions move
 * only the flat list, and grouping by mark needs MarkCardGroups to run first. Selection and marks
 * sit on the card objects owned by the deck, so they outlast a card's stay in a set.
 */
#include "TestCards.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testcards::Deck;
using testcards::SuitText;
using testcards::Text;

// Converts every index to value and suit and back. Four suits per value give (value - 3) * 4 +
// suit, so 10 of suit 2 is 7 * 4 + 2 = 30. The two jokers follow at 52 and 53.
TEST(CardIndex, NumbersTheDeckInCreationOrder) {
    for (int i = 0; i < kCardIndexCount; ++i) {
        EXPECT_EQ(CardIndex(CardValueOfIndex(i), CardSuitOfIndex(i)), i) << i;
    }
    // A joker accepts suits 0 to 3 and ignores them, but suit 4 gives -1 even for a joker, so the
    // suit range is checked for all values.
    struct {
        int value, suit, index;
    } const cases[] = {
        {3, 0, 0},   {3, 3, 3},   {4, 0, 4},   {10, 2, 30}, {14, 1, 45}, {15, 3, 51},
        {16, 0, 52}, {17, 0, 53}, {16, 3, 52}, {17, 2, 53}, // a joker's suit does not count
        {2, 0, -1},  {18, 0, -1}, {0, 0, -1},  {5, 4, -1},  {5, -1, -1}, {16, 4, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardIndex(c.value, c.suit), c.index) << c.value << "/" << c.suit;
    EXPECT_EQ(CardValueOfIndex(52), 16);
    EXPECT_EQ(CardValueOfIndex(53), 17);
    EXPECT_EQ(CardSuitOfIndex(53), 0);
    EXPECT_EQ(CardValueOfIndex(51), 15);
    EXPECT_EQ(CardSuitOfIndex(51), 3);
}

TEST(Card, StartsLoweredUnmarkedAndUnswept) {
    CCard card(12, 2);
    EXPECT_EQ(card.GetValue(), 12);
    EXPECT_EQ(card.GetSuit(), 2);
    EXPECT_EQ(card.IsSelected(), 0);
    EXPECT_EQ(card.GetGroupMark(), 1);
    EXPECT_EQ(card.IsSwept(), 0);
    card.ToggleSelected();
    EXPECT_EQ(card.IsSelected(), 1);
    card.ToggleSelected();
    EXPECT_EQ(card.IsSelected(), 0);
}

TEST(CardSet, NewSetHasNoTypeAndNoMainValue) {
    CCardSet set;
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.GetPlayType(), 0);
    EXPECT_EQ(set.GetMainValue(), -1);
    EXPECT_EQ(set.GetGroupCount(), 0);
    EXPECT_TRUE(set.CardsBegin() == set.CardsEnd());
}

// Groups by size descending, then value descending; suits descending inside.
TEST(CardSet, FlatListFollowsGroupOrder) {
    // In the second case two pairs tie on size, so KK precedes 55, and the singles A and 9 follow
    // for the same reason.
    Deck deck;
    struct {
        const char* cards;
        const char* flat;
    } const cases[] = {
        {"9 5 5 5", "5559"},    {"9 5 K K 3 3 3 A 5", "333KK55A9"}, {"x X", "Xx"},
        {"3 4 5 6 7", "76543"}, {"2 2 2 2 A A A 3", "2222AAA3"},    {"3 3 3 3 4 4 4 4", "44443333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(*deck.Set(c.cards)), c.flat) << c.cards;

    // The 5s arrive out of suit order with a 9 between them. They must still join one group, which
    // passes the higher 9 because it is larger.
    CCardSet set;
    set.AddCard(deck.Card(5, 1));
    set.AddCard(deck.Card(9, 2));
    set.AddCard(deck.Card(5, 3));
    set.AddCard(deck.Card(5, 0));
    EXPECT_EQ(SuitText(set), "5/3 5/1 5/0 9/2");
    ASSERT_EQ(set.GetGroupCount(), 2);
    EXPECT_EQ(set.GroupsBegin()->GetValue(), 5);
    EXPECT_EQ(set.GroupsBegin()->GetSize(), 3);
    EXPECT_EQ((set.GroupsBegin() + 1)->GetValue(), 9);
}

TEST(CardSet, JokersAreTwoGroupsHigherFirst) {
    Deck deck;
    auto set = deck.Set("xX");
    EXPECT_EQ(set->GetGroupCount(), 2);
    EXPECT_EQ(set->GroupsBegin()->GetSize(), 1);
    EXPECT_EQ(SuitText(*set), "X/0 x/0");
}

// Equality is by value and suit, not by address. The set must keep its first pointer, as the twin
// is a local object of this test.
TEST(CardSet, AddingAnEqualCardChangesNothing) {
    Deck deck;
    auto set = deck.Set("5 5 9");
    SortByValue(*set); // 9 first now
    ASSERT_EQ(Text(*set), "955");
    CCard twin(9, 3); // equal by value and suit, another object
    set->AddCard(&twin);
    EXPECT_EQ(Text(*set), "955"); // not even re-sorted
    EXPECT_EQ(set->GetCardCount(), 3);
    EXPECT_EQ(*set->FindCard(&twin), deck.Card(9, 3));
}

TEST(CardSet, RemoveCard) {
    Deck deck;
    auto set = deck.Set("5 5 9 K");
    set->RemoveCard(deck.Card(9, 3));
    EXPECT_EQ(Text(*set), "55K");
    EXPECT_EQ(set->GetGroupCount(), 2);
    EXPECT_TRUE(set->FindGroupByValue(9) == set->GroupsEnd());

    set->RemoveCard(deck.Card(9, 3)); // gone already
    set->RemoveCard(deck.Card(5, 0)); // never held
    EXPECT_EQ(SuitText(*set), "5/3 5/2 K/3");

    // With one 5 left, both groups have size 1, so value decides and the king moves to the front.
    CCard twin(5, 2);
    set->RemoveCard(&twin); // found by value and suit
    EXPECT_EQ(SuitText(*set), "K/3 5/3");
}

// Code that reuses a cleared set still reads the old type and main value until something
// overwrites them.
TEST(CardSet, ClearKeepsPlayTypeAndMainValue) {
    Deck deck;
    auto set = deck.Set("777");
    set->SetPlayType(3);
    set->SetMainValue(7);
    set->Clear();
    EXPECT_TRUE(set->IsEmpty());
    EXPECT_EQ(set->GetGroupCount(), 0);
    EXPECT_EQ(set->GetPlayType(), 3);
    EXPECT_EQ(set->GetMainValue(), 7);
}

// The target already holds 8/3, so only 8/2 is new. The 3 stays, which means a plain copy needs an
// empty target.
TEST(CardSet, CopyToMergesAndOverwritesTypeAndMain) {
    Deck deck;
    auto from = deck.Set("8 8");
    from->SetPlayType(2);
    from->SetMainValue(8);
    auto to = deck.Set("8/3 3");
    to->SetPlayType(1);
    to->SetMainValue(3);
    from->CopyTo(*to);
    EXPECT_EQ(SuitText(*to), "8/3 8/2 3/3");
    EXPECT_EQ(to->GetPlayType(), 2);
    EXPECT_EQ(to->GetMainValue(), 8);
}

TEST(CardSet, AddAllTakesTheOtherFlatList) {
    Deck deck;
    auto a = deck.Set("3 Q");
    auto b = deck.Set("Q/0 Q/1 4");
    a->AddAll(*b);
    EXPECT_EQ(SuitText(*a), "Q/3 Q/1 Q/0 4/3 3/3");
    EXPECT_EQ(a->GetPlayType(), 0);
}

TEST(CardSet, GroupQueries) {
    Deck deck;
    auto set = deck.Set("3 9 9 9 K K A");
    // NextGroupAbove gives the lowest value strictly above the bound, whether or not the bound is
    // held. Starting at -1 and feeding back each result walks the groups upwards.
    EXPECT_EQ(set->NextGroupAbove(-1)->GetValue(), 3);
    EXPECT_EQ(set->NextGroupAbove(3)->GetValue(), 9);
    EXPECT_EQ(set->NextGroupAbove(4)->GetValue(), 9);
    EXPECT_EQ(set->NextGroupAbove(9)->GetValue(), 13);
    EXPECT_EQ(set->NextGroupAbove(13)->GetValue(), 14);
    EXPECT_TRUE(set->NextGroupAbove(14) == set->GroupsEnd());
    EXPECT_EQ(set->FindGroupByValue(13)->GetSize(), 2);
    EXPECT_TRUE(set->FindGroupByValue(10) == set->GroupsEnd());
    EXPECT_EQ(set->FindGroupOfCard(deck.Card(9, 1))->GetValue(), 9);
    // The three 9s took suits 3, 2 and 1. A group of 9s exists, yet 9/0 is not in it, so the
    // lookup fails.
    EXPECT_TRUE(set->FindGroupOfCard(deck.Card(9, 0)) == set->GroupsEnd());
    EXPECT_TRUE(set->FindCard(deck.Card(3, 2)) == set->CardsEnd());
    EXPECT_EQ(set->FindCard(deck.Card(13, 2)) - set->CardsBegin(), 4); // 999 KK
}

TEST(CardSet, SelectAllAndUnselectAll) {
    Deck deck;
    auto set = deck.Set("3 4");
    set->SelectAll();
    EXPECT_EQ(deck.Card(3, 3)->IsSelected(), 1);
    EXPECT_EQ(deck.Card(4, 3)->IsSelected(), 1);
    EXPECT_EQ(deck.Card(5, 3)->IsSelected(), 0);
    set->UnselectAll();
    EXPECT_EQ(deck.Card(3, 3)->IsSelected(), 0);
    EXPECT_EQ(deck.Card(4, 3)->IsSelected(), 0);
}

// Gives one digit per card in flat order, so the result lines up with Text.
std::string Marks(const CCardSet& set) {
    std::string s;
    for (CardIterator c = set.CardsBegin(); c != set.CardsEnd(); ++c)
        s += static_cast<char>('0' + (*c)->GetGroupMark());
    return s;
}

// Marks equal the group size, except that both jokers together get 5. A lone joker counts as a
// single and gets 1.
TEST(DisplayOrder, MarkCardGroups) {
    struct {
        const char* cards;
        const char* byValue;
        const char* marks;
    } const cases[] = {
        {"X x 2 2 9", "Xx229", "55221"},
        {"X 9", "X9", "11"},
        {"x 2 2", "x22", "122"},
        {"3 3 3 3 5 5 5 K K A", "AKK5553333", "1223334444"},
        {"7", "7", "1"},
    };
    for (const auto& c : cases) {
        Deck deck;
        auto set = deck.Set(c.cards);
        MarkCardGroups(*set);
        EXPECT_EQ(Text(*set), c.byValue) << c.cards;
        EXPECT_EQ(Marks(*set), c.marks) << c.cards;
    }
}

// The remaining 5 still carries mark 3 from the first call, so marking must write 1 as well as the
// larger sizes.
TEST(DisplayOrder, MarkingResetsEarlierMarks) {
    Deck deck;
    auto set = deck.Set("5 5 5");
    MarkCardGroups(*set);
    EXPECT_EQ(Marks(*set), "333");
    set->RemoveCard(deck.Card(5, 3));
    set->RemoveCard(deck.Card(5, 2));
    MarkCardGroups(*set);
    EXPECT_EQ(Marks(*set), "1");
}

TEST(DisplayOrder, SortByGroupAfterMarking) {
    Deck deck;
    auto set = deck.Set("3 x 9 9 9 K K X 4 4 4 4 A 5 5");
    MarkCardGroups(*set);
    // Higher marks come first, then higher values: jokers 5, 4444 4, 999 3, the pairs 2, the
    // singles 1.
    SortByGroup(*set);
    EXPECT_EQ(Text(*set), "Xx4444999KK55A3");
    // Suits descend inside each value.
    EXPECT_EQ(SuitText(*set).substr(0, 23), "X/0 x/0 4/3 4/2 4/1 4/0");
}

// Both AddCard and RemoveCard restore group order, so a caller who wants value order must sort
// again after either.
TEST(DisplayOrder, ByValueHoldsUntilTheNextChange) {
    Deck deck;
    auto set = deck.Set("5 5 9 A");
    SortByValue(*set);
    EXPECT_EQ(SuitText(*set), "A/3 9/3 5/3 5/2");
    EXPECT_EQ(set->GroupsBegin()->GetValue(), 5); // the groups stay as they were
    set->AddCard(deck.Card(3, 0));
    EXPECT_EQ(Text(*set), "55A93");
    SortByValue(*set);
    set->RemoveCard(deck.Card(3, 0));
    EXPECT_EQ(Text(*set), "55A9");
}

TEST(CardSetList, DeleteRemoveAndStableSort) {
    Deck deck;
    CardSetList list;
    const char* texts[] = {"3", "44", "5", "666", "77", "8"};
    // release() hands ownership to the list, which holds raw pointers, so the sets must be deleted
    // explicitly.
    for (const char* t : texts)
        list.push_back(deck.Set(t).release());
    SortCardSets(list, HasMoreCards);
    std::vector<std::string> order;
    for (const CCardSet* s : list)
        order.push_back(Text(*s));
    // Sets of equal size keep their insertion order: 44 before 77, and 3, 5, 8 among the singles.
    EXPECT_EQ(order, (std::vector<std::string>{"666", "44", "77", "3", "5", "8"}));

    CCardSet* taken = list[1];
    RemoveCardSet(list, taken);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_TRUE(std::find(list.begin(), list.end(), taken) == list.end());
    EXPECT_EQ(Text(*taken), "44"); // still alive: the caller owns it now
    delete taken;
    RemoveCardSet(list, nullptr); // not in the list
    EXPECT_EQ(list.size(), 5u);

    DeleteCardSets(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
