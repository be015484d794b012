/*
 * Answers every update check with an information box and false; the box is titled with the product
 * name last set as a string.
 */
#include "UnavailableUpdateCheck.h"

#include <QMessageBox>

UnavailableUpdateCheck::UnavailableUpdateCheck(QWidget* parent)
    : showBox_([parent](const QString& title, const QString& text) {
          QMessageBox::information(parent, title, text);
      }) {}

void UnavailableUpdateCheck::SetProperty(std::int32_t dispatchId, const Value& value) {
    // Other dispatch ids and non-string values are ignored.
    if (dispatchId == UpdateCheckDispatch::ProductName && std::holds_alternative<std::string>(value)) {
        productName_ = QString::fromStdString(std::get<std::string>(value));
    }
}

bool UnavailableUpdateCheck::Check() {
    showBox_(productName_, Message);
    return false;
}
