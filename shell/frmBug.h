#pragma once

#include "ProgramContext.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// A bug category: its description is the item's key, the short text is what
// the list shows, indented by its level so that the list reads as a tree.
struct BugCategory {
    const char* Key;
    const char* Text;
    int Indent;
};

const std::vector<BugCategory>& BugCategories();

// The plain-text report, lines ending in CR LF; line breaks in the user's
// texts become CR LF as well.
QString BugReportText(const QString& ProductTitle, const QString& Category, const QString& Description,
                      const QString& StepsToRepro);

// The maker's support address, named in the form and in the copy message.
inline constexpr const char* SupportAddress = "support@example.com";

// "Report a Bug": the user picks a category, describes the bug and the steps
// to reproduce it, and generates a report that frmBugReport shows for the
// clipboard. Nothing is sent.
class frmBug : public QDialog {
public:
    frmBug(ProgramContext& context, QWidget* parent = nullptr);

    QLabel* lblInfo;
    QLabel* lblBugCategory;
    QComboBox* cmbCategory;
    QLabel* lblCategoryDescription;
    QPlainTextEdit* txtDescription;
    QLabel* lblSTR;
    QPlainTextEdit* txtStepsToRepro;
    QPushButton* cmdGen;
    QPushButton* cmdClose;

    // The report of the entries; shows frmBugReport modally.
    void cmdGen_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmbCategory_Click();

    ProgramContext* context_;
};

// "Bug Report": the report to copy to the clipboard.
class frmBugReport : public QDialog {
public:
    frmBugReport(ProgramContext& context, QWidget* parent = nullptr);

    QPlainTextEdit* txtReport;
    QPushButton* cmdCopy;
    QPushButton* cmdClose;

    // The report as the box holds it, lines ending in CR LF.
    void SetReportText(QString text);
    QString ReportText() const;
    void cmdCopy_Click();

private:
    ProgramContext* context_;
};
