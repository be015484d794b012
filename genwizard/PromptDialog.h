#pragma once

#include <QDialog>

class QLayout;
class QPushButton;

// A prompt of a generation run: a fixed dialog without control box that only
// its two buttons close (each hides it and notes whether it was the cancel
// button); Escape does nothing.
class PromptDialog : public QDialog {
public:
    PromptDialog(QWidget* owner, const char* OkCaption, const char* CancelCaption);

    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    bool Cancelled = false;

protected:
    void reject() override {}
    // The two buttons at the right of a row.
    QLayout* ButtonRow();

private:
    void Hide(bool cancelled);
};
