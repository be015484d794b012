#pragma once

#include "ConnectionErrors.h"
#include "DatabaseProduct.h"
#include "UserInterface.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

class MOXProject;
class JOVClasses;

// A colour as the preview and the settings hold it: 0x00BBGGRR, or a system
// colour with the top bit set.
using OleColor = std::int32_t;

// The six text colours of the preview pane, held for the whole run.
struct PreviewColours {
    OleColor PreviewPaneCodeTextColor = 0;
    OleColor PreviewPaneHeaderTextColor = 16711680;
    OleColor PreviewPaneHiddenTextColor = static_cast<OleColor>(0x80000011u); // system grey text
    OleColor PreviewPaneCommentTextColor = 32768;
    OleColor PreviewPaneKeyTextColor = 32896;
    OleColor PreviewPaneErrorTextColor = 192;
};

// The preview list's own background colour (0x00FEF8F3), which it keeps while
// no colour is stored.
inline constexpr OleColor PreviewDesignBackColor = 16709875;

// Which of the start-up windows are loaded; read to take them off the
// top-most layer before a message box.
struct FormsLoaded {
    bool frmSplash = false;
    bool frmLoading = false;
    bool frmStartup = false;
};

// The state that holds for the whole run of the program, passed to whoever
// needs it instead of living in global variables.
class ProgramContext {
public:
    explicit ProgramContext(UserInterface& ui);

    UserInterface& UI() const { return *ui_; }

    // Start-up switches from the command line.
    bool Unattended = false;  // "/C"
    bool Debug = false;       // "/DEBUG"
    bool DeleteFirst = false; // "/DELETE"
    std::string CommandLine;
    // No display: nobody can answer a question, so none is asked.
    bool Headless = false;

    PreviewColours Colours;
    // The product title, set at start-up; generated project files carry it.
    std::string ProductTitle = "Verimond+ Enterprise Edition +Forms";
    FormsLoaded Forms;
    WindowHandle SplashWindow = nullptr;
    WindowHandle LoadingWindow = nullptr;

    // True for the whole time a project data file is being read.
    bool IsOpeningProject = false;

    // The error list of the program's data-source connection; null while the
    // program has none.
    ConnectionErrors* DataSourceErrors = nullptr;

    // The product that a connection string reaches, asked of the database
    // layer; left unset where no driver manager is at hand, which counts as
    // unknown.
    std::function<DatabaseProduct(const std::string& ConnectionString)> DatabaseProductOf;
    DatabaseProduct ProductOfDataSource(const std::string& ConnectionString) const {
        return DatabaseProductOf ? DatabaseProductOf(ConnectionString) : DatabaseProduct::Unknown;
    }

    // The open project, owned by the main window for the whole run.
    std::shared_ptr<MOXProject> Project;
    std::shared_ptr<JOVClasses> Classes;

    // Where texts go that nobody could answer in an unattended run.
    std::ostream* ErrorStream;

    // Shows a message box, or during an unattended run writes its text to the
    // error stream and answers with the box's default, unless the box is one
    // that must be shown even then.
    MsgResult MessageBox(const MessageBoxRequest& request) const;

    // Writes model text to the error stream as UTF-8, one line after it.
    void WriteToErrorStream(const std::string& text) const;

private:
    UserInterface* ui_;
};
