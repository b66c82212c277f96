#pragma once
// The wait box "请稍候...": a borderless box with a tip and a gauge that long imports and
// exports show while they work. A box with an owner repaints it at every tenth of the way.

#include "framework/ui/forms/kwforms.h"

#include <QString>

class QLabel;
class QProgressBar;

namespace risk {

class TfrmWaitTipBox : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmWaitTipBox(QWidget* Owner = nullptr);

    QWidget* pnlText;
    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel3;
    QWidget* Panel4;
    QProgressBar* PrgBar;
    QLabel* stxTip;

    void ShowTip(const QString& Tip, bool ShowGauge);
    void SetProgress(int Position, int Min, int Max);
    void SetTip(const QString& Tip);
    // The tip a new box shows: the import text in the equity desk's library, else the query one.
    static QString CreationTip();

private:
    void setupUi();
    void PlaceTip();
    void RefreshOwner();
};

}  // namespace risk
