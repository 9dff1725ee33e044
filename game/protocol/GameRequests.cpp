// The request builders of CGameProtocol.
#include "GameProtocol.h"

#include "GameConvert.h"
#include "GameRequestWriter.h"

namespace {
// Each builder here opens a local GameRequestWriter, adds at most one body element and returns
// what Finish gives, so calls share nothing but these constants and can come in any order. The
// order of the attributes matters as much as their names, because CTranslateMsg packs a request's
// values by position. Create, enter and chat requests pass their own game word instead of kQtz, as
// "Lobby" or "lobby"; the case differs between them.
const char kQtz[] = "QTZ";
const char kTrue[] = "True";
const char kFalse[] = "False";
} // namespace

unsigned char* CGameProtocol::BuildPlayerInfoValidate(const std::string& id,
                                                      const std::string& validation,
                                                      const std::string& version,
                                                      unsigned* length) {
    GameRequestWriter w(kQtz, "PlayerInfoValidate", true);
    // These three values become fields 0, 1 and 2 of the binary packet, matching the count of 3 in
    // kRequestRows; a new attribute needs that count changed too.
    w.Element("player", {{"id", id}, {"validation", validation}, {"version", version}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildRequestDesk(const std::string& roomId, unsigned* length) {
    GameRequestWriter w(kQtz, "RequestDesk", true);
    w.Element("room", {{"id", roomId}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildReadyForPlaying(const std::string& id, unsigned* length) {
    // The false leaves out the type attribute, so Message carries its name alone.
    GameRequestWriter w(kQtz, "ReadyForPlaying", false);
    w.Element("player", {{"id", id}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildLeaving(unsigned* length) {
    // With no body element, the writer can be a temporary: it lives until Finish has returned, and
    // the text outlives it because the caller owns it.
    return GameRequestWriter(kQtz, "Leaving", true).Finish(length);
}

unsigned char* CGameProtocol::BuildCancelAutoPlay(const std::string& id, unsigned* length) {
    GameRequestWriter w(kQtz, "CancelAutoPlay", false);
    w.Element("player", {{"id", id}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildAutoPlay(const std::string& id, unsigned* length) {
    // The message name is all that sets this apart from BuildCancelAutoPlay; the body is the same.
    GameRequestWriter w(kQtz, "AutoPlay", false);
    w.Element("player", {{"id", id}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildBet(const std::string& player, const std::string& money,
                                       unsigned* length) {
    GameRequestWriter w(kQtz, "Bet", true);
    // The player is an attribute of the bet element here, not an element of its own.
    w.Element("bet", {{"player", player}, {"money", money}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildRequestCreateGame(const std::string& id,
                                                     const std::string& roomId,
                                                     const std::string& password,
                                                     const std::string& minMoney,
                                                     const std::string& stake, unsigned* length) {
    GameRequestWriter w("Lobby", "RequestCreateGame", true);
    // The stake travels under the attribute name "stack", the same spelling CreateGameSuccess uses
    // in kSimpleKinds.
    w.Element("player", {{"id", id},
                         {"roomid", roomId},
                         {"password", password},
                         {"minmoney", minMoney},
                         {"stack", stake}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildRequestEnterGame(const std::string& id,
                                                    const std::string& roomId,
                                                    const std::string& password, unsigned* length) {
    GameRequestWriter w("Lobby", "RequestEnterGame", true);
    w.Element("game", {{"id", id}, {"roomid", roomId}, {"password", password}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildDouble(const std::string& id, int level, unsigned* length) {
    GameRequestWriter w(kQtz, "Double", true);
    // Only the yes or no is sent, not the level: 2 gives "True", while 1, 0 and negative levels
    // give "False".
    w.Element("player", {{"id", id}, {"double", level > 1 ? kTrue : kFalse}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildAskForLandLord(const std::string& id, int wish,
                                                  unsigned* length) {
    GameRequestWriter w(kQtz, "AskForLandLord", true);
    // Any nonzero wish counts as yes, so -1 also gives "True".
    w.Element("player", {{"id", id}, {"askforlandlord", wish != 0 ? kTrue : kFalse}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildJiaoFen(const std::string& id, int score, unsigned* length) {
    GameRequestWriter w(kQtz, "JiaoFen", false);
    // The score goes out as decimal text with no range check here.
    w.Element("player", {{"id", id}, {"score", IntToString(score)}});
    return w.Finish(length);
}

unsigned char* CGameProtocol::BuildChat(uint32_t colour, const std::string& playerName,
                                        const std::string& sendTo, const std::string& content,
                                        unsigned* length) {
    // Each channel is shifted down and masked to 0..255, so the casts to int lose nothing. For
    // example, 0x00FF8040 gives 64, then 128, then 255, written as "64,128,255".
    const std::string colourText = IntToString(static_cast<int>(colour & 255)) + "," +
                                   IntToString(static_cast<int>((colour >> 8) & 255)) + "," +
                                   IntToString(static_cast<int>((colour >> 16) & 255));
    GameRequestWriter w("lobby", "Chat", true);
    // The "sysmsg" and "messageplace" values are fixed, so callers choose only the colour, names
    // and content. All six attributes are written even when a value is empty, which keeps the
    // later ones in position.
    w.Element("Chat", {{"sysmsg", "0"},
                       {"color", colourText},
                       {"playername", playerName},
                       {"messageplace", "desk"},
                       {"sendto", sendTo},
                       {"chatcontent", content}});
    return w.Finish(length);
}
