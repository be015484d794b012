#pragma once

#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "TempFolder.h"
#include "frmOptions.h"

#include <deque>
#include <string>
#include <vector>

// A settings store in a temporary folder that records every write in order.
class RecordingSettings : public QtSettingsStore {
public:
    explicit RecordingSettings(const std::filesystem::path& folder) : QtSettingsStore(folder) {}

    bool SetValue(const std::string& section, const std::string& name, const std::string& value) override {
        Writes.push_back(section + "\\" + name + "=" + value);
        return QtSettingsStore::SetValue(section, name, value);
    }

    std::vector<std::string> Writes;
};

// Colour and font dialogs that answer from queues (an empty queue cancels)
// and a desktop on which "Tahoma" gives another family.
class ScriptedPickers : public OptionsPickers {
public:
    std::optional<OleColor> ShowColor(OleColor start) override {
        ColourStarts.push_back(start);
        return Next(Colours);
    }
    std::optional<PreviewFont> ShowFont(const PreviewFont& start) override {
        FontStarts.push_back(start);
        return Next(Fonts);
    }
    std::string FontFamilyGot(const std::string& name) override {
        return name == "Tahoma" ? "DejaVu Sans" : name;
    }

    std::deque<std::optional<OleColor>> Colours;
    std::deque<std::optional<PreviewFont>> Fonts;
    std::vector<OleColor> ColourStarts;
    std::vector<PreviewFont> FontStarts;

private:
    template <class T> static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The main window as the options dialog sees it: a preview with the design
// background and font, and a record of every call.
struct RecordedMainWindow {
    OleColor BackColor = PreviewDesignBackColor;
    PreviewFont Font{.Name = "Tahoma", .Size = 8.25};
    std::vector<std::string> Calls;

    OptionsMainWindow Window(const ProgramContext& context) {
        return {.PreviewBackColor = [this] { return BackColor; },
                .PreviewListFont = [this] { return Font; },
                .SetPreviewFont =
                    [this](const PreviewFont& font) {
                        Font = font;
                        Calls.push_back("SetPreviewFont");
                    },
                .SetPreviewBackColor =
                    [this](OleColor colour) {
                        BackColor = colour;
                        Calls.push_back("SetPreviewBackColor");
                    },
                .DisplayDataSourceTables = [this] { Calls.push_back("DisplayDataSourceTables"); },
                .RenderSelectedNode =
                    [this, &context] {
                        Calls.push_back("RenderSelectedNode code colour " +
                                        std::to_string(context.Colours.PreviewPaneCodeTextColor));
                    },
                .DisplayWarning =
                    [this](const std::string& text, long number) {
                        Calls.push_back("DisplayWarning " + std::to_string(number) + ": " + text);
                    }};
    }
};

// Everything the options dialog works on, with nothing stored yet.
struct OptionsParts {
    TempFolder folder;
    RecordingSettings settings{folder.Path()};
    RecordingUserInterface ui;
    ProgramContext context{ui};
    ScriptedPickers pickers;
    RecordedMainWindow mainWindow;
};
