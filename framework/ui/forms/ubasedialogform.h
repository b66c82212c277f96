#pragma once
// A dialog with a title band (picture, icon, title) above its working area and an OK/Cancel
// bar at the bottom. Descendants build on pnlMainArea above pnlRootArea.

#include "framework/ui/forms/kwforms.h"

class QFrame;
class QLabel;
class QPushButton;

class TBaseDialogFrm : public TKwForm {
    Q_OBJECT
public:
    explicit TBaseDialogFrm(QWidget* parent = nullptr);

    QWidget* pnlTitleArea;
    QLabel* Image2;
    QLabel* imgListClient;
    QLabel* lblTitleName;
    QFrame* bevHeadLine;
    QWidget* pnlMainArea;
    QWidget* pnlRootArea;
    QFrame* bevBtomLine;
    QPushButton* btnEnter;
    QPushButton* btnCancel;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void connectSignals();
    void LayoutAreas();
    void FitMainArea();
};
