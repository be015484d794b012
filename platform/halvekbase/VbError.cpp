#include "VbError.h"

// Defined here, so that the class's virtual table and type information are
// made once, in this library.
halvekbase::VbError::~VbError() = default;
