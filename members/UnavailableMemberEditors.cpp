/*
 * Stands in for the three member editors: each show calls the NotAvailable callback and hands back
 * what it was given, unchanged.
 */
#include "UnavailableMemberEditors.h"

void UnavailableMemberEditors::ShowPropertyEditor(long /*FormMode*/,
                                                  const std::shared_ptr<MOXProperty>& /*Prop*/,
                                                  const std::shared_ptr<JOVClass>& /*CurrentClass*/) {
    Tell();
}

std::shared_ptr<MOXMethod>
UnavailableMemberEditors::ShowMethodEditor(long /*FormMode*/, const std::shared_ptr<MOXMethod>& Method,
                                           const std::shared_ptr<JOVClass>& /*CurrentClass*/) {
    Tell();
    // Returning the object passed in is how the caller reads a Cancel.
    return Method;
}

std::shared_ptr<moxEvent>
UnavailableMemberEditors::ShowEventEditor(long /*FormMode*/, const std::shared_ptr<moxEvent>& aEvent,
                                          const std::shared_ptr<JOVClass>& /*CurrentClass*/) {
    Tell();
    return aEvent;
}

void UnavailableMemberEditors::Tell() const {
    // An empty callback makes the show a silent no-op.
    if (notAvailable_) {
        notAvailable_();
    }
}
