// Properties of the search over many reproducible random deals: every
// candidate is made of the hand's cards, is a play the rules recognise, beats
// the previous play when there is one, and appears once.
#include "TestCards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testcards::Dealer;
using testcards::Deck;
using testcards::Describe;

const uint32_t kSeed = 20261216;
const int kDeals = 1200;

struct Deal {
    CCardSet landlord; // 17 cards and the 3 bottom cards
    CCardSet farmer;   // 17 cards
    CCardSet other;    // 17 cards
};

void DealCards(const Deck& deck, Dealer& dealer, Deal& deal) {
    const std::vector<int> order = dealer.Shuffle();
    for (int i = 0; i < kCardIndexCount; ++i) {
        CCardSet& to = i < 20 ? deal.landlord : i < 37 ? deal.farmer : deal.other;
        to.AddCard(deck.ByIndex(order[i]));
    }
}

// A candidate's identity: its type and its cards by index, sorted.
std::pair<int, std::vector<int>> Identity(const CCardSet& set) {
    std::vector<int> cards;
    for (CardIterator c = set.CardsBegin(); c != set.CardsEnd(); ++c)
        cards.push_back(CardIndex((*c)->GetValue(), (*c)->GetSuit()));
    std::sort(cards.begin(), cards.end());
    return {set.GetPlayType(), cards};
}

std::unique_ptr<CCardSet> Copy(const CCardSet& set) {
    std::unique_ptr<CCardSet> copy(new CCardSet);
    set.CopyTo(*copy);
    return copy;
}

class Checker {
public:
    // Checks the search for one hand against one previous play (or none) and
    // returns the candidates' descriptions.
    std::vector<std::string> Check(const CCardSet* previous, const CCardSet& hand) {
        std::vector<std::string> seen;
        CComboFinder finder;
        const int sought = finder.Start(previous, &hand, 0);
        const bool free = sought == kPlayNone;
        std::set<std::pair<int, std::vector<int>>> identities;
        CCardSet candidate;
        for (finder.Next(candidate); !candidate.IsEmpty(); finder.Next(candidate)) {
            const std::string what = Describe(candidate) + " for " + testcards::Text(hand) +
                                     (previous ? " after " + Describe(*previous) : "");
            seen.push_back(Describe(candidate));
            for (CardIterator c = candidate.CardsBegin(); c != candidate.CardsEnd(); ++c) {
                EXPECT_EQ(*hand.FindCard(*c), *c) << "not the hand's card: " << what;
            }
            EXPECT_TRUE(identities.insert(Identity(candidate)).second) << "twice: " << what;
            const int type = candidate.GetPlayType();
            auto reading = Copy(candidate);
            const int read = m_rule.Classify(reading.get());
            if (free) {
                EXPECT_NE(read, kPlayNone) << "no play: " << what;
            } else {
                EXPECT_TRUE(type == sought || type == kPlayBomb || type == kPlayRocket) << what;
                EXPECT_TRUE(read == sought || read == kPlayBomb || read == kPlayRocket)
                    << "read as " << read << ": " << what;
                auto before = Copy(*previous);
                EXPECT_EQ(m_rule.Compare(before.get(), reading.get()), kBeats) << what;
            }
            ++m_found[type];
            if (::testing::Test::HasFailure()) return seen;
        }
        return seen;
    }

    CCardRule& Rule() { return m_rule; }
    const std::map<int, int>& Found() const { return m_found; }

private:
    CCardRule m_rule;
    std::map<int, int> m_found;
};

// A previous play of the given type from another player's hand, chosen at
// random among the plays of that type the hand can make, classified as the
// table classifies a received play. Null when the hand has none.
std::unique_ptr<CCardSet> PlayOfType(CCardRule& rule, Dealer& dealer, const CCardSet& from,
                                     int type) {
    CComboFinder finder;
    finder.Start(nullptr, &from, type);
    CardSetList all;
    finder.CollectAll(all);
    std::vector<CCardSet*> ofType;
    for (CCardSet* s : all)
        if (s->GetPlayType() == type) ofType.push_back(s);
    std::unique_ptr<CCardSet> play;
    if (!ofType.empty()) {
        play = Copy(*ofType[dealer.Below(static_cast<int>(ofType.size()))]);
        rule.Classify(play.get());
    }
    DeleteCardSets(all);
    return play;
}

TEST(SearchProperties, RandomDeals) {
    Deck deck;
    Dealer dealer(kSeed);
    Checker checker;
    std::map<int, int> previousTypes;
    for (int d = 0; d < kDeals && !HasFailure(); ++d) {
        Deal deal;
        DealCards(deck, dealer, deal);
        const CCardSet& hand = d % 2 ? deal.landlord : deal.farmer;
        const CCardSet& opponent = d % 2 ? deal.farmer : deal.landlord;

        const auto free = checker.Check(nullptr, hand);
        EXPECT_FALSE(free.empty());

        for (int type = kPlaySingle; type <= kPlayFourWithPairs && !HasFailure(); ++type) {
            auto previous = PlayOfType(checker.Rule(), dealer, opponent, type);
            if (!previous) continue;
            ++previousTypes[previous->GetPlayType()];
            checker.Check(previous.get(), hand);
        }

        // A previous play that is no play leads to the same search as none,
        // whatever main value the set still carries.
        CCardSet invalid;
        invalid.AddCard(deck.Card(3, 0));
        invalid.AddCard(deck.Card(9, 1));
        invalid.SetMainValue(3 + dealer.Below(15));
        ASSERT_EQ(checker.Rule().Classify(&invalid), kPlayNone);
        EXPECT_EQ(checker.Check(&invalid, hand), free);
    }
    // Every type was searched for and found, so the properties were exercised.
    for (int type = kPlaySingle; type <= kPlayFourWithPairs; ++type) {
        EXPECT_GT(previousTypes[type], 0) << "no previous play of type " << type;
        EXPECT_GT(checker.Found().count(type) ? checker.Found().at(type) : 0, 0)
            << "no candidate of type " << type;
    }
}

// The search over a set's own cards defines the forms with kickers, so every
// such candidate, taken as a play of its own, is one the rules recognise.
TEST(SearchProperties, KickerFormCandidatesArePlays) {
    Deck deck;
    Dealer dealer(kSeed + 1);
    CCardRule rule;
    int checked = 0;
    for (int d = 0; d < kDeals / 2 && !HasFailure(); ++d) {
        Deal deal;
        DealCards(deck, dealer, deal);
        for (int type = kPlayTripleWithSingle; type <= kPlayFourWithPairs; ++type) {
            CComboFinder finder;
            finder.Start(nullptr, &deal.landlord, type);
            CCardSet c;
            for (finder.Next(c); !c.IsEmpty(); finder.Next(c)) {
                if (c.GetPlayType() != type) continue;
                auto reading = Copy(c);
                EXPECT_NE(rule.Classify(reading.get()), kPlayNone)
                    << Describe(c) << " from " << testcards::Text(deal.landlord);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, kDeals);
}

// Every run of triples with as many kicker units is a play, whatever the
// kickers: cards of the values next to the run, the fourth card of a value of
// the run, a whole triple, pairs from a four. Kickers are drawn near the run,
// where the search's bodies and the kickers meet.
TEST(RuleProperties, EveryRunOfTriplesWithItsKickersIsAPlay) {
    Deck deck;
    Dealer dealer(kSeed + 2);
    CCardRule rule;
    for (int draw = 0; draw < 3000 && !HasFailure(); ++draw) {
        const int kicker = 1 + draw % 2; // cards per kicker unit
        const int triples = 1 + dealer.Below(kicker == 1 ? 5 : 4);
        const int top = triples == 1 ? kTwoValue : kAceValue;
        const int low = kLowestCardValue + dealer.Below(top - triples + 2 - kLowestCardValue);
        const int high = low + triples - 1;
        CCardSet set;
        std::vector<int> left[kHigherJokerValue + 1]; // suits not in the body
        for (int v = kLowestCardValue; v <= kTwoValue; ++v) {
            std::vector<int> suits = {0, 1, 2, 3};
            if (v >= low && v <= high) {
                suits.erase(suits.begin() + dealer.Below(4)); // one suit stays out
                for (int s : suits)
                    set.AddCard(deck.Card(v, s));
                suits = {};
                for (int s = 0; s < 4; ++s)
                    if (set.FindCard(deck.Card(v, s)) == set.CardsEnd()) suits.push_back(s);
            }
            left[v] = suits;
        }
        left[kLowerJokerValue] = {0};
        left[kHigherJokerValue] = {0};
        // Units: a card (or two of one value) from the values near the run.
        const int nearLow = std::max<int>(kLowestCardValue, low - 2);
        const int nearHigh = std::min<int>(kHigherJokerValue, high + 2);
        for (int unit = 0; unit < triples; ++unit) {
            for (;;) {
                const int v = nearLow + dealer.Below(nearHigh - nearLow + 1);
                if (static_cast<int>(left[v].size()) < kicker) continue;
                for (int k = 0; k < kicker; ++k) {
                    const int at = dealer.Below(static_cast<int>(left[v].size()));
                    set.AddCard(deck.Card(v, v >= kLowerJokerValue ? 0 : left[v][at]));
                    left[v].erase(left[v].begin() + at);
                }
                break;
            }
        }
        ASSERT_EQ(set.GetCardCount(), triples * (3 + kicker));
        EXPECT_NE(rule.Classify(&set), kPlayNone) << testcards::Text(set);
    }
}

} // namespace
