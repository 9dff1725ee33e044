// The server's messages that do not move the game itself: validation
// failure, kick, version check, bets and match goals, the VIP desk, desk
// re-requests and leaving, notices, chat, match arrangement, sign-up, the
// money shortage, rankings, the match countdown and money updates.
#include "TableLogic.h"

#include "GameConvert.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "WebAddress.h"

#include <cstdio>

namespace {

const char kTableCaption[] = "斗地主";
const char kNoticeCaption[] = "提示";
const char kUpdateQuestion[] = "您目前的版本需要更新才能继续\n，现在下载更新吗？";
const char kGroupQuestion[] = "已经开始分组是否继续游戏?";
const char kUpdaterCommand[] = "Updater\\Updater.exe QTZ";
// Pure green in either RGB or BGR byte order, and the same value ChatLine passes for its own
// lines.
const uint32_t kNoticeColour = 0x00FF00;

} // namespace

// The type alone decides which class the message is cast to, with no runtime check, so a new case
// must pair its constant with the class that really carries it. Handlers read the message during
// the call; none of them deletes it or keeps the pointer.
void CTableLogic::OnOtherMessage(CMessage* message) {
    switch (message->type) {
    case kMsgValidateFailed:
        Box(static_cast<CValidateFaileMsg*>(message)->reason, kTableCaption, kBoxOk | kBoxWarning,
            0);
        break;
    case kMsgKickPlayer:
        OnKickPlayer(message);
        break;
    case kMsgInvalidClientVersion:
        OnInvalidClientVersion();
        break;
    case kMsgBeginBet:
        // Held beyond the round: ResetRound leaves it alone and ResetTable clears it.
        m_betMoney = static_cast<CBeginBetMsg*>(message)->money;
        break;
    case kMsgPlayerGoal:
        // Whoever the goal names, it is my money that changes.
        OnMoneyChange(static_cast<CBetResultMsg*>(message)->money);
        break;
    case kMsgBetSuccess:
        OnBetSuccess(message);
        break;
    case kMsgCreateGameSuccess:
        OnCreateGameSuccess(message);
        break;
    case kMsgReRequestDesk:
        SendRequestDesk();
        break;
    case kMsgAnswerLeave:
        OnAnswerLeave(message);
        break;
    case kMsgGameNotice:
        // Without the right panel the notice is dropped, not queued.
        if (m_view->HasRightPanel())
            m_view->AppendChat(static_cast<CGameNotice*>(message)->body + "\r\n", kNoticeColour);
        break;
    case kMsgChat:
        OnChat(message);
        break;
    case kMsgWaittingArrange:
        m_view->SetGroupCount(static_cast<CWaittingArrangeMsg*>(message)->playerCount);
        break;
    case kMsgAskPlayerSignUp:
        // Only an explicit Yes asks for a desk; every other answer leaves the table.
        if (Box(static_cast<CAskPlayerSignUpMsg*>(message)->inform, kNoticeCaption, kBoxYesNo, 0) ==
            kAnswerYes)
            SendRequestDesk();
        else
            m_view->QuitTable();
        break;
    case kMsgMoneyIsNotEnough:
        OnMoneyIsNotEnough(message);
        break;
    case kMsgRankTopN:
        OnRankTopN(message);
        break;
    case kMsgPlayerRank:
        OnPlayerRank(message);
        break;
    case kMsgRemainTime:
        OnRemainTime(message);
        break;
    case kMsgPlayerMoneyNew:
        OnPlayerMoneyNew(message);
        break;
    default:
        break; // EndBet, PingData, DeakRank and unknown kinds: nothing to do
    }
}

void CTableLogic::SendRequestDesk() {
    unsigned length = 0;
    // SendRequest takes the length by reference because the builder fills it in while the
    // arguments are being evaluated; passed by value, it could be copied while still 0.
    // SendRequest also frees the built buffer with delete[].
    SendRequest(m_protocol->BuildRequestDesk(m_link->RoomId(), &length), length);
}

void CTableLogic::OnKickPlayer(CMessage* message) {
    auto* m = static_cast<CKickPlayerMsg*>(message);
    m_kickFlag = m->closeClient;
    const int reconnect = m->reconnect;
    Box(m->reason, kTableCaption, kBoxOk | kBoxWarning, 0);
    // Staying needs both closeClient 0 and a non-zero reconnect. With closeClient 1 and reconnect
    // 1, for example, the table still quits.
    if (m_kickFlag == 0 && reconnect)
        m_link->ClearAlive(); // the tick reconnects
    else
        m_view->QuitTable();
}

// Both answers end in QuitTable; Yes merely runs the updater first.
void CTableLogic::OnInvalidClientVersion() {
    if (Box(kUpdateQuestion, kTableCaption, kBoxYesNo | kBoxWarning, 0) == kAnswerYes)
        m_view->RunAndWait(kUpdaterCommand); // a failure to start is silent
    m_view->QuitTable();
}

void CTableLogic::OnMoneyChange(double delta) {
    if (CPlayerSeat* me = MySeat()) me->m_money += delta;
    ReportToLobby();
}

void CTableLogic::OnBetSuccess(CMessage* message) {
    const int amount = static_cast<CBetSuccessMsg*>(message)->amount;
    char text[64];
    std::snprintf(text, sizeof(text), "成功下注%d元", amount);
    // The stake is taken off before the box opens, so the lobby has the new figure while the box
    // is still up. An amount of 50 changes my money by -50.
    OnMoneyChange(-static_cast<double>(amount));
    m_view->AddDirtyRect({944, 330, 944 + 96, 330 + 300});
    Box(text, kNoticeCaption, kBoxOk, 5);
}

void CTableLogic::OnCreateGameSuccess(CMessage* message) {
    const std::string id = static_cast<CVipCreateSuccessMsg*>(message)->gameId;
    const std::string text = "您已经成功创建了VIP桌\n房号：" + id + "\n密码：" +
                             m_link->VipPassword() + "\n要求帐户最低金额：" + m_link->MinMoney();
    Box(text, kNoticeCaption, kBoxOk, 0);
    // Runs once the box has been answered; until then the link has not been given this id.
    m_link->SetGameId(id);
    m_view->AddDirtyRect({10, 64, 10 + 120, 64 + 40});
}

void CTableLogic::OnAnswerLeave(CMessage* message) {
    if (static_cast<CNotyfyQuitMsg*>(message)->allow != 0) {
        m_view->QuitTable();
        return;
    }
    // Here only an explicit No quits, the reverse of the sign-up question, so any other result
    // keeps the player at the table.
    if (Box(kGroupQuestion, kNoticeCaption, kBoxYesNo | kBoxWarning, 0) == kAnswerNo)
        m_view->QuitTable();
}

void CTableLogic::OnChat(CMessage* message) {
    auto* m = static_cast<CChatMsg*>(message);
    std::string line;
    // System text is shown exactly as received: it gets no name and no added line end, so it must
    // bring its own.
    if (m->sysMsg == 1) {
        line = m->chatContent;
    } else {
        // Hidden tables (visible 0 or 3) do not show who speaks.
        const std::string name = m_visible > 0 && m_visible != 3 ? m->playerName : "-";
        line = "[" + name + "]: " + m->chatContent + "\r\n";
    }
    if (m_view->HasRightPanel()) m_view->AppendChat(line, m->color);
}

void CTableLogic::OnMoneyIsNotEnough(CMessage* message) {
    auto* m = static_cast<CMoneyIsnotEnoughMsg*>(message);
    const std::string address = m->address;
    // The address arrives in the message, so it is opened only after a Yes and only if
    // IsWebAddress accepts it. The table quits in every case.
    if (Box(m->text, kNoticeCaption, kBoxYesNo, 0) == kAnswerYes && IsWebAddress(address))
        m_view->OpenWebAddress(address);
    m_view->QuitTable();
}

void CTableLogic::OnRankTopN(CMessage* message) {
    auto* m = static_cast<CRankTopNMsg*>(message);
    // The rank list sets the number of rows; column entries beyond it are ignored.
    std::vector<RankRow> rows(m->rank.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].number = m->rank[i];
        for (const std::vector<std::string>* column : {&m->column1, &m->column2, &m->column3}) {
            // Stopping at the first short column, instead of skipping it, keeps each text at its
            // column's position. If column2 has one entry and the others three, the second row
            // gets only its column1 text, since column3's would otherwise land in second place.
            if (i >= column->size()) break;
            rows[i].texts.push_back((*column)[i]);
        }
    }
    m_view->SetRankRows(rows);
}

void CTableLogic::OnPlayerRank(CMessage* message) {
    auto* m = static_cast<CPlayerRankMsg*>(message);
    m_view->SetRank(m->value1, m->value2);
    m_view->SetNetResultText(m->text);
    m_view->SetGameCount(m->value3);
}

void CTableLogic::OnRemainTime(CMessage* message) {
    // Without the right panel the remaining time is not passed on either, not just the
    // advertisement.
    if (!m_view->HasRightPanel()) return;
    auto* m = static_cast<CRemainTimeMsg*>(message);
    m_view->SetRemainTime(static_cast<unsigned>(m->remain));
    const std::string base = m_link->SystemSetting("advulr1");
    char address[1024];
    // The query is appended to the setting as it stands, so stageId 7 and cnstType 2 add
    // "?stageid=7&cnsttype=2". A result over 1023 characters is cut at the end, losing the query
    // first.
    std::snprintf(address, sizeof(address), "%s?stageid=%d&cnsttype=%d", base.c_str(), m->stageId,
                  m->cnstType);
    m_view->NavigateAd(address);
}

// The message carries the new balance as text, so it replaces my money, where OnMoneyChange adds
// to it.
void CTableLogic::OnPlayerMoneyNew(CMessage* message) {
    const double money = StringToDouble(static_cast<CPlayerMoneyNew*>(message)->money);
    if (CPlayerSeat* me = MySeat()) {
        me->m_money = money;
        ReportToLobby();
        return;
    }
    // The lobby's report needs my record: a passing one in the first free
    // slot, gone again afterwards.
    for (int slot = 0; slot < 3; ++slot) {
        // If all three slots are taken and none is mine, the loop ends without a report.
        if (m_seats[slot]) continue;
        m_seats[slot] = new CPlayerSeat(m_myId);
        m_seats[slot]->m_money = money;
        ReportToLobby();
        // DeleteSeat also nulls the slot, so the passing record does not stay behind as a seated
        // player.
        DeleteSeat(slot);
        return;
    }
}
