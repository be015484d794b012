// An Ostra caption box keeps the text it is given and saves it to a bag,
// from which a second box is restored.
#include <ostra/OstraClasses.h>
#include <ostra/QuilletCaption.h>
#include <quillet/PropertyBag.h>

#include <QApplication>
#include <iostream>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget form;
    // The control is made by its ProgID, and the result is cast to the caption box class.
    auto* box = qobject_cast<ostra::QuilletCaption*>(ostra::CreateControl("Ostra.QuilletCaption", &form));
    box->SetText("Hello");
    box->SetCaption("Name");
    if (box->Text() != "Hello" || box->Caption() != "Name") {
        std::cerr << "unexpected text: " << box->Text().toStdString() << "\n";
        return 1;
    }

    quillet::MemoryPropertyBag bag;
    // The bag must then hold the text and caption under the keys "Text" and "Caption".
    box->UserControl_WriteProperties(bag);
    if (bag.Value("Text").toString() != "Hello" || bag.Value("Caption").toString() != "Name") {
        std::cerr << "the bag holds no text\n";
        return 1;
    }
    auto* restored =
        qobject_cast<ostra::QuilletCaption*>(ostra::CreateControl("Ostra.QuilletCaption", &form, bag));
    if (restored->Text() != "Hello" || restored->Caption() != "Name") {
        std::cerr << "the restored box differs: " << restored->Text().toStdString() << "\n";
        return 1;
    }
    std::cout << "ostra_consumer: " << restored->Text().toStdString() << "\n";
    return 0;
}
