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
    allGenerators_ = {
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
    currentList_ = &activeGenerators_;
}

CComboFinder::~CComboFinder() {
    DeleteCardSets(candidates_);
}

int CComboFinder::Start(const CCardSet* previous, const CCardSet* hand, int wanted) {
    previous_ = previous;
    hand_ = hand;
    DeleteCardSets(candidates_);
    candidatePos_ = 0;
    activeGenerators_.clear();
    generatorPos_ = 0;
    units_ = 0;
    freeMode_ = false;

    if (previous) {
        soughtType_ = previous->GetPlayType();
        bound_ = previous->GetMainValue();
    } else {
        soughtType_ = wanted;
        bound_ = -1;
    }

    if (soughtType_ == kPlayNone) {
        // Also reached through a previous play that is no play at all: its
        // main value means nothing, so nothing bounds the search.
        freeMode_ = true;
        bound_ = -1;
        currentList_ = &allGenerators_;
        return soughtType_;
    }

    currentList_ = &activeGenerators_;
    if (soughtType_ == kPlayRocket && bound_ > 0) return soughtType_; // nothing beats it

    for (const GeneratorEntry& entry : allGenerators_) {
        if (entry.type == soughtType_ && entry.type != kPlayBomb && entry.type != kPlayRocket)
            activeGenerators_.push_back(entry);
    }
    if (previous) {
        // The previous run's size, in the units the run is made of.
        const int count = previous->GetCardCount();
        switch (soughtType_) {
        case kPlayStraight:
            units_ = count;
            break;
        case kPlayPairStraight:
            units_ = count / 2;
            break;
        case kPlayTripleStraight:
            units_ = count / 3;
            break;
        case kPlayTripleWithSingle:
            units_ = count / 4;
            break;
        case kPlayTripleWithPair:
            units_ = count / 5;
            break;
        default:
            break;
        }
    }
    for (const GeneratorEntry& entry : allGenerators_) {
        if (entry.type == kPlayBomb || entry.type == kPlayRocket)
            activeGenerators_.push_back(entry);
    }
    return soughtType_;
}

void CComboFinder::Next(CCardSet& out) {
    out.Clear();
    if (!hand_) return;
    if (candidatePos_ >= candidates_.size()) {
        DeleteCardSets(candidates_);
        while (candidates_.empty() && generatorPos_ < currentList_->size()) {
            const GeneratorEntry& entry = (*currentList_)[generatorPos_++];
            const int bound = bound_;
            // Any bomb answers a play that is neither a bomb nor the rocket.
            if (entry.type == kPlayBomb &&
                !(previous_ && (previous_->GetPlayType() == kPlayBomb ||
                                previous_->GetPlayType() == kPlayRocket)))
                bound_ = -1;
            (this->*entry.run)(candidates_);
            bound_ = bound;
        }
        candidatePos_ = 0;
    }
    if (candidatePos_ < candidates_.size()) candidates_[candidatePos_++]->CopyTo(out);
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
    if (hand_->GetCardCount() < k) return 0;
    int found = 0;
    for (GroupIterator g = hand_->NextGroupAbove(bound_); g != hand_->GroupsEnd();
         g = hand_->NextGroupAbove(g->GetValue())) {
        if (g->GetSize() != k) continue;
        out.push_back(MakeCandidate(CardList(g->begin(), g->end()), type, g->GetValue()));
        ++found;
        if (freeMode_) break;
    }
    return found;
}

int CComboFinder::AddSplitGroups(int k, int type, CardSetList& out) {
    if (hand_->GetCardCount() < k) return 0;
    int found = 0;
    for (GroupIterator g = hand_->NextGroupAbove(bound_); g != hand_->GroupsEnd();
         g = hand_->NextGroupAbove(g->GetValue())) {
        if (g->GetSize() <= k) continue;
        out.push_back(MakeCandidate(CardList(g->begin(), g->begin() + k), type, g->GetValue()));
        ++found;
        if (freeMode_) break;
    }
    return found;
}

void CComboFinder::FindGroups(int k, CardSetList& out) {
    const int exact = AddExactGroups(k, k, out);
    if (freeMode_ && exact > 0) return;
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
    GroupIterator higher = hand_->FindGroupByValue(kHigherJokerValue);
    GroupIterator lower = hand_->FindGroupByValue(kLowerJokerValue);
    if (higher == hand_->GroupsEnd() || lower == hand_->GroupsEnd()) return;
    out.push_back(
        MakeCandidate({higher->GetCard(0), lower->GetCard(0)}, kPlayRocket, kHigherJokerValue));
}

// ---- runs ----

// Collects values value, value + 1, ... up to the ace while the hand has a
// group of each that is exact for k (or, when !exact, holds at least k cards),
// taking the first k cards of each; with a previous play at most units values.
int CComboFinder::CollectRun(int value, int k, bool exact, CardList& cards,
                             bool& hasLargerGroup) const {
    const int limit = Bounded() ? units_ : kNoLimit;
    int n = 0;
    hasLargerGroup = false;
    for (int v = value; v <= kAceValue && n < limit; ++v) {
        GroupIterator g = hand_->FindGroupByValue(v);
        if (g == hand_->GroupsEnd() || g->GetSize() < k || (exact && g->GetSize() != k)) break;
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
    for (GroupIterator g = hand_->NextGroupAbove(start); g != hand_->GroupsEnd();) {
        const int v = g->GetValue();
        CardList cards;
        bool larger;
        const int n = CollectRun(v, shape.k, true, cards, larger);
        if (Bounded() ? (n == units_ && n > 0) : n >= shape.minLength) {
            out.push_back(MakeCandidate(cards, type, v + n - 1));
            ++found;
        }
        g = hand_->NextGroupAbove(v);
    }
    return found;
}

// Runs that split at least one larger group. Without a previous play a run
// found is not searched again from its inner values.
int CComboFinder::AddSplitRuns(const RunShape& shape, int start, int type, CardSetList& out) {
    int found = 0;
    for (GroupIterator g = hand_->NextGroupAbove(start); g != hand_->GroupsEnd();) {
        const int v = g->GetValue();
        CardList cards;
        bool larger;
        const int n = CollectRun(v, shape.k, false, cards, larger);
        const bool run = larger && (Bounded() ? (n == units_ && n > 0) : n >= shape.minLength);
        if (run) {
            out.push_back(MakeCandidate(cards, type, v + n - 1));
            ++found;
        }
        if (!Bounded())
            g = hand_->NextGroupAbove(run ? v + n : v);
        else
            g = hand_->NextGroupAbove(v + n);
    }
    return found;
}

void CComboFinder::FindRuns(const RunShape& shape, int type, CardSetList& out) {
    const int cards = hand_->GetCardCount();
    const int groups = hand_->GetGroupCount();
    int start = -1;
    if (!Bounded()) {
        if (cards < shape.minCards || groups < shape.minGroups) return;
    } else {
        if (cards < previous_->GetCardCount() || groups < units_) return;
        start = bound_ - units_ + 1; // the previous run's lowest value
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
    for (GroupIterator g = hand_->NextGroupAbove(-1); g != hand_->GroupsEnd() && found < units;
         g = hand_->NextGroupAbove(g->GetValue())) {
        if (g->GetSize() != k) continue;
        Append(kickers, g->begin(), k);
        ++found;
    }
    for (GroupIterator g = hand_->NextGroupAbove(-1); g != hand_->GroupsEnd() && found < units;
         g = hand_->NextGroupAbove(g->GetValue())) {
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
    const int cards = hand_->GetCardCount();
    CardSetList bodies;
    if (!Bounded()) {
        if (cards < k + 3) return;
        AddExactRuns(kTripleStraights, -1, kPlayTripleStraight, bodies);
        AddSplitRuns(kTripleStraights, -1, kPlayTripleStraight, bodies);
        FindTriples(bodies);
    } else {
        if (cards < units_ * (k + 3)) return;
        if (units_ == 1) {
            FindTriples(bodies);
        } else {
            const int start = bound_ - units_ + 1;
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
        if (Offer(MakeCandidate(all, type, high), first, out) && freeMode_) break;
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
        (previous_ && !freeMode_ && !AnswersPrevious(*candidate))) {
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
    if (!judge_) judge_.reset(new CCardRule);
    CCardSet reading;
    candidate.CopyTo(reading);
    judge_->Classify(&reading);
    return CCardRule::CompareClassified(*previous_, reading) == kBeats;
}
