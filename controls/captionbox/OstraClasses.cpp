#include "OstraClasses.h"

#include "ProgIdFactory.h"
#include "QuilletCaption.h"

namespace ostra {

namespace {

const ProgIdFactory<QuilletCaption>& OstraClasses() {
    static const ProgIdFactory<QuilletCaption> classes = [] {
        ProgIdFactory<QuilletCaption> factory;
        factory.Register(TypeLibrary::ProgId, [] { return std::make_unique<QuilletCaption>(); });
        return factory;
    }();
    return classes;
}

// The control made by its ProgID and placed on the parent, then given its
// properties; one whose properties fail to load is not left on the parent.
template <class Initialise>
QWidget* PlacedControl(std::string_view progId, QWidget* parent, Initialise initialise) {
    std::unique_ptr<QuilletCaption> control = OstraClasses().CreateObject(progId);
    control->setParent(parent);
    initialise(*control);
    return control.release();
}

} // namespace

QWidget* CreateControl(std::string_view progId, QWidget* parent) {
    return PlacedControl(progId, parent,
                         [](QuilletCaption& control) { control.UserControl_InitProperties(); });
}

QWidget* CreateControl(std::string_view progId, QWidget* parent, const PropertyBag& bag) {
    return PlacedControl(progId, parent,
                         [&bag](QuilletCaption& control) { control.UserControl_ReadProperties(bag); });
}

} // namespace ostra
