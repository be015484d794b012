#include "CodeGeneration.h"
#include "CodeLines.h"
#include "MOXMethod.h"
#include "ParametersByIndex.h"

// A method the generator knows nothing of becomes an empty procedure with its
// declared signature, for the developer to fill in.
void CodeGeneration::WriteUserMethodStub(MOXOutputs& Outputs, const MOXMethod& Method) const {
    CodeLines lines(Outputs);
    const bool isFunction = !Method.ReturnDataType.empty();
    std::string header = Method.Scope + (isFunction ? " Function " : " Sub ") + Method.MethodName +
                         ParenthesisedParameters(*Method.Arguments());
    if (isFunction) {
        header += " as " + Method.ReturnDataType;
    }
    lines.Header(header, "");
    if (Method.DefaultMethod) {
        lines.Hidden("Attribute " + Method.MethodName + ".VB_UserMemId = 0");
    }
    lines.Closing(isFunction ? "End Function" : "End Sub");
}
