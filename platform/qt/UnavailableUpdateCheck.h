#pragma once

#include "UpdateCheck.h"

#include <QString>
#include <functional>

class QWidget;

// The update check of the Linux build, which has no update component: the
// check tells the user so in an information box titled with the product name
// it was given and answers False. It touches no network and downloads and
// starts nothing.
class UnavailableUpdateCheck : public UpdateCheck {
public:
    // Shows the information box (title, text).
    using BoxShower = std::function<void(const QString& title, const QString& text)>;

    // The box as a QMessageBox over the parent.
    explicit UnavailableUpdateCheck(QWidget* parent);
    // The box through the caller's own boxes.
    explicit UnavailableUpdateCheck(BoxShower showBox) : showBox_(std::move(showBox)) {}

    void SetProperty(std::int32_t dispatchId, const Value& value) override;
    bool Check() override;

    static constexpr const char* Message = "Checking for upgrades is not available on this system.";

private:
    BoxShower showBox_;
    QString productName_;
};
