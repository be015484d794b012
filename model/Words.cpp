/*
 * Builds a Word from the given values, appends it to the keyed list under sKey and returns the
 * shared word.
 */
#include "Words.h"

std::shared_ptr<Word> Words::Add(const std::string& Text, long Sequence, const std::optional<Variant>& UserData,
                                 const std::string& sKey) {
    auto word = std::make_shared<Word>();
    word->Text = Text;
    word->Sequence = Sequence;
    if (UserData) {
        word->UserData = *UserData;
    }
    words_.Append(word, sKey);
    return word;
}
