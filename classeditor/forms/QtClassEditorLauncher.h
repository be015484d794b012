#pragma once

#include "ClassEditorLauncher.h"

#include <functional>
#include <memory>

class DataSourceConnection;
class QWidget;
class frmAddEditClass;

// The class editor's window behind the launcher: a fresh dialog for every
// request, given what the opener lends it (Equip) and the request's values,
// shown modally over Owner unless its load ended it early, and deleted
// afterwards. Answers the dialog's CurrentClass once it closed; null when
// the load ended early.
class QtClassEditorLauncher : public ClassEditorLauncher {
public:
    QtClassEditorLauncher(const ProgramContext& Context, const DataSourceConnection& Connection,
                          QWidget* Owner, std::function<void(frmAddEditClass&)> Equip);

    std::shared_ptr<JOVClass> ShowClassEditor(const ClassEditorRequest& request) override;

private:
    const ProgramContext* context_;
    const DataSourceConnection* connection_;
    QWidget* owner_;
    std::function<void(frmAddEditClass&)> equip_;
};
