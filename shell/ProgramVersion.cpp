/*
 * Returns the version string the build defines as a macro.
 */
#include "ProgramVersion.h"

std::string ProgramVersion() {
    return HALVEK_VERSION;
}
