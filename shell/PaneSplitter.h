#pragma once

#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>

class QSplitter;

// The main window's splitter with named panes: a fixed "Title" strip over a
// row of panes side by side, each place of the row a column in which panes
// may stand one above another ("Navigator" over "Preview"). Panes are
// addressed by name, sizes in twips; a pane that does not exist raises
// VbError 5. A control detached from its pane stays alive, kept hidden.
class PaneSplitter : public QWidget {
    Q_OBJECT
public:
    // Side codes of AddPane.
    static constexpr int Above = 0;
    static constexpr int Right = 3;

    explicit PaneSplitter(QWidget* parent = nullptr);

    // The design layout: the title strip and the panes of the row, left to right.
    void SetTitle(QWidget* control);
    void AppendPane(const QString& name, QWidget* control, double baseWidth);

    // Null when no pane has the name.
    QWidget* FindPane(const QString& name) const;
    // The pane keeps the width its control needs (pixels; at most half the
    // row) while the window is too narrow for every pane's width: the other
    // panes give up width first, down to their base widths, and their widths
    // read back as set all the same. With room to spare the pane takes it.
    void KeepWidth(const QString& name, std::function<int()> needed);
    // Gives the kept pane its width at the others' expense, as KeepWidth
    // says; the splitter does so itself when it resizes or a width is set.
    void Fit();
    // Adds a pane named `name` beside the pane `besideName` (side Right or Above).
    void AddPane(const QString& name, const QString& besideName, int side);
    void RemovePane(const QString& name);
    // Attaches a control to a pane (null detaches the pane's control); the
    // control keeps whether it is shown.
    void SetControl(const QString& name, QWidget* control);

    // The whole control's width.
    double Width() const;
    // A width set by the program reads back as set while the pane keeps its
    // size in pixels; otherwise the pixels in twips.
    double PaneWidth(const QString& name) const;
    // The pane's border moves: the panes on its left, the nearest first, give
    // or take the difference, then those on its right. A pane other than the
    // kept one keeps this width as the one it takes whenever there is room.
    void SetPaneWidth(const QString& name, double twips);
    // The base width is the pane's minimum width.
    double BaseWidth(const QString& name) const;
    void SetBaseWidth(const QString& name, double twips);
    double PaneLeft(const QString& name) const;
    void SetPaneHeight(const QString& name, double twips);
    // A locked pane keeps its height when the splitter resizes.
    void SetHeightLock(const QString& name, bool locked);
    void Refresh();

signals:
    // The user moved a pane border.
    void PaneResized();

private:
    // The width a place of the row takes when there is room, in pixels.
    int WantedWidth(int index) const;
    void UserMoved();
    // The panes at a place of the row, top to bottom.
    QList<QWidget*> PanesAt(int index) const;
    QWidget* Pane(const QString& name) const;
    QWidget* NewPane(const QString& name, double baseWidth);
    QSplitter* NewColumn();
    QSplitter* ColumnOf(QWidget* pane) const;
    int RowIndex(QWidget* pane) const;
    QList<int> Neighbours(int index) const;
    int LeastWidth(int index) const;
    void Park(QWidget* control);

    QSplitter* row_;
    QWidget* parking_;
    // A pane re-created under a name of the design layout takes its base width again.
    QMap<QString, double> designBaseWidths_;
    QString keptPane_;
    std::function<int()> keptNeeds_;
};
