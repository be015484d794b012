/*
 * Builds the library's class registry once and makes objects and controls from it by ProgID.
 * CreateObject gives any control it makes its new-control properties. CreateControl puts the
 * control on the host's parent before running InitProperties or ReadProperties, and keeps it in a
 * unique_ptr until that succeeds.
 */
#include "QuillexClasses.h"

#include "ActiveAddress.h"
#include "ActiveCasing.h"
#include "ActivePhone.h"
#include "ActiveValidState.h"
#include "Quillet.h"
#include "quillet/ActiveParse.h"

namespace quillet {

QuillexObject::~QuillexObject() = default;

namespace {

template <class Class> void RegisterClass(ProgIdFactory<QuillexObject>& factory) {
    // Registers a maker that default-constructs the class under its Identity's ProgID.
    factory.Register(Class::Identity.ProgId, [] { return std::make_unique<Class>(); });
}

// The control made by its ProgID and placed on the parent, then given its
// properties; one whose properties fail to load is not left on the parent.
template <class Initialise>
QWidget* PlacedControl(std::string_view progId, QWidget* parent, Initialise initialise) {
    std::unique_ptr<QuillexObject> object = QuillexClasses().CreateObject(progId);
    // A registered class that is not a control, such as the helper classes, fails this cast.
    auto* control = dynamic_cast<Quillet*>(object.get());
    if (control == nullptr) {
        throw VbError(VbErrors::TypeMismatch, "Type mismatch");
    }
    // Parented before initialising, so the properties are applied to a control already on the
    // parent.
    control->setParent(parent);
    initialise(*control);
    // Ownership goes to the parent only once initialise returns; if it throws, the unique_ptr
    // deletes the control, and QWidget's destructor takes it off the parent.
    object.release();
    return control;
}

} // namespace

const ProgIdFactory<QuillexObject>& QuillexClasses() {
    // Built on the first call and shared after that; C++ makes this first initialisation
    // thread-safe.
    static const ProgIdFactory<QuillexObject> classes = [] {
        ProgIdFactory<QuillexObject> factory;
        RegisterClass<ActiveValidState>(factory);
        RegisterClass<ActivePhone>(factory);
        RegisterClass<ActiveAddress>(factory);
        RegisterClass<ActiveCasing>(factory);
        RegisterClass<ActiveParse>(factory);
        RegisterClass<Quillet>(factory);
        return factory;
    }();
    return classes;
}

std::unique_ptr<QuillexObject> CreateObject(std::string_view progId) {
    std::unique_ptr<QuillexObject> object = QuillexClasses().CreateObject(progId);
    if (auto* control = dynamic_cast<Quillet*>(object.get())) {
        // Objects that are not controls are returned as constructed.
        control->UserControl_InitProperties();
    }
    return object;
}

QWidget* CreateControl(std::string_view progId, QWidget* parent) {
    return PlacedControl(progId, parent, [](Quillet& control) { control.UserControl_InitProperties(); });
}

QWidget* CreateControl(std::string_view progId, QWidget* parent, const PropertyBag& bag) {
    return PlacedControl(progId, parent,
                         [&bag](Quillet& control) { control.UserControl_ReadProperties(bag); });
}

} // namespace quillet
