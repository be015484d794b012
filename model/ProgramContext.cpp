/*
 * Routes message boxes to the user interface or, in an unattended run, to the error stream with
 * the box's default answer.
 */
#include "ProgramContext.h"

#include "TextEncoding.h"

#include <iostream>

ProgramContext::ProgramContext(UserInterface& ui) : ErrorStream(&std::cerr), ui_(&ui) {}

MsgResult ProgramContext::MessageBox(const MessageBoxRequest& request) const {
    if (Unattended && !request.ShowWhenUnattended) {
        // A box with a title is written as "Title: Text"; one without is written as its text
        // alone.
        WriteToErrorStream(request.Title.empty() ? request.Text : request.Title + ": " + request.Text);
        return DefaultAnswer(request);
    }
    return ui_->MessageBox(request);
}

void ProgramContext::WriteToErrorStream(const std::string& text) const {
    if (ErrorStream != nullptr) {
        *ErrorStream << Win1252ToUtf8(text) << '\n';
        ErrorStream->flush();
    }
}
