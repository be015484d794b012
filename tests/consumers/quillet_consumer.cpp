// A Quillet box made by its ProgID formats a phone number as a new box does,
// and is restored from the bag it saved into.
#include <quillet/PropertyBag.h>
#include <quillet/Quillet.h>
#include <quillet/QuillexClasses.h>

#include <QApplication>
#include <iostream>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget form;
    auto* box = qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", &form));
    box->SetStyle(quillet::qltPhoneNumber);
    box->SetText("5551234567");
    if (box->Text() != "555.123.4567") {
        std::cerr << "unexpected text: " << box->Text().toStdString() << "\n";
        return 1;
    }

    quillet::MemoryPropertyBag bag;
    box->UserControl_WriteProperties(bag);
    auto* restored = qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", &form, bag));
    if (restored->Style() != quillet::qltPhoneNumber || restored->Text() != box->Text()) {
        std::cerr << "the restored box differs: " << restored->Text().toStdString() << "\n";
        return 1;
    }
    std::cout << "quillet_consumer: " << box->Text().toStdString() << "\n";
    return 0;
}
