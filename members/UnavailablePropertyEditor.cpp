#include "UnavailablePropertyEditor.h"

void UnavailablePropertyEditor::ShowPropertyEditor(long /*FormMode*/,
                                                   const std::shared_ptr<MOXProperty>& /*Prop*/,
                                                   const std::shared_ptr<JOVClass>& /*CurrentClass*/) {
    if (notAvailable_) {
        notAvailable_();
    }
}
