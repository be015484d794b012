/*
 * Implements the program's user-interface calls with Qt widgets: message boxes mapped from the
 * program's icon, button and result codes, the wait cursor, the stay-on-top flag, open and save
 * dialogs with converted filters, the documents folder and the loading window. The calls that need
 * the program context check it first and do nothing, or return null, without one. Paths cross to
 * and from the dialogs as local 8-bit bytes, while titles, captions and filters go through
 * ToQString.
 */
#include "QtUserInterface.h"

#include "QtText.h"
#include "SetMenus.h"
#include "frmLoading.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>
#include <iostream>

namespace {

// Exclamation maps to Qt's Warning; None and any other value give no icon.
QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct BoxButton {
    QMessageBox::StandardButton Button;
    MsgResult Result;
};

// The order of each list is the order DefaultButton counts from 1; an unknown value gives OK
// alone.
std::vector<BoxButton> BoxButtons(MsgButtons buttons) {
    using B = QMessageBox;
    switch (buttons) {
    case MsgButtons::OK:
        return {{B::Ok, MsgResult::OK}};
    case MsgButtons::OKCancel:
        return {{B::Ok, MsgResult::OK}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{B::Abort, MsgResult::Abort}, {B::Retry, MsgResult::Retry}, {B::Ignore, MsgResult::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo:
        return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}};
    case MsgButtons::RetryCancel:
        return {{B::Retry, MsgResult::Retry}, {B::Cancel, MsgResult::Cancel}};
    }
    return {{B::Ok, MsgResult::OK}};
}

} // namespace

QString MessageBoxText(const MessageBoxRequest& request) {
    return request.TextInFileSystemBytes ? QString::fromStdString(request.Text) : ToQString(request.Text);
}

MsgResult QtUserInterface::MessageBox(const MessageBoxRequest& request) {
    // An empty title takes the product title only when a context is set.
    const std::string title =
        request.Title.empty() && context_ != nullptr ? context_->ProductTitle : request.Title;
    // Nobody may be at the window in an unattended run: a box shown there
    // leaves its text where a build script reads it too.
    const bool unattended = context_ != nullptr && context_->Unattended;
    // Unattended runs write the text and still show the box; only a run without a display returns
    // without one.
    if (ShownToNobody() || unattended) {
        std::cerr << Win1252ToUtf8(title) << ": " << MessageBoxText(request).toStdString() << std::endl;
    }
    if (ShownToNobody()) {
        return DefaultAnswer(request);
    }
    // Windows line ends become single newlines before the text is shown.
    QMessageBox box(BoxIcon(request.Icon), ToQString(title), MessageBoxText(request).replace("\r\n", "\n"),
                    QMessageBox::NoButton, mainWindow_);
    const std::vector<BoxButton> buttons = BoxButtons(request.Buttons);
    for (const BoxButton& button : buttons) {
        box.addButton(button.Button);
    }
    // DefaultButton counts from 1; example: 2 with YesNoCancel selects No, while 0 wraps to a huge
    // index and falls back to the first button.
    const auto defaultIndex = static_cast<std::size_t>(request.DefaultButton - 1);
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].Button);
    // The hourglass of a long operation must not hide the pointer over the box.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int pressed = box.exec();
    // Popped right after exec so the override stack stays balanced.
    QApplication::restoreOverrideCursor();
    for (const BoxButton& button : buttons) {
        if (pressed == button.Button) {
            return button.Result;
        }
    }
    // Escape on a box without Cancel closes it like its default.
    return DefaultAnswer(request);
}

void QtUserInterface::SetMousePointer(MousePointer pointer) {
    if (pointer == MousePointer::Hourglass) {
        // Only one wait cursor is ever pushed, however many hourglass calls arrive.
        if (QApplication::overrideCursor() == nullptr) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        return;
    }
    // Any other pointer pops every override, including those pushed elsewhere.
    while (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

void QtUserInterface::SetWindowTopMost(WindowHandle window, bool topMost) {
    auto* widget = static_cast<QWidget*>(window);
    // A null window or an unchanged flag leaves the window untouched.
    if (widget == nullptr || widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost) {
        return;
    }
    // Changing the flag hides the window; show it again where it was, without activating it.
    const bool visible = widget->isVisible();
    const QRect geometry = widget->geometry();
    const bool withoutActivating = widget->testAttribute(Qt::WA_ShowWithoutActivating);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    widget->setGeometry(geometry);
    if (visible) {
        widget->show();
    }
    // The attribute is set back to what it was before.
    widget->setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
}

void QtUserInterface::ProcessEvents() {
    QCoreApplication::processEvents();
}

void QtUserInterface::SetMenus(int SelectedItem) {
    // Both a command bar and a context are needed.
    if (commandBar_ != nullptr && context_ != nullptr) {
        ::SetMenus::SetMenus(*commandBar_, *context_, SelectedItem);
    }
}

void QtUserInterface::LoadRecentList() {
    // Only a main window of type frmMain has a recent list to load.
    if (auto* main = qobject_cast<frmMain*>(mainWindow_)) {
        main->LoadRecentList();
    }
}

bool ShownToNobody() {
    const QString platform = QGuiApplication::platformName();
    return platform == "minimal" || platform == "offscreen";
}

QString QtFileFilter(const std::string& filter) {
    // Example: "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*)"; a caption with no
    // pattern after it is dropped.
    const QStringList parts = ToQString(filter).split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed() == "*.*" ? QString("*") : pattern.trimmed();
        }
        entries << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return entries.join(";;");
}

std::optional<FileDialogChoice> QtUserInterface::ShowFileDialog(const FileDialogRequest& request,
                                                                bool saving) {
    // The dialog takes a folder that does not exist for a file name.
    const QString folder = QString::fromLocal8Bit(request.InitDir);
    QFileDialog dialog(mainWindow_, ToQString(request.DialogTitle),
                       QFileInfo(folder).isDir() ? folder : QString());
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening needs an existing file; saving accepts any name.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(ToQString(request.DefaultExt));
    dialog.setNameFilters(QtFileFilter(request.Filter).split(";;", Qt::SkipEmptyParts));
    if (!request.FileName.empty()) {
        dialog.selectFile(QString::fromLocal8Bit(request.FileName));
    }
    // Cancel, or no file chosen, answers none.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().front();
    // FileTitle is the chosen name without its folder.
    return FileDialogChoice{.FileName = path.toLocal8Bit().toStdString(),
                            .FileTitle = QFileInfo(path).fileName().toLocal8Bit().toStdString()};
}

std::optional<FileDialogChoice> QtUserInterface::ShowOpen(const FileDialogRequest& request) {
    return ShowFileDialog(request, false);
}

std::optional<FileDialogChoice> QtUserInterface::ShowSave(const FileDialogRequest& request) {
    return ShowFileDialog(request, true);
}

// A home without a documents folder gives the home itself.
std::string QtUserInterface::DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return (QFileInfo(documents).isDir() ? documents : QDir::homePath()).toLocal8Bit().toStdString();
}

frmLoading* QtUserInterface::LoadingWindow() {
    if (context_ == nullptr) {
        return nullptr;
    }
    if (context_->LoadingWindow == nullptr) {
        // A window is created only when the context holds none; the context's pointer is what gets
        // returned.
        new frmLoading(*context_);
    }
    return static_cast<frmLoading*>(context_->LoadingWindow);
}

void QtUserInterface::ShowLoadingWindow() {
    frmLoading* window = LoadingWindow();
    if (window == nullptr) {
        return;
    }
    window->show();
    // Raised above other windows and painted at once, so it shows while the caller keeps the
    // thread busy.
    SetWindowTopMost(window, true);
    QCoreApplication::processEvents();
    window->repaint();
}

// Only a loaded window takes the text: an unattended open loads none.
void QtUserInterface::SetLoadingText(const std::string& text) {
    if (auto* window = context_ != nullptr ? static_cast<frmLoading*>(context_->LoadingWindow) : nullptr) {
        window->Label1->setText(ToQString(text));
        // Repainted at once for the same reason as when shown.
        window->Label1->repaint();
    }
}

void QtUserInterface::UnloadLoadingWindow() {
    if (context_ != nullptr) {
        // Deleting a null pointer does nothing, so this is harmless when no window was loaded.
        delete static_cast<frmLoading*>(context_->LoadingWindow);
    }
}
