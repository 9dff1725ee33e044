#include "ComboFinder.h"

#include "CardRule.h"

namespace {

CCardSet* MakeCandidate(const CardList& cards, int type, int mainValue) {
    CCardSet* set = new CCardSet;
    for (CCard* card : cards)
        set->AddCard(card);
    set->SetPlayType(type);
    set->SetMainValue(mainValue);
    return set;
}

void Append(CardList& to, CardIterator from, int count) {
    to.insert(to.end(), from, from + count);
}

const int kNoLimit = 1 << 20;

} // namespace

// Runs: k cards per value, the shortest run without a previous play, and what
// the hand must hold before a search without a previous play is worth making.
struct CComboFinder::RunShape {
    int k;
    int minLength;
    int minCards;
    int minGroups;
};

const CComboFinder::RunShape CComboFinder::kStraights = {1, 5, 5, 5};
const CComboFinder::RunShape CComboFinder::kPairStraights = {2, 3, 6, 3};
const CComboFinder::RunShape CComboFinder::kTripleStraights = {3, 2, 6, 0};

CComboFinder::CComboFinder() {
    m_allGenerators = {
        {kPlaySingle, &CComboFinder::FindSingles},
        {kPlayPair, &CComboFinder::FindPairs},
        {kPlayTriple, &CComboFinder::FindTriples},
        {kPlayStraight, &CComboFinder::FindStraights},
        {kPlayPairStraight, &CComboFinder::FindPairStraights},
        {kPlayTripleStraight, &CComboFinder::FindTripleStraights},
        {kPlayTripleWithSingle, &CComboFinder::FindTriplesWithSingles},
        {kPlayTripleWithPair, &CComboFinder::FindTriplesWithPairs},
        {kPlayBomb, &CComboFinder::FindBombs},
        {kPlayFourWithSingles, &CComboFinder::FindFourWithSingles},
        {kPlayFourWithPairs, &CComboFinder::FindFourWithPairs},
        {kPlayRocket, &CComboFinder::FindRocket},
    };
    m_currentList = &m_activeGenerators;
}

CComboFinder::~CComboFinder() {
    DeleteCardSets(m_candidates);
}

int CComboFinder::Start(const CCardSet* previous, const CCardSet* hand, int wanted) {
    m_previous = previous;
    m_hand = hand;
    DeleteCardSets(m_candidates);
    m_candidatePos = 0;
    m_activeGenerators.clear();
    m_generatorPos = 0;
    m_units = 0;
    m_freeMode = false;

    if (previous) {
        m_soughtType = previous->GetPlayType();
        m_bound = previous->GetMainValue();
    } else {
        m_soughtType = wanted;
        m_bound = -1;
    }

    if (m_soughtType == kPlayNone) {
        // Also reached through a previous play that is no play at all: its
        // main value means nothing, so nothing bounds the search.
        m_freeMode = true;
        m_bound = -1;
        m_currentList = &m_allGenerators;
        return m_soughtType;
    }

    m_currentList = &m_activeGenerators;
    if (m_soughtType == kPlayRocket && m_bound > 0) return m_soughtType; // nothing beats it

    for (const GeneratorEntry& entry : m_allGenerators) {
        if (entry.type == m_soughtType && entry.type != kPlayBomb && entry.type != kPlayRocket)
            m_activeGenerators.push_back(entry);
    }
    if (previous) {
        // The previous run's size, in the units the run is made of.
        const int count = previous->GetCardCount();
        switch (m_soughtType) {
        case kPlayStraight:
            m_units = count;
            break;
        case kPlayPairStraight:
            m_units = count / 2;
            break;
        case kPlayTripleStraight:
            m_units = count / 3;
            break;
        case kPlayTripleWithSingle:
            m_units = count / 4;
            break;
        case kPlayTripleWithPair:
            m_units = count / 5;
            break;
        default:
            break;
        }
    }
    for (const GeneratorEntry& entry : m_allGenerators) {
        if (entry.type == kPlayBomb || entry.type == kPlayRocket)
            m_activeGenerators.push_back(entry);
    }
    return m_soughtType;
}

void CComboFinder::Next(CCardSet& out) {
    out.Clear();
    if (!m_hand) return;
    if (m_candidatePos >= m_candidates.size()) {
        DeleteCardSets(m_candidates);
        while (m_candidates.empty() && m_generatorPos < m_currentList->size()) {
            const GeneratorEntry& entry = (*m_currentList)[m_generatorPos++];
            const int bound = m_bound;
            // Any bomb answers a play that is neither a bomb nor the rocket.
            if (entry.type == kPlayBomb &&
                !(m_previous && (m_previous->GetPlayType() == kPlayBomb ||
                                 m_previous->GetPlayType() == kPlayRocket)))
                m_bound = -1;
            (this->*entry.run)(m_candidates);
            m_bound = bound;
        }
        m_candidatePos = 0;
    }
    if (m_candidatePos < m_candidates.size()) m_candidates[m_candidatePos++]->CopyTo(out);
}

void CComboFinder::CollectAll(CardSetList& list) {
    for (;;) {
        CCardSet* set = new CCardSet;
        Next(*set);
        if (set->IsEmpty()) {
            delete set;
            return;
        }
        list.push_back(set);
    }
}

// ---- groups ----

int CComboFinder::AddExactGroups(int k, int type, CardSetList& out) {
    if (m_hand->GetCardCount() < k) return 0;
    int found = 0;
    for (GroupIterator g = m_hand->NextGroupAbove(m_bound); g != m_hand->GroupsEnd();
         g = m_hand->NextGroupAbove(g->GetValue())) {
        if (g->GetSize() != k) continue;
        out.push_back(MakeCandidate(CardList(g->begin(), g->end()), type, g->GetValue()));
        ++found;
        if (m_freeMode) break;
    }
    return found;
}

int CComboFinder::AddSplitGroups(int k, int type, CardSetList& out) {
    if (m_hand->GetCardCount() < k) return 0;
    int found = 0;
    for (GroupIterator g = m_hand->NextGroupAbove(m_bound); g != m_hand->GroupsEnd();
         g = m_hand->NextGroupAbove(g->GetValue())) {
        if (g->GetSize() <= k) continue;
        out.push_back(MakeCandidate(CardList(g->begin(), g->begin() + k), type, g->GetValue()));
        ++found;
        if (m_freeMode) break;
    }
    return found;
}

void CComboFinder::FindGroups(int k, CardSetList& out) {
    const int exact = AddExactGroups(k, k, out);
    if (m_freeMode && exact > 0) return;
    AddSplitGroups(k, k, out);
}

void CComboFinder::FindSingles(CardSetList& out) {
    FindGroups(1, out);
}
void CComboFinder::FindPairs(CardSetList& out) {
    FindGroups(2, out);
}
void CComboFinder::FindTriples(CardSetList& out) {
    FindGroups(3, out);
}
void CComboFinder::FindBombs(CardSetList& out) {
    AddExactGroups(4, kPlayBomb, out);
}

void CComboFinder::FindRocket(CardSetList& out) {
    GroupIterator higher = m_hand->FindGroupByValue(kHigherJokerValue);
    GroupIterator lower = m_hand->FindGroupByValue(kLowerJokerValue);
    if (higher == m_hand->GroupsEnd() || lower == m_hand->GroupsEnd()) return;
    out.push_back(
        MakeCandidate({higher->GetCard(0), lower->GetCard(0)}, kPlayRocket, kHigherJokerValue));
}

// ---- runs ----

// Collects values value, value + 1, ... up to the ace while the hand has a
// group of each that is exact for k (or, when !exact, holds at least k cards),
// taking the first k cards of each; with a previous play at most units values.
int CComboFinder::CollectRun(int value, int k, bool exact, CardList& cards,
                             bool& hasLargerGroup) const {
    const int limit = Bounded() ? m_units : kNoLimit;
    int n = 0;
    hasLargerGroup = false;
    for (int v = value; v <= kAceValue && n < limit; ++v) {
        GroupIterator g = m_hand->FindGroupByValue(v);
        if (g == m_hand->GroupsEnd() || g->GetSize() < k || (exact && g->GetSize() != k)) break;
        if (g->GetSize() > k) hasLargerGroup = true;
        Append(cards, g->begin(), k);
        ++n;
    }
    return n;
}

// Without a previous play every start value gives its longest run of exact
// groups; with one, every run of exactly the previous run's length.
int CComboFinder::AddExactRuns(const RunShape& shape, int start, int type, CardSetList& out) {
    int found = 0;
    for (GroupIterator g = m_hand->NextGroupAbove(start); g != m_hand->GroupsEnd();) {
        const int v = g->GetValue();
        CardList cards;
        bool larger;
        const int n = CollectRun(v, shape.k, true, cards, larger);
        if (Bounded() ? (n == m_units && n > 0) : n >= shape.minLength) {
            out.push_back(MakeCandidate(cards, type, v + n - 1));
            ++found;
        }
        g = m_hand->NextGroupAbove(v);
    }
    return found;
}

// Runs that split at least one larger group. Without a previous play a run
// found is not searched again from its inner values.
int CComboFinder::AddSplitRuns(const RunShape& shape, int start, int type, CardSetList& out) {
    int found = 0;
    for (GroupIterator g = m_hand->NextGroupAbove(start); g != m_hand->GroupsEnd();) {
        const int v = g->GetValue();
        CardList cards;
        bool larger;
        const int n = CollectRun(v, shape.k, false, cards, larger);
        const bool run = larger && (Bounded() ? (n == m_units && n > 0) : n >= shape.minLength);
        if (run) {
            out.push_back(MakeCandidate(cards, type, v + n - 1));
            ++found;
        }
        if (!Bounded())
            g = m_hand->NextGroupAbove(run ? v + n : v);
        else
            g = m_hand->NextGroupAbove(v + n);
    }
    return found;
}

void CComboFinder::FindRuns(const RunShape& shape, int type, CardSetList& out) {
    const int cards = m_hand->GetCardCount();
    const int groups = m_hand->GetGroupCount();
    int start = -1;
    if (!Bounded()) {
        if (cards < shape.minCards || groups < shape.minGroups) return;
    } else {
        if (cards < m_previous->GetCardCount() || groups < m_units) return;
        start = m_bound - m_units + 1; // the previous run's lowest value
    }
    const size_t first = out.size();
    const int exact = AddExactRuns(shape, start, type, out);
    if (Bounded() && exact > 0) return;
    const int split = AddSplitRuns(shape, start, type, out);
    if (split > 0 && exact > 0) {
        // The last exact run gives way to the split runs.
        const size_t last = first + exact - 1;
        delete out[last];
        out.erase(out.begin() + last);
    }
}

void CComboFinder::FindStraights(CardSetList& out) {
    FindRuns(kStraights, kPlayStraight, out);
}

void CComboFinder::FindPairStraights(CardSetList& out) {
    FindRuns(kPairStraights, kPlayPairStraight, out);
}

void CComboFinder::FindTripleStraights(CardSetList& out) {
    FindRuns(kTripleStraights, kPlayTripleStraight, out);
}

// ---- forms with kickers ----

// Collects units of k kicker cards: first the groups of exactly k cards,
// ascending; then, while short, k cards at a time from the larger groups,
// ascending, passing over the body's own cards (a group's cards left over
// make no unit). Returns the number of units.
int CComboFinder::CollectKickers(int k, int units, const CCardSet& body, CardList& kickers) const {
    int found = 0;
    for (GroupIterator g = m_hand->NextGroupAbove(-1); g != m_hand->GroupsEnd() && found < units;
         g = m_hand->NextGroupAbove(g->GetValue())) {
        if (g->GetSize() != k) continue;
        Append(kickers, g->begin(), k);
        ++found;
    }
    for (GroupIterator g = m_hand->NextGroupAbove(-1); g != m_hand->GroupsEnd() && found < units;
         g = m_hand->NextGroupAbove(g->GetValue())) {
        if (g->GetSize() <= k) continue;
        int taken = 0;
        for (CCard* card : *g) {
            if (body.FindCard(card) != body.CardsEnd()) continue;
            kickers.push_back(card);
            if (++taken == k) {
                taken = 0;
                if (++found == units) break;
            }
        }
        kickers.resize(kickers.size() - taken);
    }
    return found;
}

void CComboFinder::AddTriplesWithKickers(int k, int type, CardSetList& out) {
    const int cards = m_hand->GetCardCount();
    CardSetList bodies;
    if (!Bounded()) {
        if (cards < k + 3) return;
        AddExactRuns(kTripleStraights, -1, kPlayTripleStraight, bodies);
        AddSplitRuns(kTripleStraights, -1, kPlayTripleStraight, bodies);
        FindTriples(bodies);
    } else {
        if (cards < m_units * (k + 3)) return;
        if (m_units == 1) {
            FindTriples(bodies);
        } else {
            const int start = m_bound - m_units + 1;
            AddExactRuns(kTripleStraights, start, kPlayTripleStraight, bodies);
            AddSplitRuns(kTripleStraights, start, kPlayTripleStraight, bodies);
        }
    }
    const size_t first = out.size();
    for (const CCardSet* body : bodies) {
        const int triples = body->GetCardCount() / 3;
        CardList kickers;
        if (CollectKickers(k, triples, *body, kickers) != triples) continue;
        CardList all(body->CardsBegin(), body->CardsEnd());
        all.insert(all.end(), kickers.begin(), kickers.end());
        // The body's first card is of its highest triple.
        const int high = body->GetCard(0)->GetValue();
        if (Offer(MakeCandidate(all, type, high), first, out) && m_freeMode) break;
    }
    DeleteCardSets(bodies);
}

void CComboFinder::AddFourWithKickers(int k, int type, CardSetList& out) {
    CardSetList bombs;
    AddExactGroups(4, kPlayBomb, bombs);
    const size_t first = out.size();
    for (const CCardSet* bomb : bombs) {
        // Each four starts from no kickers, so none carries more than two.
        CardList kickers;
        if (CollectKickers(k, 2, *bomb, kickers) != 2) continue;
        CardList all(bomb->CardsBegin(), bomb->CardsEnd());
        all.insert(all.end(), kickers.begin(), kickers.end());
        Offer(MakeCandidate(all, type, bomb->GetMainValue()), first, out);
    }
    DeleteCardSets(bombs);
}

void CComboFinder::FindTriplesWithSingles(CardSetList& out) {
    AddTriplesWithKickers(1, kPlayTripleWithSingle, out);
}

void CComboFinder::FindTriplesWithPairs(CardSetList& out) {
    AddTriplesWithKickers(2, kPlayTripleWithPair, out);
}

void CComboFinder::FindFourWithSingles(CardSetList& out) {
    AddFourWithKickers(1, kPlayFourWithSingles, out);
}

void CComboFinder::FindFourWithPairs(CardSetList& out) {
    AddFourWithKickers(2, kPlayFourWithPairs, out);
}

// Appends a candidate of a kicker form unless this generator listed the same
// values already, or it would not answer the previous play; returns whether
// it was appended (otherwise it is deleted).
bool CComboFinder::Offer(CCardSet* candidate, size_t generatorStart, CardSetList& out) {
    if (IsDuplicate(out, generatorStart, *candidate) ||
        (m_previous && !m_freeMode && !AnswersPrevious(*candidate))) {
        delete candidate;
        return false;
    }
    out.push_back(candidate);
    return true;
}

bool CComboFinder::IsDuplicate(const CardSetList& list, size_t from, const CCardSet& candidate) {
    for (size_t i = from; i < list.size(); ++i) {
        const CCardSet& other = *list[i];
        if (other.GetCardCount() != candidate.GetCardCount()) continue;
        bool same = true;
        for (int c = 0; c < other.GetCardCount() && same; ++c)
            same = other.GetCard(c)->GetValue() == candidate.GetCard(c)->GetValue();
        if (same) return true;
    }
    return false;
}

// The same cards can be read as more than one form with kickers: two fours
// side by side are a triple straight with the fourth cards as kickers, and
// four with two pairs of either four. The table reads a play as the rules
// classify it, so a candidate that would then not beat the previous play is no
// answer to it.
bool CComboFinder::AnswersPrevious(const CCardSet& candidate) {
    if (!m_judge) m_judge.reset(new CCardRule);
    CCardSet reading;
    candidate.CopyTo(reading);
    m_judge->Classify(&reading);
    return CCardRule::CompareClassified(*m_previous, reading) == kBeats;
}
