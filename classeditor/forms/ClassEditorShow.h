#pragma once

#include <functional>
#include <memory>

class DataSourceConnection;
class JOVClass;
class ProgramContext;
class QWidget;
class frmAddEditClass;

// One use of the class editor: a fresh dialog, given the caller's settings
// by Prepare before its load, shown modally over Owner unless the load ended
// it early, and deleted afterwards. Answers the class the opener keeps (the
// dialog's CurrentClass once it closed); null when the load ended early.
std::shared_ptr<JOVClass> ShowClassEditor(const ProgramContext& Context, const DataSourceConnection& Connection,
                                          QWidget* Owner, const std::function<void(frmAddEditClass&)>& Prepare);
