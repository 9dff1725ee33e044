/*
 * Translates a notice's style number into a plan that the caller carries out; nothing is shown or
 * sent here and no state is kept. The plan starts as "do nothing", and a parameter that cannot be
 * used leaves it so.
 */
#include "NoticePlan.h"

#include <cstdlib>
#include <vector>

namespace {

// Pieces between "|" separators, empty pieces kept.
std::vector<std::string> SplitBars(const std::string& text) {
    // Gives at least one piece: "" yields one empty piece and "a||b" yields "a", "" and "b". Fewer
    // than two pieces therefore means there was no bar.
    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        const size_t bar = text.find('|', from);
        pieces.push_back(
            text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return pieces;
}

} // namespace

NoticePlan NoticePlan::ForNotice(int style, const std::string& parameter) {
    NoticePlan plan;
    switch (style) {
    case 2:
    case 3:
    case 4:
    case 5:
        plan.action = kPopup;
        plan.displayTime = style == 3 ? 10000 : style == 5 ? 20000 : 0;
        plan.popupStyle = style == 4 ? 1 : 0;
        break;
    case 6: {
        const std::vector<std::string> pieces = SplitBars(parameter);
        if (pieces.size() < 2) break;
        const int value = std::atoi(pieces[1].c_str());
        // The value only admits the notice and is not passed on: "12|3" gives targets "12" and
        // parameter 1, while "12|2" does nothing.
        if (value != 1 && value != 3) break;
        plan.action = kSendToClient;
        plan.targets = pieces[0];
        plan.recordKind = 1;
        plan.parameter = 1;
        break;
    }
    case 7: {
        const std::vector<std::string> pieces = SplitBars(parameter);
        if (pieces.size() < 2) break;
        plan.action = kSendToClient;
        plan.targets = pieces[0];
        plan.recordKind = 0;
        // Here the value itself is passed on: "12|5" gives parameter 5, and text that is no number
        // gives 0.
        plan.parameter = std::atoi(pieces[1].c_str());
        break;
    }
    default:
        plan.action = kBox;
        break;
    }
    return plan;
}
