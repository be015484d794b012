#pragma once

#include <functional>
#include <memory>
#include <string>

class frmEditPrefix;

// The editor's window as its logic drives it; the Qt dialog is one.
class EditPrefixForm {
public:
    virtual ~EditPrefixForm() = default;
    // Shows the logic's controls modally until the dialog hides.
    virtual void ShowModal(frmEditPrefix& logic) = 0;
};

// "Edit Variable Prefix": one variable prefix, lower-case letters only. A
// fresh editor is made for every edit.
class frmEditPrefix {
public:
    using FormLoader = std::function<std::unique_ptr<EditPrefixForm>()>;

    static constexpr char DesignInfo[] = "Please type a 3 character prefix for the [VT] variable type:";
    static constexpr int MaxLength = 3;

    explicit frmEditPrefix(FormLoader loader) : loader_(std::move(loader)) {}

    // In: the type name the label names.
    std::string VariableType;
    // In and out: the prefix shown, and the one typed after OK.
    std::string Prefix;
    // True after Cancel.
    bool Cancelled = false;
    // False once OK or Cancel hid the dialog.
    bool Shown = false;

    // The controls.
    std::string lblInfo = DesignInfo;
    std::string txtPrefix;
    bool cmdOKEnabled = true;

    // Loads the controls and shows the form until it hides.
    void Show();
    void Form_Load();
    // The box's text changed, by the user or the load.
    void txtPrefix_Change(const std::string& text);
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void ValidatePrefixText();

    FormLoader loader_;
};

// The label's text with every "[VT]" replaced by the type name.
std::string PrefixInfoText(const std::string& VariableType);
