#pragma once

#include "UpdateCheck.h"

#include <QString>

class QWidget;

// The update check of the Linux build, which has no update component: the
// check tells the user so in a box titled with the product name it was given
// and answers False. It touches no network and downloads and starts nothing.
class UnavailableUpdateCheck : public UpdateCheck {
public:
    explicit UnavailableUpdateCheck(QWidget* parent) : parent_(parent) {}

    void SetProperty(std::int32_t dispatchId, const Value& value) override;
    bool Check() override;

    static constexpr const char* Message = "Checking for upgrades is not available on this system.";

private:
    QWidget* parent_;
    QString productName_;
};
