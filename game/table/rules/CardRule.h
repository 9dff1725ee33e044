// The play rules of three-player 斗地主 with a 54-card deck: what kind of play
// a set of cards is, and whether one play beats another.
//
// Threads: the table's user-interface thread only.
#pragma once

#include "CardSet.h"

#include <memory>

class CComboFinder;

// Play type codes, kept in every CCardSet.
enum {
    kPlayNone = 0,
    kPlaySingle = 1,
    kPlayPair = 2,
    kPlayTriple = 3,
    kPlayBomb = 4,
    kPlayRocket = 5,
    kPlayStraight = 6,         // five or more single values in a row, up to the ace
    kPlayPairStraight = 7,     // three or more pairs in a row, up to the ace
    kPlayTripleStraight = 8,   // two or more triples in a row, up to the ace
    kPlayTripleWithSingle = 9, // a triple or triple straight, one single per triple
    kPlayTripleWithPair = 10,  // a triple or triple straight, one pair per triple
    kPlayFourWithSingles = 11, // four of a kind and two singles
    kPlayFourWithPairs = 12,   // four of a kind and two pairs
};

// Results of CCardRule::Compare.
enum {
    kNotComparable = 0, // no valid play, another type or another number of cards
    kBeats = 1,
    kDoesNotBeat = 2, // same kind but not higher, or the previous play is the rocket
};

class CCardRule {
public:
    CCardRule();
    ~CCardRule();
    CCardRule(const CCardRule&) = delete;
    CCardRule& operator=(const CCardRule&) = delete;

    // Returns the play type of the set and stores it in the set, with the
    // main value where the type has one. An empty set is type 0; a set that is
    // no play is type 0 and keeps its main value. A null set returns 0.
    //
    // The four forms with kicker cards (types 9 to 12) are whatever the
    // candidate search accepts for that type over the set's own cards: the
    // set is of that form when a candidate of the form uses every card, and
    // the main value is that candidate's. A set no candidate covers is still a
    // triple form when some run of triples in it leaves exactly the kickers
    // the form needs (a longer run holding a four whose spare triple serves
    // as kickers); the highest such run gives the main value.
    int Classify(CCardSet* set);

    // Classifies both sets, then: kBeats when the new play beats the previous
    // one, kDoesNotBeat when it is of the same kind but not higher (or the
    // previous play is the rocket), kNotComparable otherwise.
    int Compare(CCardSet* previous, CCardSet* play);
    // Compare for two sets that are classified already; changes neither.
    static int CompareClassified(const CCardSet& previous, const CCardSet& play);

private:
    bool IsKickerForm(CCardSet* set, int type, bool firstCandidateOnly);

    std::unique_ptr<CComboFinder> m_finder;
};
