/*
 * Adds class members and refuses a held key with the Duplicate Member Name box and a null answer.
 * Each member is made in a store of blocks that the members share.
 */
#include "MOXMembers.h"

std::shared_ptr<MOXMember> MOXMembers::Add(const std::string& MemberName, const std::string& sKey) {
    // The empty key is never held, so an unkeyed member goes on to the append.
    if (!members_.HasKey(sKey)) {
        auto member = NewMember(MemberName);
        if (members_.TryAppend(member, sKey)) {
            return member;
        }
    }
    // Reached for a held key and also when TryAppend fails for any other reason.
    context_->MessageBox(
        {.Text = "The Class Member Name: '" + sKey +
                 "' has already been used. Class Member Names must be unique. Please change the "
                 "name and try again.",
         .Title = "Duplicate Member Name",
         .Buttons = MsgButtons::OK,
         .Icon = MsgIcon::Information});
    return nullptr;
}

std::shared_ptr<MOXMember> MOXMembers::NewMember(const std::string& MemberName) {
    auto& blocks = store_->blocks;
    // Blocks double in size: block n holds 2^n members. With used at 2 in a 2-slot last block, the
    // next call adds a 4-slot block and starts it at 0.
    if (blocks.empty() || store_->used == std::size_t{1} << (blocks.size() - 1)) {
        // Room is reserved before the block is made, so a failing allocation leaves blocks
        // unchanged.
        blocks.reserve(blocks.size() + 1);
        blocks.push_back(std::make_unique<MOXMember[]>(std::size_t{1} << blocks.size()));
        store_->used = 0;
    }
    MOXMember& member = blocks.back()[store_->used];
    member.MemberName = MemberName;
    ++store_->used;
    // The handle shares ownership of the whole store and points at the member, so the member lives
    // while any handle or the store does. used only grows, so no slot is handed out twice.
    return std::shared_ptr<MOXMember>(store_, &member);
}
