// A host's own classes derived from each library class meant for deriving,
// each overriding a virtual function that the library then calls: the two
// controls, the layouts' views of a control, the property bags, the object
// context and the error type. The controls' layouts call the host's classes
// through the bases the library's classes add, so the host's virtual tables
// name the libraries' thunks.
#include <halvekbase/VbError.h>
#include <ostra/CaptionBoxLayout.h>
#include <ostra/QuilletCaption.h>
#include <quillet/CaptionLayout.h>
#include <quillet/PropertyBag.h>
#include <quillet/Quillet.h>
#include <stellion/StellionClasses.h>
#include <stellion/TypeLibrary.h>

#include <QApplication>
#include <QRect>
#include <QResizeEvent>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Counts failed checks across all three parts; main turns a nonzero count into exit code 1.
int failures = 0;

// Reports a failed check and keeps going, so one run lists every failure.
void Expect(bool holds, const std::string& what) {
    if (!holds) {
        std::cerr << "derived_consumer: " << what << "\n";
        ++failures;
    }
}

// Counts the resizes that reach it, then lets the control lay itself out.
// Its own sizes are named as the control's private layout views, but with
// other signatures (one of the same signature does not compile, see
// layout_overrides.cpp): they stay the host's, and the layout never calls
// them.
template <class Control> class HostControl : public Control {
public:
    using Control::Control;
    // Counts resizeEvent calls that reach this class, checked above zero after layout.
    int Resizes = 0;

    // Each of these own sizes bumps OwnSizeCalls. The layout check requires the count to stay
    // zero, which shows the layout went through the library's views and not these.
    float Width() { return static_cast<float>(++OwnSizeCalls); }
    float Height() { return static_cast<float>(++OwnSizeCalls); }
    void SetWidth(int) { ++OwnSizeCalls; }
    int OwnSizeCalls = 0;

protected:
    // Counts the event, then forwards it so the library still lays the control out. Without the
    // forwarding, the positions would differ from the plain control's.
    void resizeEvent(QResizeEvent* event) override {
        ++Resizes;
        Control::resizeEvent(event);
    }
};

using HostBox = HostControl<quillet::Quillet>;
using HostCaption = HostControl<ostra::QuilletCaption>;

// Fixed host sizes: a 3000-wide target and a 600 by 200 label. Only the height changes, through
// SetHeight.
class HostTarget : public quillet::CaptionLayoutTarget {
public:
    float Width() const override { return 3000; }
    float Height() const override { return height_; }
    void SetHeight(float height) override { height_ = height; }
    float LabelWidth() const override { return 600; }
    float LabelHeight() const override { return 200; }
    // Keeps only the left edge and width the layout chose; -1 in both until it is called.
    void MoveBox(float left, float, float width, float) override { Box = {left, width}; }
    void MoveLabel(float, float) override {}
    void SetLabelVisible(bool visible) override { LabelVisible = visible; }
    void SetLabelAlignment(int) override {}

    std::pair<float, float> Box{-1, -1};
    bool LabelVisible = false;

private:
    float height_ = 285;
};

class HostSurface : public ostra::CaptionBoxSurface {
public:
    float Width() const override { return 3000; }
    float Height() const override { return 600; }
    void SetWidth(float) override {}
    void SetHeight(float) override {}
    float Reported(float size) const override { return size; }
    ostra::TwipsRect Label() const override { return label_; }
    void SetLabel(const ostra::TwipsRect& place) override { label_ = place; }
    void SetLabelVisible(bool) override {}
    bool LabelAutoSize() const override { return false; }
    void SetLabelAutoSize(bool) override {}
    // boxes_ holds two rectangles, so only indexes 0 and 1 are valid here.
    ostra::TwipsRect Box(int index) const override { return boxes_[index]; }
    void SetBox(int index, const ostra::TwipsRect& place) override {
        boxes_[index] = place;
        ++BoxesPlaced;
    }

    int BoxesPlaced = 0;

private:
    ostra::TwipsRect label_{0, 0, 500, 200};
    ostra::TwipsRect boxes_[2]{{0, 0, 1000, 285}, {0, 0, 1000, 285}};
};

// A bag of the host's own; a name it was told to refuse raises its own error.
class HostBag : public quillet::PropertyBag {
public:
    // Throws the bag's own error type when asked for the refused name, to see it pass through the
    // control unchanged.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const override {
        if (name == Refused) {
            throw HostError(name);
        }
        const auto found = values_.find(name);
        // A name never written gives back the caller's default.
        return found == values_.end() ? defaultValue : found->second;
    }
    // Stores every value, ignoring the default, so the read below finds each property the control
    // wrote.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant&) override {
        values_[name] = value;
    }

    class HostError : public halvekbase::VbError {
    public:
        // Number 1001 and source "HostBag" are what the catch in DeriveControls compares.
        explicit HostError(const QString& name) : VbError(1001, "refused " + name.toStdString(), "HostBag") {}
    };

    QString Refused;

private:
    std::map<QString, QVariant> values_;
};

// Counts writes, then defers to the library's bag, so Value() still finds what was written.
class CountingBag : public quillet::MemoryPropertyBag {
public:
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) override {
        ++Writes;
        MemoryPropertyBag::WriteProperty(name, value, defaultValue);
    }
    int Writes = 0;
};

// Records each ProgID created and each vote in order. Votes gets a word and a trailing blank per
// call.
class HostContext : public JOVCS::ObjectContext {
public:
    void CreateInstance(std::string_view progId) override { Made.emplace_back(progId); }
    void SetComplete() override { Votes += "complete "; }
    void SetAbort() override { Votes += "abort "; }

    std::vector<std::string> Made;
    std::string Votes;
};

// Where a control and its parts are.
std::vector<QRect> Places(const QWidget& control) {
    // The control's own rectangle first, then each direct child's geometry in the order
    // findChildren returns them. Equal lists mean equal layouts.
    std::vector<QRect> places{control.rect()};
    for (const QWidget* part : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        places.push_back(part->geometry());
    }
    return places;
}

// A control laid out as the library's own class lays it out.
template <class Control>
void ExpectLaidOutAs(const Control& derived, const QWidget& plain, const std::string& what) {
    // Three conditions: a resize reached the host's override, the layout never called the host's
    // own size functions, and every part sits where it does in the plain control.
    Expect(derived.Resizes > 0, "the derived " + what + " saw no resize");
    Expect(derived.OwnSizeCalls == 0, "the layout of the derived " + what + " called the host's own sizes");
    Expect(Places(derived) == Places(plain),
           "the derived " + what + " is laid out otherwise than the library's own");
}

// Each derived control sits beside a plain library one on the same form and gets the same calls,
// so their layouts can be compared.
void DeriveControls() {
    QWidget form;
    auto* box = new HostBox(&form);
    auto* plainBox = new quillet::Quillet(&form);
    auto* caption = new HostCaption(&form);
    auto* plainCaption = new ostra::QuilletCaption(&form);
    // Showing the form makes Qt deliver resize events to the controls, which the Resizes check
    // relies on.
    form.show();
    for (quillet::Quillet* each : {static_cast<quillet::Quillet*>(box), plainBox}) {
        each->UserControl_InitProperties();
        each->SetCaptionText("Phone");
        each->SetCaptionVisible(quillet::capAbove);
    }
    for (ostra::QuilletCaption* each : {static_cast<ostra::QuilletCaption*>(caption), plainCaption}) {
        each->UserControl_InitProperties();
        // Widening by 40 pixels gives each caption box a real resize before its caption moves.
        each->resize(each->width() + 40, each->height());
        each->SetDisplayCaption(ostra::clAbove);
    }
    ExpectLaidOutAs(*box, *plainBox, "Quillet");
    ExpectLaidOutAs(*caption, *plainCaption, "caption box");

    // Both controls write into one bag; the check reads the box's CaptionText.
    CountingBag written;
    box->UserControl_WriteProperties(written);
    caption->UserControl_WriteProperties(written);
    Expect(written.Writes > 0 && written.Value("CaptionText").toString() == "Phone",
           "the derived memory bag was not written to");

    HostBag bag;
    // A round trip through the host's own bag: the box writes into it, and a new derived box reads
    // from it.
    box->UserControl_WriteProperties(bag);
    auto* restored = new HostBox(&form);
    restored->UserControl_ReadProperties(bag);
    Expect(restored->CaptionText() == "Phone", "the host's bag did not restore the box");
    // From now on the read of Style throws. The line after the read is reached only if the host's
    // error was lost.
    bag.Refused = "Style";
    try {
        restored->UserControl_ReadProperties(bag);
        Expect(false, "the host's error did not reach the host");
    } catch (const HostBag::HostError& error) {
        Expect(error.Number == 1001 && error.Source == "HostBag", "the host's error changed on its way");
    }
}

// Drives the library's layouts directly with the host's views, with no widget involved.
void DeriveLayoutViews() {
    HostTarget target;
    quillet::ApplyCaptionVisible(target, quillet::capLeft);
    // The label must be shown and the box must start right of zero and end within the target's
    // width of 3000.
    Expect(target.LabelVisible && target.Box.first > 0 && target.Box.first + target.Box.second <= 3000,
           "the caption layout did not place the host's box beside its label");

    HostSurface surface;
    ostra::CaptionBoxSettings settings;
    ostra::CaptionBoxLayout layout(surface, settings);
    layout.DisplayCaption(ostra::clLeft);
    // The first box must start at or beyond the label's width of 500.
    Expect(surface.BoxesPlaced > 0 && surface.Box(0).Left >= surface.Label().Width,
           "the caption box layout did not place the host's boxes");
}

void DeriveObjectContext(const std::string& database) {
    const auto context = std::make_shared<HostContext>();
    const std::unique_ptr<JOVCS::CSProcess> process =
        JOVCS::CreateObject(JOVCS::TypeLibrary::CSProcessProgId);
    // Activating hands the process the host's context, through which it creates objects and votes.
    process->Activate(context);
    process->ExecuteDirectives("<JOVCP CON=\"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=" + database +
                               ";\" OP=\"AddNew\"><Mods><Order Table=\"Orders\"><Fields>"
                               "<Customer F=\"Customer\" V=\"Cy\"/></Fields></Order></Mods></JOVCP>");
    process->Deactivate();
    // One AddNew is expected to create exactly one ADODB.Connection and vote complete once.
    Expect(context->Made == std::vector<std::string>{"ADODB.Connection"} && context->Votes == "complete ",
           "the executor did not call the host's object context: " + context->Votes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: derived_consumer <SQLite file with a table Orders (Customer)>\n";
        return 2;
    }
    const std::string database = argv[1];
    // The QApplication must exist before DeriveControls creates any widget.
    QApplication application(argc, argv);
    DeriveControls();
    DeriveLayoutViews();
    DeriveObjectContext(database);
    if (failures == 0) {
        std::cout << "derived_consumer: passed\n";
    }
    // Exit 2 is kept for wrong usage, 1 for a failed check.
    return failures == 0 ? 0 : 1;
}
