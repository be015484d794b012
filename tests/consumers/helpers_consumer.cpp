// A host with helpers of its own that bear the names the control libraries
// use inside, and classes and functions of its own at global scope named as
// the libraries' property bag, its helpers and their error type (built with
// HOST_HELPERS, and linked to export every symbol it defines). It prints
// where the controls place their boxes, what they restore from a bag and the
// error they raise; the output must be the same as without the helpers.
#include <ostra/OstraClasses.h>
#include <ostra/QuilletCaption.h>
#include <quillet/PropertyBag.h>
#include <quillet/Quillet.h>
#include <quillet/QuillexClasses.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <iostream>
#include <optional>

#ifdef HOST_HELPERS
int TwipsToPixels(double) {
    return 16777215;
}
double PixelsToTwips(int) {
    return -858993459;
}
void PlaceInTwips(QWidget*, double, double, double, double) {}
QFont DesignFont(const QString&, double, bool) {
    return QFont("Host", 72);
}
std::optional<short> KeyAsciiOf(const QKeyEvent&) {
    return 0;
}
std::uint32_t ToOleColor(const QColor&) {
    return 0xFF;
}

class PropertyBag {
public:
    virtual ~PropertyBag();
    virtual QVariant ReadProperty(const QString&, const QVariant&) const { return 0; }
};
PropertyBag::~PropertyBag() {
    std::cout << "the host's bag\n";
}
class MemoryPropertyBag : public PropertyBag {
public:
    ~MemoryPropertyBag() override;
};
MemoryPropertyBag::~MemoryPropertyBag() {
    std::cout << "the host's memory bag\n";
}
std::int32_t BagLong(const QVariant&) {
    return -1;
}
QString BagText(const QVariant&) {
    return "host";
}
class VbError {
public:
    virtual ~VbError();
    long Number = -1;
};
VbError::~VbError() = default;
#endif

namespace {

void PrintBoxes(const char* name, const QWidget* control) {
    std::cout << name << " " << control->width() << "x" << control->height();
    for (const QLineEdit* box : control->findChildren<QLineEdit*>()) {
        const QRect r = box->geometry();
        std::cout << " box " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    std::cout << "\n";
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget form;
    form.resize(600, 400);

    auto* box = qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", &form));
    box->SetCaptionText("Phone");
    box->SetCaptionVisible(quillet::capLeft);
    box->SetStyle(quillet::qltPhoneNumber);
    box->SetText("5551234567");
    box->resize(300, 25);
    PrintBoxes("quillet", box);

    quillet::MemoryPropertyBag bag;
    box->UserControl_WriteProperties(bag);
    auto* restored = qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", &form, bag));
    std::cout << "restored " << restored->Style() << " " << restored->CaptionVisible() << " "
              << restored->Text().toStdString() << " " << restored->BackColor() << "\n";
    PrintBoxes("restored", restored);

    auto* caption = qobject_cast<ostra::QuilletCaption*>(ostra::CreateControl("Ostra.QuilletCaption", &form));
    caption->SetCaption("Name");
    caption->SetText("Ann");
    caption->resize(300, 25);
    PrintBoxes("ostra", caption);

    try {
        quillet::CreateControl("Quillex.Nothing", &form);
    } catch (const halvekbase::VbError& error) {
        std::cout << "raised " << error.Number << " " << error.what() << "\n";
    }
    return 0;
}
