#include "CardRule.h"

#include "ComboFinder.h"

namespace {

// Every group holds `size` cards and the values fall by one from a first
// (highest) value of at most the ace.
bool IsRunOfGroups(const CCardSet& set, int size) {
    int expected = -1;
    for (GroupIterator g = set.GroupsBegin(); g != set.GroupsEnd(); ++g) {
        if (g->GetSize() != size) return false;
        if (expected == -1) {
            if (g->GetValue() > kAceValue) return false;
        } else if (g->GetValue() != expected) {
            return false;
        }
        expected = g->GetValue() - 1;
    }
    return true;
}

// The kicker forms in the order they are tried, with the card count each
// form's size must divide.
const struct {
    int type;
    int divisor;
} kKickerForms[] = {
    {kPlayFourWithSingles, 6},
    {kPlayFourWithPairs, 8},
    {kPlayTripleWithSingle, 4},
    {kPlayTripleWithPair, 5},
};

// The triple forms read from the set's value counts, for sets the search
// does not cover: the search builds its bodies from runs it finds in the
// hand, and a run that stops short of a value holding four cards, or that
// leaves out a whole triple to serve as kickers, is never one of them
// ("333 4444 555 666 777": body 444 to 777, kickers 3 3 3 4).
const struct {
    int type;
    int divisor; // cards per triple of the body, kickers included
    int kicker;  // cards per kicker unit
} kTripleForms[] = {
    {kPlayTripleWithSingle, 4, 1},
    {kPlayTripleWithPair, 5, 2},
};

// The top value of a run of `triples` triples in the set whose other cards
// make as many kicker units of `kicker` cards (single cards of any value, or
// pairs of one value), or -1 when there is none. The set holds exactly
// triples * (3 + kicker) cards.
//
// Where several runs qualify the highest is taken: Compare ranks plays of one
// type and size by this value alone, so a set reads as the strongest play its
// cards make, as the player who plays it means it, and the same cards rank the
// same whether they are the play to beat or the answer.
int HighestTripleRun(const CCardSet& set, int triples, int kicker) {
    int counts[kHigherJokerValue + 1] = {};
    for (GroupIterator g = set.GroupsBegin(); g != set.GroupsEnd(); ++g)
        counts[g->GetValue()] = g->GetSize();
    // A single triple may be of twos; a run of triples ends at the ace.
    const int top = triples == 1 ? kTwoValue : kAceValue;
    for (int high = top; high - triples + 1 >= kLowestCardValue; --high) {
        const int low = high - triples + 1;
        bool body = true;
        for (int v = low; v <= high && body; ++v)
            body = counts[v] >= 3;
        if (!body) continue;
        // Single kickers: the cards left over are exactly `triples` cards.
        bool kickers = true;
        if (kicker == 2) {
            for (int v = kLowestCardValue; v <= kHigherJokerValue && kickers; ++v) {
                const int left = counts[v] - (v >= low && v <= high ? 3 : 0);
                kickers = left % 2 == 0;
            }
        }
        if (kickers) return high;
    }
    return -1;
}

} // namespace

CCardRule::CCardRule() : m_finder(new CComboFinder) {}

CCardRule::~CCardRule() = default;

bool CCardRule::IsKickerForm(CCardSet* set, int type, bool firstCandidateOnly) {
    m_finder->Start(nullptr, set, type);
    CCardSet candidate;
    m_finder->Next(candidate);
    if (!firstCandidateOnly) {
        // The first candidate was judged already; look for a later one.
        if (candidate.IsEmpty()) return false;
        m_finder->Next(candidate);
    }
    for (; !candidate.IsEmpty(); m_finder->Next(candidate)) {
        // Candidates are drawn from the set itself, so one as large as the
        // set is made of exactly its cards.
        bool whole = candidate.GetCardCount() == set->GetCardCount();
        if (firstCandidateOnly) {
            if (!whole) return false;
        } else if (!whole || candidate.GetPlayType() != type) {
            continue;
        }
        set->SetMainValue(candidate.GetMainValue());
        return true;
    }
    return false;
}

int CCardRule::Classify(CCardSet* set) {
    if (!set) return kPlayNone;
    const int count = set->GetCardCount();
    const int groups = set->GetGroupCount();
    int type = kPlayNone;
    if (count > 0) {
        const int firstValue = set->GroupsBegin()->GetValue();
        if (count == 1) {
            type = kPlaySingle;
        } else if (count == 2 && groups == 1) {
            type = kPlayPair;
        } else if (count == 3 && groups == 1) {
            type = kPlayTriple;
        } else if (count == 4 && groups == 1) {
            type = kPlayBomb;
        } else if (groups == 2 && firstValue == kHigherJokerValue &&
                   (set->GroupsBegin() + 1)->GetValue() == kLowerJokerValue) {
            set->SetMainValue(kHigherJokerValue);
            set->SetPlayType(kPlayRocket);
            return kPlayRocket;
        } else if (groups >= 5 && groups == count && IsRunOfGroups(*set, 1)) {
            type = kPlayStraight;
        } else if (count >= 6 && count % 2 == 0 && count == 2 * groups && IsRunOfGroups(*set, 2)) {
            type = kPlayPairStraight;
        } else if (count >= 6 && count % 3 == 0 && count == 3 * groups && IsRunOfGroups(*set, 3)) {
            type = kPlayTripleStraight;
        }
        if (type != kPlayNone) {
            // The highest value of these shapes: the first group's.
            set->SetMainValue(firstValue);
        } else {
            // A set that the first candidate of its form does not cover may
            // still be that form through a later candidate (a triple straight
            // whose kickers include the fourth card of one of its values, say).
            // Sets the first candidates recognise are read as before; the later
            // candidates are consulted only for sets none of them covers.
            for (bool firstOnly : {true, false}) {
                for (const auto& form : kKickerForms) {
                    if (count % form.divisor == 0 && IsKickerForm(set, form.type, firstOnly)) {
                        type = form.type;
                        break;
                    }
                }
                if (type != kPlayNone) break;
            }
        }
        if (type == kPlayNone) {
            for (const auto& form : kTripleForms) {
                if (count % form.divisor != 0) continue;
                const int high = HighestTripleRun(*set, count / form.divisor, form.kicker);
                if (high < 0) continue;
                type = form.type;
                set->SetMainValue(high);
                break;
            }
        }
    }
    set->SetPlayType(type);
    return type;
}

int CCardRule::Compare(CCardSet* previous, CCardSet* play) {
    Classify(previous);
    Classify(play);
    if (!previous || !play) return kNotComparable;
    return CompareClassified(*previous, *play);
}

int CCardRule::CompareClassified(const CCardSet& previous, const CCardSet& play) {
    const int a = previous.GetPlayType();
    const int b = play.GetPlayType();
    if (a == kPlayNone || b == kPlayNone) return kNotComparable;
    if (a != b) {
        if (a == kPlayRocket) return kDoesNotBeat;
        if (b == kPlayBomb || b == kPlayRocket) return kBeats;
        return kNotComparable;
    }
    if (previous.GetCardCount() != play.GetCardCount()) return kNotComparable;
    return previous.GetMainValue() >= play.GetMainValue() ? kDoesNotBeat : kBeats;
}
