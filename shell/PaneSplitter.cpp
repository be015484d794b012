/*
 * Lays out named panes in a horizontal splitter of vertical splitters, one column per place of the
 * row, with an optional title strip above it, and converts widths between pixels and twips. Each
 * pane is a plain widget whose vertical layout holds its control. The pane carries dynamic
 * properties for the twips last set, the pixels they gave, its base width and its locked height.
 * SetPaneWidth and UserMoved record widths, and Fit reads them back through WantedWidth to share
 * the row between the kept pane and the others. Fit runs when the row resizes, when a pane is kept
 * and when another pane's width is set; detached controls move to a hidden parking widget, so they
 * outlive their pane.
 */
#include "PaneSplitter.h"

#include "Twips.h"
#include "VbError.h"

#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Properties of a pane widget: the width last set in twips with the pixels
// it gave, the base width and the locked height.
constexpr char SetTwips[] = "paneTwips";
// PaneWidth compares this with the pane's current pixels: once they differ, the twips no longer
// read back.
constexpr char SetPixels[] = "panePixels";
constexpr char Base[] = "paneBaseWidth";
constexpr char Height[] = "paneHeight";

// Pane relies on this never returning, so it can hand back the pointer without a null path.
[[noreturn]] void NoSuchPane(const QString& name) {
    throw VbError(VbErrors::InvalidProcedureCall,
                  "Invalid procedure call or argument: no pane " + name.toStdString());
}

// Hidden by the program, as against not shown yet.
bool HiddenByHand(const QWidget* control) {
    // The attribute is set once show or hide has been called, so a widget not shown yet does not
    // count as hidden.
    return control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->isHidden();
}

QVBoxLayout* PaneLayout(QWidget* pane) {
    // The cast holds because NewPane gives every pane a QVBoxLayout.
    return static_cast<QVBoxLayout*>(pane->layout());
}

// Takes up to `missing` pixels from the places other than `kept`, each in
// proportion to what it can spare above its least width; answers how many.
int GiveUp(QList<int>& sizes, const QList<int>& least, int kept, int missing) {
    // Worked example: sizes {100, 200, 300}, least {50, 50, 50}, kept 0, missing 100: spare is
    // 400, place 1 gives ceil(100*150/400) = 38 and place 2 gives min(63, 62) = 62, 100 in all.
    int spare = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        spare += i == kept ? 0 : std::max(0, sizes[i] - least[i]);
    }
    // When nothing can be spared, missing drops to 0 or below and the loop never runs, so spare is
    // never a zero divisor; a zero or negative request returns 0.
    missing = std::min(missing, spare);
    int given = 0;
    for (int i = 0; i < sizes.size() && given < missing; ++i) {
        if (i != kept) {
            const int own = std::max(0, sizes[i] - least[i]);
            // Shares round up so small remainders are not lost, and missing - given caps the last
            // share so the total is exact.
            const int share = std::min({own, (missing * own + spare - 1) / spare, missing - given});
            sizes[i] -= share;
            given += share;
        }
    }
    return given;
}

// The row of panes, which lays its panes out again once it has resized.
class RowSplitter : public QSplitter {
public:
    explicit RowSplitter(std::function<void()> resized)
        : QSplitter(Qt::Horizontal), resized_(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The base class resizes first, so the callback reads the splitter's new sizes.
        QSplitter::resizeEvent(event);
        resized_();
    }

private:
    std::function<void()> resized_;
};

} // namespace

PaneSplitter::PaneSplitter(QWidget* parent)
    : QWidget(parent), row_(new RowSplitter([this] { Fit(); })), parking_(new QWidget(this)) {
    parking_->hide();
    row_->setObjectName("SplitterRow");
    // Borders cannot be dragged so far that a column disappears.
    row_->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the row all the height the title strip leaves.
    layout->addWidget(row_, 1);
    connect(row_, &QSplitter::splitterMoved, this, &PaneSplitter::UserMoved);
}

// The widths the person chose replace those the program set.
void PaneSplitter::UserMoved() {
    // Every pane of every column records its pixels and the twips they make, so later Fit passes
    // keep the person's widths through WantedWidth.
    const QList<int> sizes = row_->sizes();
    for (int i = 0; i < row_->count(); ++i) {
        for (QWidget* pane : PanesAt(i)) {
            pane->setProperty(SetTwips, PixelsToTwips(sizes[i]));
            pane->setProperty(SetPixels, sizes[i]);
        }
    }
    emit PaneResized();
}

QList<QWidget*> PaneSplitter::PanesAt(int index) const {
    // Each place of the row is a column splitter, as AppendPane and AddPane create it.
    auto* column = static_cast<QSplitter*>(row_->widget(index));
    QList<QWidget*> panes;
    for (int j = 0; j < column->count(); ++j) {
        panes.append(column->widget(j));
    }
    return panes;
}

void PaneSplitter::KeepWidth(const QString& name, std::function<int()> needed) {
    // Replaces any earlier kept pane and applies the rule at once.
    keptPane_ = name;
    keptNeeds_ = std::move(needed);
    Fit();
}

int PaneSplitter::WantedWidth(int index) const {
    // The first pane of the column with a set width decides, raised to the column's least width; a
    // column with none keeps its current size.
    for (const QWidget* pane : PanesAt(index)) {
        if (const QVariant twips = pane->property(SetTwips); twips.isValid()) {
            return std::max(TwipsToPixels(twips.toDouble()), LeastWidth(index));
        }
    }
    return row_->sizes().value(index);
}

void PaneSplitter::Fit() {
    QWidget* kept = keptPane_.isEmpty() ? nullptr : FindPane(keptPane_);
    // Nothing to do without a kept pane, when that name no longer exists, or with a single place
    // in the row.
    if (kept == nullptr || row_->count() < 2) {
        return;
    }
    const int keptIndex = RowIndex(kept);
    QList<int> sizes = row_->sizes();
    const int room = std::accumulate(sizes.begin(), sizes.end(), 0);
    // Before the first layout the sizes can all be zero.
    if (room <= 0) {
        return;
    }
    QList<int> least;
    int others = 0;
    for (int i = 0; i < row_->count(); ++i) {
        least.append(LeastWidth(i));
        if (i != keptIndex) {
            // Every other place goes back to the width it wants; its least width is kept for
            // GiveUp.
            sizes[i] = WantedWidth(i);
            others += sizes[i];
        }
    }
    // Example: room 800, need 500, least 100 gives min(500, 400) = 400, then max(100, 400) = 400.
    const int keptWants = std::max(least[keptIndex], std::min(keptNeeds_(), room / 2));
    // Example: room 800, others wanting 500 and 200 with least 100 each, kept wanting 400: missing
    // 300 is taken as 240 and 60, leaving others 400.
    others -= GiveUp(sizes, least, keptIndex, others + keptWants - room);
    // The kept place takes whatever remains: spare room when others fit, less than it wants when
    // they cannot give enough.
    sizes[keptIndex] = room - others;
    row_->setSizes(sizes);
    // A pane that gave up width still reads back the width it was set to.
    for (int i = 0; i < row_->count(); ++i) {
        for (QWidget* pane : PanesAt(i)) {
            if (i != keptIndex && pane->property(SetTwips).isValid()) {
                // The pixels are read after setSizes, so they are the sizes the splitter applied.
                pane->setProperty(SetPixels, row_->sizes().value(i));
            }
        }
    }
}

void PaneSplitter::SetTitle(QWidget* control) {
    // The title is reparented into this widget's own layout, which makes it the direct child
    // FindPane looks for.
    QWidget* title = NewPane("Title", 0);
    PaneLayout(title)->addWidget(control);
    title->setFixedHeight(control->sizeHint().height());
    // Index 0 puts the strip above the row.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, title);
}

void PaneSplitter::AppendPane(const QString& name, QWidget* control, double baseWidth) {
    // Kept by name so AddPane gives a re-created pane this base width again.
    designBaseWidths_[name] = baseWidth;
    QSplitter* column = NewColumn();
    column->addWidget(NewPane(name, baseWidth));
    row_->addWidget(column);
    SetControl(name, control);
}

QWidget* PaneSplitter::NewPane(const QString& name, double baseWidth) {
    auto* pane = new QWidget;
    pane->setObjectName(name);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    pane->setProperty(Base, baseWidth);
    // Qt takes a minimum of 0 as "use the contents' own"; 1 pixel lets the
    // pane go as narrow as the border rules allow.
    pane->setMinimumWidth(std::max(1, TwipsToPixels(baseWidth)));
    return pane;
}

QSplitter* PaneSplitter::NewColumn() {
    auto* column = new QSplitter(Qt::Vertical);
    column->setChildrenCollapsible(false);
    // Borders between stacked panes report PaneResized directly, without recording any width.
    connect(column, &QSplitter::splitterMoved, this, &PaneSplitter::PaneResized);
    return column;
}

QWidget* PaneSplitter::FindPane(const QString& name) const {
    // The title sits outside the row; other names are searched column by column, top to bottom,
    // and the first match wins.
    if (name == "Title") {
        return findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }
    for (int i = 0; i < row_->count(); ++i) {
        auto* column = static_cast<QSplitter*>(row_->widget(i));
        for (int j = 0; j < column->count(); ++j) {
            if (column->widget(j)->objectName() == name) {
                return column->widget(j);
            }
        }
    }
    return nullptr;
}

QWidget* PaneSplitter::Pane(const QString& name) const {
    QWidget* pane = FindPane(name);
    if (pane == nullptr) {
        NoSuchPane(name);
    }
    return pane;
}

QSplitter* PaneSplitter::ColumnOf(QWidget* pane) const {
    return static_cast<QSplitter*>(pane->parentWidget());
}

int PaneSplitter::RowIndex(QWidget* pane) const {
    return row_->indexOf(ColumnOf(pane));
}

void PaneSplitter::AddPane(const QString& name, const QString& besideName, int side) {
    QWidget* beside = Pane(besideName);
    // Pane(besideName) has already thrown for an unknown neighbour; a duplicate name, the title as
    // neighbour or another side code fail here.
    if (FindPane(name) != nullptr || beside->objectName() == "Title" || (side != Right && side != Above)) {
        throw VbError(VbErrors::InvalidProcedureCall, "Invalid procedure call or argument");
    }
    QWidget* pane = NewPane(name, designBaseWidths_.value(name, 0));
    if (side == Above) {
        QSplitter* column = ColumnOf(beside);
        // Inserting at the neighbour's index puts the new pane above it in the same column.
        column->insertWidget(column->indexOf(beside), pane);
        return;
    }
    QSplitter* column = NewColumn();
    column->addWidget(pane);
    // Right opens a new column just after the neighbour's column.
    row_->insertWidget(RowIndex(beside) + 1, column);
}

void PaneSplitter::RemovePane(const QString& name) {
    QWidget* pane = Pane(name);
    if (name == "Title") {
        throw VbError(VbErrors::InvalidProcedureCall, "Invalid procedure call or argument");
    }
    // The control is detached first so it is parked rather than deleted with the pane.
    SetControl(name, nullptr);
    QSplitter* column = ColumnOf(pane);
    delete pane;
    // An empty column is removed so every place of the row keeps at least one pane.
    if (column->count() == 0) {
        delete column;
    }
}

void PaneSplitter::Park(QWidget* control) {
    // Read before reparenting, which hides the widget, so its shown state can be restored.
    const bool hidden = HiddenByHand(control);
    control->setParent(parking_);
    control->setHidden(hidden);
}

void PaneSplitter::SetControl(const QString& name, QWidget* control) {
    QWidget* pane = Pane(name);
    QVBoxLayout* layout = PaneLayout(pane);
    // Each layout item is deleted but its widget is parked, never deleted.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget() != nullptr) {
            Park(item->widget());
        }
        delete item;
    }
    if (control != nullptr) {
        const bool hidden = HiddenByHand(control);
        // addWidget reparents the control, which hides it; its previous state is restored next.
        layout->addWidget(control);
        control->setHidden(hidden);
    }
}

double PaneSplitter::Width() const {
    return PixelsToTwips(width());
}

double PaneSplitter::PaneWidth(const QString& name) const {
    QWidget* pane = Pane(name);
    // Falls back to the pane's own width when its index is not a place of the row.
    const int pixels = row_->sizes().value(RowIndex(pane), pane->width());
    // Example: set twips that gave 96 pixels read back exactly while the pane is still 96 wide,
    // instead of twips rounded through pixels.
    if (pane->property(SetPixels).isValid() && pane->property(SetPixels).toInt() == pixels) {
        return pane->property(SetTwips).toDouble();
    }
    return PixelsToTwips(pixels);
}

void PaneSplitter::SetPaneWidth(const QString& name, double twips) {
    QWidget* pane = Pane(name);
    const int index = RowIndex(pane);
    QList<int> sizes = row_->sizes();
    const int pixels = TwipsToPixels(twips);
    // Positive change means the pane grows and its neighbours must shrink.
    int change = pixels - sizes[index];
    for (int j : Neighbours(index)) {
        // A growing pane takes room from its neighbours down to their least widths.
        const int room = change > 0 ? std::max(0, sizes[j] - LeastWidth(j)) : change;
        const int taken = change > 0 ? std::min(room, change) : change;
        sizes[j] -= taken;
        change -= taken;
        if (change == 0) {
            break;
        }
    }
    // Width no neighbour could give is taken off the request; example: growing 200 to 300 with
    // only 70 to spare leaves the pane 270; with no neighbour it stays as it was.
    sizes[index] = pixels - change;
    row_->setSizes(sizes);
    pane->setProperty(SetTwips, twips);
    pane->setProperty(SetPixels, row_->sizes().value(index));
    // Fit computes the kept pane's width itself, so it is skipped when that pane was set.
    if (name != keptPane_) {
        Fit();
    }
}

// The left neighbours nearest first, then the right ones.
QList<int> PaneSplitter::Neighbours(int index) const {
    QList<int> order;
    for (int j = index - 1; j >= 0; --j) {
        order.append(j);
    }
    for (int j = index + 1; j < row_->count(); ++j) {
        order.append(j);
    }
    return order;
}

int PaneSplitter::LeastWidth(int index) const {
    // The column splitter's minimum size hint, not a single pane's minimum width.
    return row_->widget(index)->minimumSizeHint().width();
}

double PaneSplitter::BaseWidth(const QString& name) const {
    return Pane(name)->property(Base).toDouble();
}

void PaneSplitter::SetBaseWidth(const QString& name, double twips) {
    QWidget* pane = Pane(name);
    pane->setProperty(Base, twips);
    // Same 1-pixel floor as NewPane.
    pane->setMinimumWidth(std::max(1, TwipsToPixels(twips)));
}

double PaneSplitter::PaneLeft(const QString& name) const {
    // Measured from this widget's left edge, so borders between places count.
    return PixelsToTwips(Pane(name)->mapTo(this, QPoint(0, 0)).x());
}

void PaneSplitter::SetPaneHeight(const QString& name, double twips) {
    QWidget* pane = Pane(name);
    // Stored so SetHeightLock can fix the pane at this height later.
    pane->setProperty(Height, twips);
    QSplitter* column = ColumnOf(pane);
    QList<int> sizes = column->sizes();
    const int index = column->indexOf(pane);
    const int others = std::accumulate(sizes.begin(), sizes.end(), 0) - TwipsToPixels(twips);
    for (int i = 0; i < sizes.size(); ++i) {
        // The rest of the column is shared evenly; example: total 900 with the pane at 240 leaves
        // 330 for each of two others; a lone pane divides by 1.
        sizes[i] = i == index ? TwipsToPixels(twips) : others / std::max(1, int(sizes.size()) - 1);
    }
    column->setSizes(sizes);
}

void PaneSplitter::SetHeightLock(const QString& name, bool locked) {
    QWidget* pane = Pane(name);
    if (locked) {
        pane->setFixedHeight(TwipsToPixels(pane->property(Height).toDouble()));
    } else {
        // Unlocking clears both bounds that setFixedHeight set.
        pane->setMinimumHeight(0);
        pane->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void PaneSplitter::Refresh() {
    // update schedules a repaint rather than painting at once.
    update();
}

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_PaneSplitter.cpp"
