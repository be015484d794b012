#include "QuillexClasses.h"

#include "ActiveAddress.h"
#include "ActiveCasing.h"
#include "ActiveParse.h"
#include "ActivePhone.h"
#include "ActiveValidState.h"
#include "Quillet.h"

namespace quillet {

namespace {

template <class Class> void RegisterClass(ProgIdFactory<QuillexObject>& factory) {
    factory.Register(Class::Identity.ProgId, [] { return std::make_unique<Class>(); });
}

} // namespace

const ProgIdFactory<QuillexObject>& QuillexClasses() {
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
    return QuillexClasses().CreateObject(progId);
}

QWidget* CreateControl(std::string_view progId, QWidget* parent) {
    std::unique_ptr<QuillexObject> object = CreateObject(progId);
    auto* control = dynamic_cast<QWidget*>(object.get());
    if (control == nullptr) {
        throw VbError(VbErrors::TypeMismatch, "Type mismatch");
    }
    control->setParent(parent);
    object.release();
    return control;
}

} // namespace quillet
