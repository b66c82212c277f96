#pragma once
// "清算流程图": the ten steps of the day-end liquidation as a chart of step buttons, each
// showing the share of accounts done and whether it can start, beside the account status
// view. A selected step runs for the ticked accounts on "执行": the data steps go to the
// data-receiving agent by push, the processing steps to the back office's services. The
// back office's "1010"/"1013" message makes the buttons recompute.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/kwforms.h"
#include "liquidate/pngspecbtn.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QPushButton;
class QWidget;
class TSubscribe;

namespace liquidate {

class TfrmLiquidateStatus;

enum class TStepState { Done, Partial, Start, Unavailable };

// The look of every step from the status rows: done counters per step, the account count N
// and the two facts over all rows.
struct TStepLooks {
    std::array<TStepState, 10> State{};
    std::array<QString, 10> Percent;
    std::array<bool, 10> Available{};
};
struct TStepCounts {
    int N = 0;
    std::array<int, 10> Done{};
    bool TradeAndLiquid = false;
    bool SettleAndAsset = false;
};
// Counts the "1"s of each status column over the dataset's rows (status fields by name).
TStepCounts CountSteps(TKwDataSet& Query);
TStepLooks ComputeStepLooks(const TStepCounts& Counts);
TStepState StepStateOf(int DoneCount, int N, bool Available);

// The look a step button had when it was selected.
struct TPPngBtnStatus {
    QString Name;
    QString IconText;
    QImage Image;
};

class TFrmLiquidateProcess : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmLiquidateProcess(QWidget* parent = nullptr);
    ~TFrmLiquidateProcess() override;

    QWidget* Panel3;
    QWidget* Panel1;
    std::array<TPNGSpecBtn*, 10> Steps{};  // in flow order
    TPNGSpecBtn* BtnTradeData;
    TPNGSpecBtn* BtnLiquidData;
    TPNGSpecBtn* BtnAssetData;
    TPNGSpecBtn* BtnDataDeal;
    TPNGSpecBtn* BtnClearing;
    TPNGSpecBtn* BtnSettle;
    TPNGSpecBtn* BtnInitial;
    TPNGSpecBtn* BtnClearAsset;
    TPNGSpecBtn* BtnTradeAsset;
    TPNGSpecBtn* BtnFinish;
    QPushButton* Button1;
    TKWQuery* kwqry1;
    TSubscribe* Subscribe1;

    TfrmLiquidateStatus* StatusView() const { return status_; }
    TPNGSpecBtn* SelectedButton() const { return selected_; }
    const TPPngBtnStatus& SavedLook() const { return *saved_; }
    QString DataType() const { return dataType_; }
    bool Subscribed() const { return subscribed_; }

    void FormShow();
    void BtnTradeDataClick(TPNGSpecBtn* Sender);
    void Button1Click();
    void OnStatusPushed();
    void RefreshStepStates(TKWQuery* Query);
    void SendDataRequest(const QString& DataType);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void ChooseStepState(int DoneCount, TPNGSpecBtn* Button, bool Available, const QString& PercentText, int N);
    void PaintStepButton(TStepState State, TPNGSpecBtn* Button, const QString& Text);
    void RunStep(const QString& Service, const char* Column, const QString& Label, const QString& Prefix,
                 const QStringList& Funds);
    void CallDataDeal(const QStringList& Funds);
    TPNGSpecBtn* ButtonNamed(const QString& Name) const;

    std::unique_ptr<TPPngBtnStatus> saved_;
    TfrmLiquidateStatus* status_ = nullptr;
    QPointer<TPNGSpecBtn> selected_;
    QString dataType_;
    bool subscribed_ = false;
    bool shown_ = false;
};

}  // namespace liquidate
