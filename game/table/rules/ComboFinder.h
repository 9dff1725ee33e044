// The candidate search: the plays a hand can make, one at a time. Started with
// a previous play it lists what may answer it (plays of the same type that
// beat it, then the bombs and the rocket); started with a wanted type and no
// previous play, the plays of that type; with neither (free mode), a few plays
// of every type.
//
// Twelve generators, one per play type, run one after another in this order:
// single, pair, triple, straight, pair straight, triple straight, triple with
// single, triple with pair, bomb, four with two singles, four with two pairs,
// rocket. Candidates come generator by generator, and within a generator in
// the order it found them; a generator runs only when the candidates of the
// one before have all been handed out.
//
// Terms: ascending walks the hand's groups from the lowest value up; the first
// k cards of a group are its highest suits; a group is exact for k when it
// holds exactly k cards and splittable when it holds more.
//
// In free mode the group searches, the bombs that carry kickers and the
// triples with kickers stop after their first candidate, while the runs list
// every start value's longest run.
//
// Threads: the table's user-interface thread only.
#pragma once

#include "CardSet.h"

#include <memory>
#include <vector>

class CCardRule;

class CComboFinder {
public:
    CComboFinder();
    ~CComboFinder();
    CComboFinder(const CComboFinder&) = delete;
    CComboFinder& operator=(const CComboFinder&) = delete;

    // Begins a new search over hand (which must outlive it) and returns the
    // sought type: the previous play's type when there is one (the previous
    // play must have been classified), else wanted. Sought type 0 is free
    // mode. Neither set is changed or owned.
    int Start(const CCardSet* previous, const CCardSet* hand, int wanted);
    // Empties out and fills it with the next candidate's cards, play type and
    // main value; leaves it empty once the search is exhausted.
    void Next(CCardSet& out);
    // Appends every remaining candidate to list as new sets the caller owns.
    void CollectAll(CardSetList& list);

private:
    typedef void (CComboFinder::*Generator)(CardSetList& out);
    struct GeneratorEntry {
        int type;
        Generator run;
    };

    struct RunShape;
    static const RunShape kStraights, kPairStraights, kTripleStraights;

    bool Bounded() const { return m_bound > 0; }

    void FindSingles(CardSetList& out);
    void FindPairs(CardSetList& out);
    void FindTriples(CardSetList& out);
    void FindStraights(CardSetList& out);
    void FindPairStraights(CardSetList& out);
    void FindTripleStraights(CardSetList& out);
    void FindTriplesWithSingles(CardSetList& out);
    void FindTriplesWithPairs(CardSetList& out);
    void FindBombs(CardSetList& out);
    void FindFourWithSingles(CardSetList& out);
    void FindFourWithPairs(CardSetList& out);
    void FindRocket(CardSetList& out);

    int AddExactGroups(int k, int type, CardSetList& out);
    int AddSplitGroups(int k, int type, CardSetList& out);
    void FindGroups(int k, CardSetList& out);

    void FindRuns(const RunShape& shape, int type, CardSetList& out);
    int AddExactRuns(const RunShape& shape, int start, int type, CardSetList& out);
    int AddSplitRuns(const RunShape& shape, int start, int type, CardSetList& out);
    int CollectRun(int value, int k, bool exact, CardList& cards, bool& hasLargerGroup) const;

    void AddTriplesWithKickers(int k, int type, CardSetList& out);
    void AddFourWithKickers(int k, int type, CardSetList& out);
    int CollectKickers(int k, int units, const CCardSet& body, CardList& kickers) const;
    bool Offer(CCardSet* candidate, size_t generatorStart, CardSetList& out);
    static bool IsDuplicate(const CardSetList& list, size_t from, const CCardSet& candidate);
    bool AnswersPrevious(const CCardSet& candidate);

    std::vector<GeneratorEntry> m_allGenerators;
    std::vector<GeneratorEntry> m_activeGenerators;
    const std::vector<GeneratorEntry>* m_currentList = nullptr;
    size_t m_generatorPos = 0;
    bool m_freeMode = false;

    int m_soughtType = 0;
    int m_bound = -1; // the previous play's main value, or -1
    int m_units = 0;  // size of the previous run: cards, pairs or triples

    const CCardSet* m_previous = nullptr;
    const CCardSet* m_hand = nullptr;

    CardSetList m_candidates;
    size_t m_candidatePos = 0;

    // Reads kicker-form candidates the way the table will read the play.
    std::unique_ptr<CCardRule> m_judge;
};
