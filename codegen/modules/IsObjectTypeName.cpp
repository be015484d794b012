#include "AsciiCase.h"
#include "CodeGeneration.h"

#include <array>
#include <string_view>

// Decides whether a data type name counts as an object type. The nine value types match without
// regard to case and return false; every other name, Variant included, returns true.
bool CodeGeneration::IsObjectTypeName(const std::string& TypeName) {
    static constexpr std::array<std::string_view, 9> valueTypes{
        "BYTE", "BOOLEAN", "CURRENCY", "DATE", "DOUBLE", "INTEGER", "STRING", "LONG", "SINGLE"};
    const std::string upper = AsciiCase::ToUpper(TypeName);
    for (std::string_view valueType : valueTypes) {
        if (upper == valueType) {
            return false;
        }
    }
    return true;
}
