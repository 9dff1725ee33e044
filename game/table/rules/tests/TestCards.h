// Test helpers: a deck of the 54 card objects, sets written as text, and
// reproducible deals.
//
// Card text: one character per card, '3'..'9', 'T' (10), 'J', 'Q', 'K', 'A',
// '2', 'x' (lower joker), 'X' (higher joker); blanks are ignored. A card takes
// the highest suit of its value that the set does not hold yet, unless a suit
// follows as "/s" ("9/0" is the nine of suit 0).
#pragma once

#include "CardRule.h"
#include "CardSet.h"
#include "ComboFinder.h"

#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace testcards {

inline int ValueOf(char c) {
    switch (c) {
    case 'T':
        return 10;
    case 'J':
        return 11;
    case 'Q':
        return 12;
    case 'K':
        return 13;
    case 'A':
        return 14;
    case '2':
        return 15;
    case 'x':
        return 16;
    case 'X':
        return 17;
    default:
        if (c >= '3' && c <= '9') return c - '0';
        throw std::invalid_argument(std::string("no card '") + c + "'");
    }
}

inline char CharOf(int value) {
    static const char kChars[] = "3456789TJQKA2xX";
    return kChars[value - 3];
}

class Deck {
public:
    Deck() {
        for (int i = 0; i < kCardIndexCount; ++i)
            m_cards.emplace_back(new CCard(CardValueOfIndex(i), CardSuitOfIndex(i)));
    }
    CCard* Card(int value, int suit) const { return m_cards[CardIndex(value, suit)].get(); }
    CCard* ByIndex(int index) const { return m_cards[index].get(); }

    // Adds the cards written in text to set.
    void Fill(CCardSet& set, const std::string& text) const {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            const int value = ValueOf(text[i]);
            int suit = -1;
            if (i + 2 < text.size() && text[i + 1] == '/') {
                suit = text[i + 2] - '0';
                i += 2;
            } else if (value >= kLowerJokerValue) {
                suit = 0;
            } else {
                for (int s = 3; s >= 0 && suit < 0; --s)
                    if (set.FindCard(Card(value, s)) == set.CardsEnd()) suit = s;
                if (suit < 0)
                    throw std::invalid_argument("more than four cards of a value: " + text);
            }
            set.AddCard(Card(value, suit));
        }
    }
    std::unique_ptr<CCardSet> Set(const std::string& text) const {
        std::unique_ptr<CCardSet> set(new CCardSet);
        Fill(*set, text);
        return set;
    }

private:
    std::vector<std::unique_ptr<CCard>> m_cards;
};

// The flat list as card text, without suits.
inline std::string Text(const CCardSet& set) {
    std::string s;
    for (CardIterator c = set.CardsBegin(); c != set.CardsEnd(); ++c)
        s += CharOf((*c)->GetValue());
    return s;
}

// The flat list with suits: "5/3 5/2 9/0".
inline std::string SuitText(const CCardSet& set) {
    std::string s;
    for (CardIterator c = set.CardsBegin(); c != set.CardsEnd(); ++c) {
        if (!s.empty()) s += ' ';
        s += CharOf((*c)->GetValue());
        s += '/';
        s += static_cast<char>('0' + (*c)->GetSuit());
    }
    return s;
}

// A candidate as "type:main:cards", e.g. "9:8:77788891".
inline std::string Describe(const CCardSet& set) {
    return std::to_string(set.GetPlayType()) + ":" + std::to_string(set.GetMainValue()) + ":" +
           Text(set);
}

// Every remaining candidate of a started search, described.
inline std::vector<std::string> Candidates(CComboFinder& finder) {
    std::vector<std::string> out;
    CCardSet set;
    for (finder.Next(set); !set.IsEmpty(); finder.Next(set))
        out.push_back(Describe(set));
    return out;
}

// Reproducible shuffles on every platform: the generator is fully specified by
// the standard, and the draw below does not depend on the library's
// distributions.
class Dealer {
public:
    explicit Dealer(uint32_t seed) : m_rng(seed) {}
    int Below(int n) {
        const uint32_t limit = 0xFFFFFFFFu - 0xFFFFFFFFu % static_cast<uint32_t>(n);
        uint32_t r;
        do
            r = static_cast<uint32_t>(m_rng());
        while (r >= limit);
        return static_cast<int>(r % static_cast<uint32_t>(n));
    }
    // The 54 card indexes in a random order.
    std::vector<int> Shuffle() {
        std::vector<int> order(kCardIndexCount);
        for (int i = 0; i < kCardIndexCount; ++i)
            order[i] = i;
        for (int i = kCardIndexCount - 1; i > 0; --i)
            std::swap(order[i], order[Below(i + 1)]);
        return order;
    }

private:
    std::mt19937 m_rng;
};

} // namespace testcards
