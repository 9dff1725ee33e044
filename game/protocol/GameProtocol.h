// CGameProtocol: the client's request builders and the parser of the texts
// the game server sends. It holds no state, so any thread may use it.
//
// Every request is one XML document: GameMessage (game "QTZ", or the lobby's
// channel word for the three lobby-addressed requests), one Message with
// name and, where the server expects it, type "Request", then the body.
// Each builder returns the writer's heap text (the caller sends it and frees
// it with delete[]) and its length in *length; null and length 0 when the
// text would exceed the writer's 9,999 characters. Values are written as
// given; the writer keeps the structure intact whatever a value holds.
#pragma once

#include <cstdint>
#include <string>

class CMessage;
class CCardSet;

class CGameProtocol {
public:
    unsigned char* BuildPlayerInfoValidate(const std::string& id, const std::string& validation,
                                           const std::string& version, unsigned* length);
    unsigned char* BuildRequestDesk(const std::string& roomId, unsigned* length);
    unsigned char* BuildReadyForPlaying(const std::string& id, unsigned* length);
    unsigned char* BuildLeaving(unsigned* length);
    unsigned char* BuildCancelAutoPlay(const std::string& id, unsigned* length);
    unsigned char* BuildAutoPlay(const std::string& id, unsigned* length);
    unsigned char* BuildBet(const std::string& player, const std::string& money, unsigned* length);
    unsigned char* BuildRequestCreateGame(const std::string& id, const std::string& roomId,
                                          const std::string& password, const std::string& minMoney,
                                          const std::string& stake, unsigned* length);
    unsigned char* BuildRequestEnterGame(const std::string& id, const std::string& roomId,
                                         const std::string& password, unsigned* length);
    // "double" is "True" when level > 1, else "False".
    unsigned char* BuildDouble(const std::string& id, int level, unsigned* length);
    // "askforlandlord" is "True" when wish is not 0.
    unsigned char* BuildAskForLandLord(const std::string& id, int wish, unsigned* length);
    unsigned char* BuildJiaoFen(const std::string& id, int score, unsigned* length);
    // colour: red in the low byte, then green, then blue (a COLORREF); the
    // fourth byte is ignored.
    unsigned char* BuildChat(uint32_t colour, const std::string& playerName,
                             const std::string& sendTo, const std::string& content,
                             unsigned* length);
    // One card element per card of the set's flat list, in that order; an
    // empty set (a pass) gives the player element alone.
    unsigned char* BuildChuPai(const std::string& id, const CCardSet& cards, unsigned* length);

    // One received message text -> a new record the caller owns, or null
    // when the text is empty, not readable XML, or names no known message.
    // Exceptions other than the XML reader's (an exhausted allocation) pass
    // to the caller.
    CMessage* Parse(const char* text, int length);
};
