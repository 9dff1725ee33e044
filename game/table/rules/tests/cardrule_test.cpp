#include "TestCards.h"

#include <gtest/gtest.h>

namespace {

using testcards::Deck;
using testcards::Text;

struct ClassifyCase {
    const char* cards;
    int type;
    int main; // -1: the main value is left as it was (it starts at -1)
};

void ExpectClassified(const ClassifyCase* begin, const ClassifyCase* end) {
    CCardRule rule;
    for (const ClassifyCase* c = begin; c != end; ++c) {
        Deck deck;
        auto set = deck.Set(c->cards);
        EXPECT_EQ(rule.Classify(set.get()), c->type) << c->cards;
        EXPECT_EQ(set->GetPlayType(), c->type) << c->cards;
        EXPECT_EQ(set->GetMainValue(), c->main) << c->cards;
    }
}

const ClassifyCase kShapes[] = {
    {"5", 1, 5},
    {"X", 1, 17},
    {"55", 2, 5},
    {"22", 2, 15},
    {"555", 3, 5},
    {"5555", 4, 5},
    {"xX", 5, 17},
    {"x3", 0, -1},
    {"X2", 0, -1},
    {"56", 0, -1},
    {"34567", 6, 7},
    {"TJQKA", 6, 14},
    {"3456789TJQKA", 6, 14},
    {"JQKA2", 0, -1},
    {"3456", 0, -1},
    {"34568", 0, -1},
    {"334455", 7, 5},
    {"33445566", 7, 6},
    {"QQKKAA", 7, 14},
    {"KKAA22", 0, -1},
    {"3344", 0, -1},
    {"334466", 0, -1},
    {"333444", 8, 4},
    {"333444555666", 8, 6},
    {"KKKAAA", 8, 14},
    {"AAA222", 0, -1},
    {"333555", 0, -1},
    {"55566", 10, 5},
    {"5556", 9, 5},
};

const ClassifyCase kKickerForms[] = {
    {"3334", 9, 3},
    {"33344", 10, 3},
    {"33344456", 9, 4},
    {"3334445566", 10, 4},
    {"2225", 9, 15},
    {"333345", 11, 3},
    {"333344", 11, 3},
    {"33334455", 12, 3},
    {"33335555", 12, 3},
    {"777888999333", 9, 9},
    {"333444555666789T", 9, 6},
    {"222x", 9, 15},      // a triple of twos takes any single...
    {"KKKAAA22", 9, 14},  // ...and a triple straight up to the ace takes the twos as kickers
    {"AAA22234", 0, -1},  // but no triple straight reaches the two
    {"3334445", 0, -1},   // one kicker short
    {"333444556", 0, -1}, // mixed kickers
    {"33334", 0, -1},
    {"3333456", 0, -1},  // three singles with a four
    {"33334444", 12, 3}, // two fours: the lower four with the other as two pairs
};

TEST(Classify, Shapes) {
    ExpectClassified(std::begin(kShapes), std::end(kShapes));
}

TEST(Classify, FormsWithKickers) {
    ExpectClassified(std::begin(kKickerForms), std::end(kKickerForms));
}

TEST(Classify, EmptyAndNullSets) {
    CCardRule rule;
    EXPECT_EQ(rule.Classify(nullptr), 0);
    CCardSet empty;
    empty.SetPlayType(3);
    empty.SetMainValue(8);
    EXPECT_EQ(rule.Classify(&empty), 0);
    EXPECT_EQ(empty.GetPlayType(), 0);
    EXPECT_EQ(empty.GetMainValue(), 8);
}

TEST(Classify, NoPlayKeepsTheMainValue) {
    CCardRule rule;
    Deck deck;
    auto set = deck.Set("KK");
    EXPECT_EQ(rule.Classify(set.get()), 2);
    deck.Fill(*set, "3");
    EXPECT_EQ(rule.Classify(set.get()), 0);
    EXPECT_EQ(set->GetMainValue(), 13);
}

// A display order only moves the flat list; the play and its main value stay.
TEST(Classify, IgnoresTheDisplayOrder) {
    CCardRule rule;
    Deck deck;
    auto hand = deck.Set("333 44 55 9");
    MarkCardGroups(*hand); // the 3s carry mark 3, the 4s and 5s mark 2
    auto play = deck.Set("33 44 55");
    SortByGroup(*play);
    ASSERT_EQ(testcards::Text(*play), "335544");
    EXPECT_EQ(rule.Classify(play.get()), 7);
    EXPECT_EQ(play->GetMainValue(), 5);
    SortByValue(*play);
    EXPECT_EQ(rule.Classify(play.get()), 7);
    EXPECT_EQ(play->GetMainValue(), 5);
}

// Legal plays whose first candidate of the kicker search does not use every
// card: a later candidate of the same form does.
const ClassifyCase kCoveredByALaterCandidate[] = {
    {"333 444 5555 8 9", 9, 5},
    {"3333 444 555 8 9", 9, 5},
    {"333 444 555 6666 9 T J", 9, 6},
    {"777 888 9999 TTT 3 4 5", 9, 10},
};

TEST(Classify, AcceptsALaterCandidateThatUsesEveryCard) {
    for (const auto& c : kCoveredByALaterCandidate) {
        // The fixture: the search's first candidate of the form leaves cards out.
        Deck deck;
        auto set = deck.Set(c.cards);
        CComboFinder finder;
        finder.Start(nullptr, set.get(), c.type);
        CCardSet first;
        finder.Next(first);
        EXPECT_EQ(first.GetPlayType(), c.type) << c.cards;
        EXPECT_LT(first.GetCardCount(), set->GetCardCount()) << c.cards;
    }
    ExpectClassified(std::begin(kCoveredByALaterCandidate), std::end(kCoveredByALaterCandidate));
}

// Sets the first candidates recognise keep their reading even when a later
// candidate of a form tried earlier would cover them too.
TEST(Classify, FirstCandidatesDecideBeforeLaterOnes) {
    Deck deck;
    auto set = deck.Set("444 555 666 777 8888 33 99");
    // A later candidate of type 9 uses every card: 444 .. 888 with 3 3 8 9 9.
    CComboFinder finder;
    finder.Start(nullptr, set.get(), 9);
    bool coveredAsNine = false;
    CCardSet c;
    for (finder.Next(c); !c.IsEmpty(); finder.Next(c))
        coveredAsNine |= c.GetPlayType() == 9 && c.GetCardCount() == set->GetCardCount();
    EXPECT_TRUE(coveredAsNine);

    CCardRule rule;
    EXPECT_EQ(rule.Classify(set.get()), 10);
    EXPECT_EQ(set->GetMainValue(), 7);
}

// Legal plays that no candidate of the search covers: the body is part of a
// longer run of triples that holds a four, and a whole triple serves as
// kickers. Where two runs work the higher one names the play.
const ClassifyCase kRunsTheSearchLeavesOut[] = {
    {"333 4444 555 666 777", 9, 7},  // 444..777 with 3 3 3 4 (or 333..666 with 4 7 7 7)
    {"444 5555 666 777 888", 9, 8},  // 555..888 with 4 4 4 5
    {"999 TTT JJJJ QQQ KKK", 9, 13}, // TTT..KKK with 9 9 9 J
    {"333 4444 555 666 77", 0, -1},  // no run leaves three pairs
    {"QQQ KKK AAA 222 3456", 0, -1}, // no run of triples reaches the two
};

TEST(Classify, AcceptsRunsOfTriplesTheSearchLeavesOut) {
    for (const auto& c : kRunsTheSearchLeavesOut) {
        if (c.type == 0) continue;
        // The fixture: no candidate of the form uses every card.
        Deck deck;
        auto set = deck.Set(c.cards);
        CComboFinder finder;
        finder.Start(nullptr, set.get(), c.type);
        CCardSet candidate;
        for (finder.Next(candidate); !candidate.IsEmpty(); finder.Next(candidate))
            EXPECT_LT(candidate.GetCardCount(), set->GetCardCount()) << c.cards;
    }
    ExpectClassified(std::begin(kRunsTheSearchLeavesOut), std::end(kRunsTheSearchLeavesOut));
}

struct CompareCase {
    const char* previous;
    const char* play;
    int result;
};

const CompareCase kCompareCases[] = {
    {"xX", "3", 2},
    {"xX", "5555", 2},
    {"xX", "xX", 2},
    {"5555", "xX", 1},
    {"66", "5555", 1},
    {"34567", "3333", 1},
    {"5555", "9999", 1},
    {"9999", "5555", 2},
    {"5555", "5555", 2},
    {"5555", "66", 0},
    {"34567", "345678", 0},
    {"34567", "45678", 1},
    {"45678", "34567", 2},
    {"9/3", "9/0", 2},
    {"9", "T", 1},
    {"2", "x", 1},
    {"x", "X", 1},
    {"33", "3", 0},
    {"3334", "4445", 1},
    {"3334", "44456", 0},
    {"33344456", "44455578", 1},
    {"33344456", "555666777", 0},
    {"333345", "444433", 1},
    {"33334455", "44445566", 1},
    {"333 4444 555 666 777", "444 5555 666 777 888", 1},
    {"444 5555 666 777 888", "333 4444 555 666 777", 2},
    {"333 444 555 666 789T", "333 4444 555 666 777", 1},
    {"999 TTT JJJJ QQQ KKK", "444 5555 666 777 888", 2},
    {"333 4444 555 666 777", "333 444 555 666 777 8", 2}, // both 444..777
    {"3456", "5", 0},
    {"5", "3456", 0},
    {"", "5", 0},
    {"5", "", 0},
};

TEST(Compare, Table) {
    CCardRule rule;
    for (const auto& c : kCompareCases) {
        Deck deck;
        auto previous = deck.Set(c.previous);
        // The two plays come from different hands; a card of the same value and
        // suit in both is allowed here (the rules look at values only).
        Deck other;
        auto play = other.Set(c.play);
        EXPECT_EQ(rule.Compare(previous.get(), play.get()), c.result)
            << c.previous << " then " << c.play;
    }
}

TEST(Compare, ClassifiesBothAndHandlesNull) {
    CCardRule rule;
    Deck deck;
    auto previous = deck.Set("3334");
    Deck other;
    auto play = other.Set("QQ");
    EXPECT_EQ(rule.Compare(previous.get(), play.get()), 0);
    EXPECT_EQ(previous->GetPlayType(), 9);
    EXPECT_EQ(previous->GetMainValue(), 3);
    EXPECT_EQ(play->GetPlayType(), 2);
    EXPECT_EQ(play->GetMainValue(), 12);
    EXPECT_EQ(rule.Compare(nullptr, play.get()), 0);
    EXPECT_EQ(rule.Compare(previous.get(), nullptr), 0);
}

} // namespace
