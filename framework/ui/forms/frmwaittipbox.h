#pragma once
// The wait box "请稍候...": a borderless box with a tip and a gauge that long imports and
// exports show while they work. A box with an owner repaints it at every tenth of the way.

#include "framework/ui/forms/kwforms.h"
#include "risk/stockpool/tradestockfilebase.h"

#include <QString>

#include <memory>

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
    int shownPercent_ = -1;
};

// The wait object handed to the stock-pool import control: a box of its own, without owner.
class TRiskWaitFrom : public IStockImpProgress {
public:
    TRiskWaitFrom() : box_(std::make_unique<TfrmWaitTipBox>()) { }
    void ShowTip(const QString& Text, bool GaugeVisible) override { box_->ShowTip(Text, GaugeVisible); }
    void SetProgress(int Position, int Minimum, int Maximum) override { box_->SetProgress(Position, Minimum, Maximum); }
    void CloseTip() { box_->close(); }
    void Close() override { CloseTip(); }
    TfrmWaitTipBox* Box() const { return box_.get(); }

private:
    std::unique_ptr<TfrmWaitTipBox> box_;
};

}  // namespace risk
