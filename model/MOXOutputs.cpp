#include "MOXOutputs.h"

std::shared_ptr<MOXOutput> MOXOutputs::Add(std::string LineText, bool Bold, OleColor ForeColor,
                                           std::string Icon, const std::string& sKey) {
    auto line = std::make_shared<MOXOutput>();
    line->LineText = std::move(LineText);
    line->Icon = std::move(Icon);
    line->Bold = Bold;
    line->ForeColor = ForeColor == -1 ? colours_->PreviewPaneCodeTextColor : ForeColor;
    lines_.Append(line, sKey);
    return line;
}
