#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"

// The two procedures of the class xmlAssist, through which the Component
// Services forms build their directives. Their text is the same for every
// class; only the document member follows the project's prefix.

void CodeGeneration::WriteAddAttributeMethod(MOXOutputs& Outputs, const JOVClass&, const JOVClasses&) {
    CodeLines lines(Outputs);
    lines.Header("Public Sub AddAttribute(ByVal AttributeName as String, ByVal AttributeValue as Variant, "
                 "ByVal Element As IXMLDOMElement)",
                 "Sub");
    lines.Body(1, "Dim Att As IXMLDOMAttribute");
    lines.Body(0, "");
    // The executor reads this text back as a database Null.
    lines.Body(1, "If IsNull(AttributeValue) Then");
    lines.Body(2, Globals::RestoreQuotes("AttributeValue = `:Null:`"));
    lines.Body(1, "End If");
    lines.Body(1, "Set Att = " + DocumentMemberName() + ".createAttribute(AttributeName)");
    lines.Body(1, "Att.Value = AttributeValue");
    lines.Body(1, "Element.Attributes.setNamedItem Att");
    lines.Closing("End Sub", "Sub");
}

void CodeGeneration::WriteAddElementMethod(MOXOutputs& Outputs, const JOVClass&, const JOVClasses&) {
    CodeLines lines(Outputs);
    lines.Header("Public Function AddElement(ByVal ElementName, ParentNode As IXMLDOMNode) As IXMLDOMElement",
                 "Function");
    lines.Body(1, "Set AddElement = " + DocumentMemberName() + ".createElement(ElementName)");
    lines.Body(1, "ParentNode.appendChild AddElement");
    lines.Closing("End Function", "Function");
}
