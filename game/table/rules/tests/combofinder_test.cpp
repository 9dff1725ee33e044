#include "TestCards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testcards::Candidates;
using testcards::Deck;
using testcards::SuitText;
using Strings = std::vector<std::string>;

// A search case: the previous play (classified first, as the table does) or
// none, the hand, the wanted type, and every candidate as "type:main:cards".
struct SearchCase {
    const char* name;
    const char* previous; // nullptr: no previous play
    const char* hand;
    int wanted;
    Strings expected;
};

Strings RunSearch(const SearchCase& c) {
    Deck deck;
    Deck elsewhere; // the previous play came from another hand
    auto hand = deck.Set(c.hand);
    std::unique_ptr<CCardSet> previous;
    if (c.previous) {
        previous = elsewhere.Set(c.previous);
        CCardRule().Classify(previous.get());
    }
    CComboFinder finder;
    finder.Start(previous.get(), hand.get(), c.wanted);
    return Candidates(finder);
}

const SearchCase kAnswers[] = {
    {"NothingBeatsTheRocket", "xX", "3333 KKKK xX 5", 0, {}},
    {"HigherBombThenRocket", "5555", "4444 9999 x X", 0, {"4:9:9999", "5:17:Xx"}},
    {"SingleExactBeforeSplit", "T", "3 J J K", 0, {"1:13:K", "1:11:J"}},
    {"SingleThenBombsAndRocket",
     "T",
     "3 J J K 7777 x X",
     0,
     {"1:13:K", "1:16:x", "1:17:X", "1:11:J", "4:7:7777", "5:17:Xx"}},
    {"SingleOverTheTwo", "2", "3 x X", 0, {"1:16:x", "1:17:X", "5:17:Xx"}},
    {"PairExactThenSplit", "66", "55 777 99 KKKK", 0, {"2:9:99", "2:7:77", "2:13:KK", "4:13:KKKK"}},
    {"TripleAboveBound", "888", "777 999 AAAA", 0, {"3:9:999", "3:14:AAA", "4:14:AAAA"}},
    {"StraightOfSameLength", "34567", "456789", 0, {"6:8:87654", "6:9:98765"}},
    {"StraightStopsAtTheAce", "34567", "TJQKA2xX", 0, {"6:14:AKQJT", "5:17:Xx"}},
    {"PairStraightExactRuns", "334455", "44 55 66 77 888 99", 0, {"7:6:665544", "7:7:776655"}},
    {"PairStraightSplitWhenNoExact", "334455", "444 55 666 7", 0, {"7:6:665544"}},
    {"TripleStraight", "333444", "555 666 7777 88", 0, {"8:6:666555", "4:7:7777"}},
    {"TripleWithSingle", "3334", "555 6666 7 x", 0, {"9:5:5557", "9:6:6667", "4:6:6666"}},
    {"TripleWithPair",
     "33344",
     "555 66 777 8888",
     0,
     {"10:5:55566", "10:7:77766", "10:8:88866", "4:8:8888"}},
    {"AirplaneWithSingles", "33344456", "555 666 777 9 T", 0, {"9:6:666555T9", "9:7:777666T9"}},
    {"FourWithSingles",
     "333345",
     "4444 6666 9 9",
     0,
     {"11:4:444466", "11:6:666644", "4:4:4444", "4:6:6666"}},
    {"FourWithPairs", "33334455", "4444 77 99 KKK", 0, {"12:4:44449977", "4:4:4444"}},
    {"BombOnlyBombsAndRocket", "3333", "4444 22 xX", 0, {"4:4:4444", "5:17:Xx"}},
    // The previous play is 444..777 with 3 3 3 4; the answer is read the same
    // way, 555..888 with 4 4 4 5, so the play button takes it too.
    {"AirplaneAfterARunHoldingAFour",
     "333 4444 555 666 777",
     "444 5555 666 777 888",
     0,
     {"9:8:5555888777666444", "4:5:5555"}},
};

// Wanted types without a previous play (how the rules recognise kicker forms).
const SearchCase kWanted[] = {
    {"AirplaneFirst", nullptr, "777 888 9 T", 9, {"9:8:888777T9", "9:7:7779", "9:8:8889"}},
    {"SingleTriples", nullptr, "777 999 3 4", 9, {"9:7:7773", "9:9:9993"}},
    {"TripleWithPair", nullptr, "333 44 55", 10, {"10:3:33344"}},
    {"BothPairsFromOneFour",
     nullptr,
     "3333 5555",
     12,
     {"12:3:55553333", "4:3:3333", "4:5:5555"}}, // 5555 with 33 33 repeats the values
    {"EachFourHasItsOwnKickers",
     nullptr,
     "3333 5555 7 8",
     11,
     {"11:3:333387", "11:5:555587", "4:3:3333", "4:5:5555"}},
    {"LongestRunFromEveryStart",
     nullptr,
     "3456789 TT JQ",
     6,
     {"6:9:9876543", "6:9:987654", "6:12:QJT9876543"}},
};

// Free mode: a few plays of every type, in the generators' order.
const SearchCase kFree[] = {
    {"EveryType",
     nullptr,
     "3 44 555 6666 789 xX",
     0,
     {"1:3:3", "2:4:44", "3:5:555", "6:9:9876543", "7:6:665544", "8:6:666555", "9:6:66655573",
      "10:5:55544", "4:6:6666", "11:6:666673", "12:6:66665544", "5:17:Xx"}},
    {"NoSingleCards",
     nullptr,
     "33 444 55 66 77 88",
     0,
     {"1:3:3", "2:3:33", "3:4:444", "6:8:876543", "7:8:88776655", "7:8:887766554433", "9:4:4443",
      "10:4:44433"}},
};

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, ListsCandidatesInOrder) {
    EXPECT_EQ(RunSearch(GetParam()), GetParam().expected);
}

std::string CaseName(const ::testing::TestParamInfo<SearchCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, Search, ::testing::ValuesIn(kAnswers), CaseName);
INSTANTIATE_TEST_SUITE_P(Wanted, Search, ::testing::ValuesIn(kWanted), CaseName);
INSTANTIATE_TEST_SUITE_P(Free, Search, ::testing::ValuesIn(kFree), CaseName);

TEST(SearchDetails, SplitTakesTheHighestSuits) {
    Deck deck;
    auto hand = deck.Set("J/0 J/2 3 K");
    auto previous = deck.Set("T/1");
    CCardRule().Classify(previous.get());
    CComboFinder finder;
    EXPECT_EQ(finder.Start(previous.get(), hand.get(), 0), 1);
    CCardSet c;
    finder.Next(c);
    EXPECT_EQ(SuitText(c), "K/3");
    finder.Next(c);
    EXPECT_EQ(SuitText(c), "J/2");
    EXPECT_EQ(c.GetPlayType(), 1);
    EXPECT_EQ(c.GetMainValue(), 11);
}

TEST(SearchDetails, FreeModeSingleIsTheFirstCardOfTheLowestGroup) {
    Deck deck;
    auto hand = deck.Set("99 6/1 6/0 KKK");
    CComboFinder finder;
    EXPECT_EQ(finder.Start(nullptr, hand.get(), 0), 0);
    CCardSet c;
    finder.Next(c);
    EXPECT_EQ(SuitText(c), "6/1");
}

TEST(SearchDetails, ExhaustedStaysEmptyUntilTheNextStart) {
    Deck deck;
    auto hand = deck.Set("5");
    CComboFinder finder;
    CCardSet c;
    finder.Next(c); // never started
    EXPECT_TRUE(c.IsEmpty());
    finder.Start(nullptr, hand.get(), 1);
    finder.Next(c);
    EXPECT_EQ(testcards::Describe(c), "1:5:5");
    finder.Next(c);
    EXPECT_TRUE(c.IsEmpty());
    deck.Fill(c, "7");
    finder.Next(c); // empties what the caller left in it
    EXPECT_TRUE(c.IsEmpty());
    finder.Start(nullptr, hand.get(), 1);
    finder.Next(c);
    EXPECT_EQ(testcards::Describe(c), "1:5:5");
}

TEST(SearchDetails, CollectAllAppendsOwnedSets) {
    Deck deck;
    auto hand = deck.Set("55 9");
    CComboFinder finder;
    finder.Start(nullptr, hand.get(), 2);
    CardSetList list;
    list.push_back(deck.Set("3").release());
    finder.CollectAll(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(testcards::Describe(*list[1]), "2:5:55");
    finder.Start(nullptr, hand.get(), 0); // the search's own candidates go; the list's stay
    EXPECT_EQ(testcards::Describe(*list[1]), "2:5:55");
    DeleteCardSets(list);
}

TEST(SearchDetails, StartReturnsTheSoughtType) {
    Deck deck;
    auto hand = deck.Set("5");
    auto previous = deck.Set("33");
    CCardRule().Classify(previous.get());
    CComboFinder finder;
    EXPECT_EQ(finder.Start(previous.get(), hand.get(), 9), 2); // the previous play decides
    EXPECT_EQ(finder.Start(nullptr, hand.get(), 9), 9);
    EXPECT_EQ(finder.Start(nullptr, hand.get(), 0), 0);
}

// A previous play that is no play (type 0) leads to free mode. Its main value
// is whatever the set held before and must not bound the search, and no run
// length from an earlier search may linger either.
TEST(SearchDetails, FreeModeAfterAnInvalidPreviousPlayIsUnbounded) {
    const char* hand = "3 4 5 6 7 99 KK";
    const Strings free = {"1:3:3", "2:9:99", "6:7:76543"};

    Deck deck;
    auto cards = deck.Set(hand);
    CComboFinder fresh;
    fresh.Start(nullptr, cards.get(), 0);
    ASSERT_EQ(Candidates(fresh), free);

    Deck elsewhere;
    CCardRule rule;
    auto straight = elsewhere.Set("89TJQ");
    rule.Classify(straight.get());
    auto invalid = elsewhere.Set("KK");
    rule.Classify(invalid.get());
    elsewhere.Fill(*invalid, "3");
    ASSERT_EQ(rule.Classify(invalid.get()), 0);
    ASSERT_EQ(invalid->GetMainValue(), 13); // stale, from the pair it was

    CComboFinder used;
    used.Start(straight.get(), cards.get(), 0); // a run of 5 above the queen: none
    EXPECT_TRUE(Candidates(used).empty());
    EXPECT_EQ(used.Start(invalid.get(), cards.get(), 0), 0);
    EXPECT_EQ(Candidates(used), free);
}

// The same cards can be read as more than one form with kickers. The rules
// read a play one way (Classify), so an answer the search builds another way
// may not beat the previous play once the table classifies it; such an answer
// is left out, and the bombs still answer.
TEST(SearchDetails, AnswersAreReadTheWayTheRulesReadThem) {
    struct {
        const char* previous;
        const char* hand;
        const char* misread; // what the search would build, read by the rules
        int readType, readMain, compared;
        Strings expected;
    } const cases[] = {
        // 555 666 with the fourth 5 and 6 as kickers: the rules read four 5s
        // with two pairs of 6s.
        {"333 444 7 8", "5555 6666", "5555 6666", 12, 5, 0, {"4:5:5555", "4:6:6666"}},
        // Four 5s with 33 33: the rules read the lower four with two pairs.
        {"4444 66 77", "3333 5555", "3333 5555", 12, 3, 2, {"4:3:3333", "4:5:5555"}},
    };
    for (const auto& c : cases) {
        Deck deck;
        Deck elsewhere;
        CCardRule rule;
        auto previous = elsewhere.Set(c.previous);
        rule.Classify(previous.get());
        auto misread = deck.Set(c.misread);
        EXPECT_EQ(rule.Compare(previous.get(), misread.get()), c.compared) << c.hand;
        EXPECT_EQ(misread->GetPlayType(), c.readType) << c.hand;
        EXPECT_EQ(misread->GetMainValue(), c.readMain) << c.hand;

        auto hand = deck.Set(c.hand);
        CComboFinder finder;
        finder.Start(previous.get(), hand.get(), 0);
        EXPECT_EQ(Candidates(finder), c.expected) << c.hand;
    }
}

} // namespace
