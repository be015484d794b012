/*
 * Keeps the project's classes in a keyed list and raises model events when one is added or
 * re-keyed. Both paths go through the private Append, which turns a held key into the Duplicate
 * Class Name box when asked and any other failure into a warning report. Events are raised only
 * after the list has changed, and a failing listener is reported without undoing the change.
 */
#include "JOVClasses.h"

#include "Globals.h"

bool JOVClasses::ChangeClassName(const std::shared_ptr<JOVClass>& Class, const std::string& OldClassName,
                                 const std::string& NewClassName) {
    // Appending first means a new name that is already held ends the rename before the old entry
    // is touched.
    if (!Append(Class, NewClassName, true, "ChangeClassName")) {
        return false;
    }
    try {
        classes_.Erase(OldClassName);
    } catch (...) {
        // Erase raised because the old name is not held, so nothing was taken out and the new
        // entry still stands last; taking out position Count() leaves the list as it was.
        classes_.TryErase(classes_.Count()); // the class never stands in the list twice
        ReportFailure("ChangeClassName");
        return false;
    }
    try {
        ClassNameChanged.Raise(OldClassName, NewClassName);
    } catch (...) {
        ReportFailure("ChangeClassName");
    }
    return true;
}

bool JOVClasses::AddExisting(const std::shared_ptr<JOVClass>& Class, const std::string& sKey,
                             bool DisplayError) {
    if (!Append(Class, sKey, DisplayError, "AddExisting")) {
        return false;
    }
    try {
        if (!context_->IsOpeningProject) {
            NewClassAdded.Raise(Class->ClassName);
        }
    } catch (...) {
        ReportFailure("AddExisting");
    }
    return true;
}

void JOVClasses::RenameParentClassName(const std::string& OldClassName, const std::string& NewClassName) {
    for (const auto& Class : classes_) {
        if (Class->ParentClassName == OldClassName) {
            Class->ParentClassName = NewClassName;
        }
    }
}

bool JOVClasses::Append(const std::shared_ptr<JOVClass>& Class, const std::string& key, bool showDuplicateBox,
                        const char* routine) {
    try {
        classes_.Append(Class, key);
        return true;
    } catch (...) {
        // Only a duplicate key may show the box; any other error is reported whatever
        // showDuplicateBox says.
        if (ErrorInfo::Current().Number != VbErrors::DuplicateKey) {
            ReportFailure(routine);
        } else if (showDuplicateBox) {
            ShowDuplicateClassName();
        }
        return false;
    }
}

void JOVClasses::ShowDuplicateClassName() const {
    context_->MessageBox(
        {.Text = "The Class Name already exists in this project. Please change the Class Name then click OK.",
         .Title = "Duplicate Class Name",
         .Buttons = MsgButtons::OK,
         .Icon = MsgIcon::Information});
}

// Called inside a catch block, so the report shows the error being handled.
void JOVClasses::ReportFailure(const char* routine) const {
    Globals::ShowError(*context_, "JOVClasses", routine, Severity::Warning);
}
