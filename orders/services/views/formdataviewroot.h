#pragma once
// The window of a store view: the trunk in the left pane, the leaf in the right, a splitter
// between them with two stretch buttons that give one pane the whole width and back.

#include "framework/ui/forms/kwforms.h"

class QAction;
class QSplitter;
class QToolButton;

namespace orders {

class TfrmDataViewLeaf;
class TfrmDataViewTrunk;

class TfrmDataViewRoot : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDataViewRoot(QWidget* parent = nullptr);
    ~TfrmDataViewRoot() override;

    // Runs the creation steps; a concrete root calls it at the end of its constructor, so
    // that its InitView makes the views.
    void FormCreate();

    virtual void InitView() { }
    virtual void StretchLeft();
    virtual void StretchRight();
    virtual int ShowLeafColumnLayout();

    void SetViewMode(int Mode);
    int ViewMode() const { return viewMode_; }
    void SetLayoutSuffix(const QString& Text);
    QString LayoutSection() const { return layoutSection_; }
    TfrmDataViewTrunk* Trunk() const { return trunk_; }
    TfrmDataViewLeaf* Leaf() const { return leaf_; }
    // Puts the stretch buttons on the splitter.
    void PlaceStretchButtons();

    void btnStretchLeftClick();
    void btnStretchRightClick();
    void actF5Execute();
    virtual void FormShow();

    QWidget* pnlHeader;
    QWidget* pnlBorderHeader_B;
    QWidget* pnlMain;
    QSplitter* splLeft;
    QToolButton* btnStretchRight;
    QToolButton* btnStretchLeft;
    QWidget* pnlTrunk;
    QWidget* pnlLeaf;
    QAction* actF5;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Both panes: the trunk at its design width, the leaf taking the rest.
    void ShowBothPanes();
    void PanesToViews();

    TfrmDataViewTrunk* trunk_ = nullptr;
    TfrmDataViewLeaf* leaf_ = nullptr;
    int viewMode_ = 1;
    int trunkWidth_ = 400;
    int leafWidth_ = 400;
    QString layoutSection_ = QStringLiteral("ExportLayoutName");

private:
    void setupUi();
};

}  // namespace orders
