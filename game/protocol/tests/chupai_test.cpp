// The play request walks the card set's flat list: group order (larger
// groups first, then higher values, suits descending inside a group).
#include "CardSet.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "GameTranslateMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The deck in this fixture owns the cards, and tests put plain pointers to them into their sets. A
// set is a local of the test body, so it is gone before the deck is destroyed.
class ChuPaiTest : public ::testing::Test {
protected:
    ChuPaiTest() {
        // Slot i holds the card whose value and suit are derived from i. Card() depends on
        // CardIndex being the exact inverse of these two functions.
        for (int i = 0; i < kCardIndexCount; ++i)
            m_deck.emplace_back(new CCard(CardValueOfIndex(i), CardSuitOfIndex(i)));
    }
    // Use only for cards of the deck: CardIndex gives -1 for others, and that would index outside
    // the vector.
    CCard* Card(int value, int suit) { return m_deck[CardIndex(value, suit)].get(); }

    // Takes the text by the reported length, not up to a NUL, so a wrong length fails the
    // comparison too. A null result becomes "<null>", which equals no expected text, so the test
    // fails with a readable message instead of crashing.
    std::string Build(const CCardSet& set, const std::string& id = "1001") {
        unsigned length = 0;
        std::unique_ptr<unsigned char[]> text(m_protocol.BuildChuPai(id, set, &length));
        if (!text) return "<null>";
        return std::string(reinterpret_cast<char*>(text.get()), length);
    }

    CGameProtocol m_protocol;
    std::vector<std::unique_ptr<CCard>> m_deck;
};

const char kHead[] = R"(<GameMessage game="QTZ"><Message name="ChuPai">)";
const char kTail[] = "</Message></GameMessage>";

TEST_F(ChuPaiTest, PassGivesThePlayerElementAlone) {
    CCardSet pass;
    EXPECT_EQ(Build(pass), std::string(kHead) + R"(<player id="1001"/>)" + kTail);
}

TEST_F(ChuPaiTest, CardsFollowThePlayerAsSiblingsInFlatListOrder) {
    // Added 9, 5, 5, 5 in mixed order: the triple of fives comes first, suits
    // descending, then the nine.
    CCardSet set;
    set.AddCard(Card(5, 0));
    set.AddCard(Card(9, 2));
    set.AddCard(Card(5, 3));
    set.AddCard(Card(5, 1));
    EXPECT_EQ(Build(set), std::string(kHead) + R"(<player id="1001"/>)" +
                              R"(<card number="5" suit="3"/><card number="5" suit="1"/>)" +
                              R"(<card number="5" suit="0"/><card number="9" suit="2"/>)" + kTail);
}

TEST_F(ChuPaiTest, JokersAndTwosWriteTheirValues) {
    CCardSet rocket;
    rocket.AddCard(Card(16, 0));
    rocket.AddCard(Card(17, 0));
    // The jokers are two groups of one card each, so the higher value goes first: 17 before 16,
    // although 16 was added first.
    EXPECT_EQ(Build(rocket, "7"),
              std::string(kHead) + R"(<player id="7"/>)" +
                  R"(<card number="17" suit="0"/><card number="16" suit="0"/>)" + kTail);
    CCardSet pair;
    pair.AddCard(Card(15, 2));
    pair.AddCard(Card(15, 0));
    pair.AddCard(Card(14, 3));
    pair.AddCard(Card(14, 1));
    // Two pairs of equal size: the higher value first.
    EXPECT_EQ(Build(pair, "7"), std::string(kHead) + R"(<player id="7"/>)" +
                                    R"(<card number="15" suit="2"/><card number="15" suit="0"/>)" +
                                    R"(<card number="14" suit="3"/><card number="14" suit="1"/>)" +
                                    kTail);
}

TEST_F(ChuPaiTest, ADisplayOrderOfTheFlatListIsWhatGoesOut) {
    CCardSet set;
    set.AddCard(Card(3, 0));
    set.AddCard(Card(3, 1));
    set.AddCard(Card(12, 2));
    // Without this call the pair of threes would lead, being the larger group. Sorting puts the
    // single 12 first, and the request must follow that order.
    SortByValue(set); // the flat list becomes Q, 3, 3
    EXPECT_EQ(Build(set), std::string(kHead) + R"(<player id="1001"/>)" +
                              R"(<card number="12" suit="2"/><card number="3" suit="1"/>)" +
                              R"(<card number="3" suit="0"/>)" + kTail);
}

TEST_F(ChuPaiTest, ThePlayPacksWithItsCardsInTheSameOrder) {
    CCardSet set;
    set.AddCard(Card(10, 1));
    set.AddCard(Card(10, 3));
    std::string text = Build(set, "12");
    std::vector<MsgEntry> table(1);
    // 99 is 0x63, the second byte of the expected packet.
    table[0].id = 99;
    table[0].name = "ChuPai";
    CTranslateMsg translator(table);
    unsigned char* packet = translator.XmlToBinary(text.data(), static_cast<int>(text.size()));
    ASSERT_NE(packet, nullptr);
    // 25 bytes: header 3, player id 2+2, binary card count 2+2, then 4+3 for each of the two cards
    // ("10" with a one-digit suit). The length is given because the literal contains NULs, and it
    // is split so that digits such as "12" are not read as part of the hex escape before them.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet), translator.PacketLength()),
              std::string("\x01\x63\x01\x02\x00"
                          "12"
                          "\x02\x00\x02\x00"
                          "\x02\x00"
                          "10"
                          "\x01\x00"
                          "3"
                          "\x02\x00"
                          "10"
                          "\x01\x00"
                          "1",
                          25));
}

// The parser keeps received cards as they are; the card model finds no card
// for a value or suit outside the deck, so nothing indexes with them.
TEST_F(ChuPaiTest, ReceivedCardsOutsideTheDeckFindNoCard) {
    const std::string text =
        R"(<GameMessage game="QTZ"><Message name="ChuPai"><player id="2"/>)"
        R"(<card number="2" suit="0"/><card number="18" suit="0"/><card number="9" suit="4"/>)"
        R"(<card number="9" suit="-1"/><card number="376" suit="1"/><card number="17" suit="3"/>)"
        R"(<card number="9" suit="3"/></Message></GameMessage>)";
    std::unique_ptr<CMessage> m(m_protocol.Parse(text.data(), static_cast<int>(text.size())));
    ASSERT_TRUE(m);
    auto* play = static_cast<CCardOutResultMsg*>(m.get());
    // Must stop the test on failure, since the checks below index up to 6.
    ASSERT_EQ(play->numbers.size(), 7u);
    // Values 2, 18 and 376 and suits 4 and -1: each of these cards has just one part outside the
    // deck.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(CardIndex(play->numbers[i], play->suits[i]), -1) << i;
    EXPECT_EQ(CardIndex(play->numbers[5], play->suits[5]), 53); // a joker of any suit
    // A valid card behind the bad ones is still received and found.
    EXPECT_EQ(Card(9, 3), m_deck[CardIndex(play->numbers[6], play->suits[6])].get());
}

} // namespace
