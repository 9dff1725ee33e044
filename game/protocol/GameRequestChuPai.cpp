// The play request: it reads the card set's flat list, nothing else.
#include "GameProtocol.h"

#include "CardSet.h"
#include "GameConvert.h"
#include "GameRequestWriter.h"

unsigned char* CGameProtocol::BuildChuPai(const std::string& id, const CCardSet& cards,
                                          unsigned* length) {
    GameRequestWriter w("QTZ", "ChuPai", false);
    w.Element("player", {{"id", id}});
    for (CardIterator it = cards.CardsBegin(); it != cards.CardsEnd(); ++it)
        w.Element("card", {{"number", IntToString((*it)->GetValue())},
                           {"suit", IntToString((*it)->GetSuit())}});
    return w.Finish(length);
}
