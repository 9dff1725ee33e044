/*
 * Stateless tests on message type codes that decide how a record is queued and taken, plus the
 * record base's destructor.
 */
#include "GameMessages.h"

CMessage::~CMessage() = default;

bool IsImmediateMessageType(int type) {
    switch (type) {
    case kMsgAutoPlay:
    case kMsgCancelAutoPlay:
    case kMsgPingData:
    case kMsgAnswerLeave:
    case kMsgGameNotice:
    case kMsgWaittingArrange:
    case kMsgAskPlayerSignUp:
    case kMsgRemainTime:
        return true;
    default:
        return false;
    }
}

bool KeepsItsPlaceAfterEarlierTurns(int type) {
    // Both codes also appear in the immediate list above; this set stays a subset of it.
    return type == kMsgAutoPlay || type == kMsgCancelAutoPlay;
}
