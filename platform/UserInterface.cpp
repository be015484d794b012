/*
 * Works out which answer a message box gives by default, from its set of buttons and its 1-based
 * default button.
 */
#include "UserInterface.h"

#include <vector>

namespace {

std::vector<MsgResult> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK:
        return {MsgResult::OK};
    case MsgButtons::OKCancel:
        return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    case MsgButtons::YesNoCancel:
        return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::YesNo:
        return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::RetryCancel:
        return {MsgResult::Retry, MsgResult::Cancel};
    }
    // Reached only for a value outside the enumeration.
    return {MsgResult::OK};
}

} // namespace

MsgResult DefaultAnswer(const MessageBoxRequest& request) {
    const auto buttons = ButtonsOf(request.Buttons);
    // DefaultButton 0 wraps to a huge index; it and any number past the last button give the first
    // button. YesNoCancel with 2 gives No.
    const auto index = static_cast<std::size_t>(request.DefaultButton - 1);
    return index < buttons.size() ? buttons[index] : buttons.front();
}
