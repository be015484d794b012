#pragma once

#include "ProgramContext.h"

#include <QFrame>

class QLabel;

// The small window shown while a project file is read: a picture and the
// stage text. While it exists FormsLoaded.frmLoading is set; unloading deletes it.
class frmLoading : public QFrame {
    Q_OBJECT
public:
    explicit frmLoading(ProgramContext& context);
    ~frmLoading() override;

    QLabel* Image1;
    QLabel* Label1;

private:
    ProgramContext* context_;
};
