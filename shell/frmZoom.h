#pragma once

#include "SettingsStore.h"

#include <QDialog>
#include <QString>

class QFrame;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTreeWidget;

// The texts of the list's selected lines in list order, each followed by
// CR LF; empty when no line is selected.
QString SelectedPreviewText(const QTreeWidget* list);

// The zoom window: preview lines in a large text box with a bigger font.
// It opens where it was last closed (section ZoomWindow) and writes its
// placement when it closes. Edits stay in the window.
class frmZoom : public QDialog {
public:
    frmZoom(SettingsStore& settings, QWidget* parent = nullptr);

    // Shows the text modally; returns when the user closes the window.
    void Zoom(const QString& Text);

    QSplitter* Splitter;
    QFrame* fraMain;
    QPlainTextEdit* txtZoom;
    QStatusBar* StatusBar1;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();

    SettingsStore* settings_;
};
