#include "UnavailableUpdateCheck.h"

#include <QMessageBox>

void UnavailableUpdateCheck::SetProperty(std::int32_t dispatchId, const Value& value) {
    if (dispatchId == UpdateCheckDispatch::ProductName && std::holds_alternative<std::string>(value)) {
        productName_ = QString::fromStdString(std::get<std::string>(value));
    }
}

bool UnavailableUpdateCheck::Check() {
    QMessageBox::information(parent_, productName_, Message);
    return false;
}
