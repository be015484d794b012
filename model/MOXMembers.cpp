#include "MOXMembers.h"

std::shared_ptr<MOXMember> MOXMembers::Add(const std::string& MemberName, const std::string& sKey) {
    auto member = std::make_shared<MOXMember>();
    member->MemberName = MemberName;
    if (members_.TryAppend(member, sKey)) {
        return member;
    }
    context_->MessageBox(
        {.Text = "The Class Member Name: '" + sKey +
                 "' has already been used. Class Member Names must be unique. Please change the "
                 "name and try again.",
         .Title = "Duplicate Member Name",
         .Buttons = MsgButtons::OK,
         .Icon = MsgIcon::Information});
    return nullptr;
}
