#include "OstraClasses.h"

#include "ProgIdFactory.h"
#include "QuilletCaption.h"

namespace ostra {

namespace {

const ProgIdFactory<QWidget>& OstraClasses() {
    static const ProgIdFactory<QWidget> classes = [] {
        ProgIdFactory<QWidget> factory;
        factory.Register(TypeLibrary::ProgId, [] { return std::make_unique<QuilletCaption>(); });
        return factory;
    }();
    return classes;
}

} // namespace

QWidget* CreateControl(std::string_view progId, QWidget* parent) {
    std::unique_ptr<QWidget> control = OstraClasses().CreateObject(progId);
    control->setParent(parent);
    return control.release();
}

} // namespace ostra
