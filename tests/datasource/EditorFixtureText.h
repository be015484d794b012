#pragma once

#include "JOVClass.h"
#include "ProgramContext.h"
#include "SettingsStore.h"
#include "UserInterface.h"

#include <filesystem>
#include <memory>
#include <string>

// What the class editor's fixtures compare as text.
namespace EditorFixtureText {

// A box: its title, buttons, icon and default button on one line, then its
// text with each line break starting an indented line.
std::string BoxText(const MessageBoxRequest& box);

// The class as the data file writes it: its project saved into the folder,
// from "Begin Classes" up to "End Classes".
std::string ClassSection(ProgramContext& context, SettingsStore& store, const std::filesystem::path& folder,
                         const std::shared_ptr<JOVClass>& Class);

} // namespace EditorFixtureText
