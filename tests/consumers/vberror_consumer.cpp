// Each library's failures are caught by the one VbError type, whichever of
// the libraries the program links: WITH_STELLION, WITH_QUILLET and
// WITH_OSTRA choose them.
#include <halvekbase/VbError.h>

#include <functional>
#include <iostream>
#include <string>

#ifdef WITH_STELLION
#include <stellion/StellionClasses.h>
#endif
#ifdef WITH_QUILLET
#include <quillet/QuillexClasses.h>
#endif
#ifdef WITH_OSTRA
#include <ostra/OstraClasses.h>
#endif
#if defined(WITH_QUILLET) || defined(WITH_OSTRA)
#include <QApplication>
#include <QWidget>
#endif

namespace {

// Whether the call raised a VbError of that number, caught by its type.
bool RaisesVbError(const std::string& what, long number, const std::function<void()>& call) {
    try {
        call();
    } catch (const halvekbase::VbError& error) {
        if (error.Number == number) {
            return true;
        }
        std::cerr << what << ": VbError " << error.Number << ", not " << number << "\n";
        return false;
    } catch (...) {
        std::cerr << what << ": the error is not caught as VbError\n";
        return false;
    }
    std::cerr << what << ": no error\n";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    bool passed = true;
#ifdef WITH_STELLION
    passed &= RaisesVbError("Stellion", 429, [] { JOVCS::CreateObject("JOVCS.Nothing"); });
#endif
#if defined(WITH_QUILLET) || defined(WITH_OSTRA)
    QApplication application(argc, argv);
    QWidget form;
#else
    static_cast<void>(argc);
    static_cast<void>(argv);
#endif
#ifdef WITH_QUILLET
    passed &= RaisesVbError("Quillet", 429, [&] { quillet::CreateControl("Quillex.Nothing", &form); });
    passed &= RaisesVbError("Quillet", 13, [&] { quillet::CreateControl("Quillex.ActivePhone", &form); });
#endif
#ifdef WITH_OSTRA
    passed &= RaisesVbError("Ostra", 429, [&] { ostra::CreateControl("Ostra.Nothing", &form); });
#endif
    if (!passed) {
        return 1;
    }
    std::cout << "vberror_consumer: caught by type\n";
    return 0;
}
