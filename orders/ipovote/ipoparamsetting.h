#pragma once
// The operator's IPO preferences: "申购参数设置" for subscriptions ("Ipo_Entrust") and "参数设置"
// for IPO instructions ("Ipo_Instr"), keyed controls loaded and saved by the base; and their
// readers, which know only what was stored (a setting never saved reads false or 0).

#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/formparamsetting.h"

namespace orders {

inline constexpr const char* kIpoEntrustSection = "Ipo_Entrust";
inline constexpr const char* kIpoInstrSection = "Ipo_Instr";
inline constexpr const char* kVoteInstrSection = "Vote_Instr";

// What the subscription grid and the entrust query read of "Ipo_Entrust".
struct TIpoEntrustSettings {
    int Distribute = 0;         // rdDistrubite: 0 equal shares, 1 by the unit's available cash
    bool FundTrunc = false;     // chkFundTrunc: ask before cutting amounts to the minimum unit
    bool SecConfirm = false;    // chkSecConfirm
    bool ResConfirm = false;    // chkResConfirm
    bool EntrustModel = false;  // chkEntrustModel: the entrust query as a flat list
};
TIpoEntrustSettings ReadIpoEntrustSettings();

// What the instruction entry reads of "Ipo_Instr".
struct TIpoInstrSettings {
    int Distribute = 0;
    bool FundTrunc = false;
};
TIpoInstrSettings ReadIpoInstrSettings();

// "chkFundTrunc" of "Vote_Instr": whether the vote instructions list accounts without a
// holding; true until saved otherwise.
bool ReadVoteZeroHoldingsShown();

class TfrmIpoParamSetting : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmIpoParamSetting(QWidget* owner = nullptr);

    TRadioGroup* rgInstrMode;
    TGroupBox* grpConfirm;
    TKwCheckBox* chkFundTrunc;
    TKwCheckBox* chkSecConfirm;
    TKwCheckBox* chkResConfirm;
    TGroupBox* grpEntrustModel;
    TKwCheckBox* chkentrustmodel;

    // The layout for the company's account mode: without units no distribution is offered.
    void FormShow();

protected:
    void SetSection() override;
    void showEvent(QShowEvent* event) override;
};

class TfrmIpoInstrParam : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmIpoInstrParam(QWidget* owner = nullptr);

    TRadioGroup* rgInstrMode;
    TGroupBox* grpConfirm;
    TKwCheckBox* chkFundTrunc;

    void FormShow();

protected:
    void SetSection() override;
    void showEvent(QShowEvent* event) override;
};

// "参数设置" of the vote instructions.
class TfrmVoteParamSetting : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmVoteParamSetting(QWidget* owner = nullptr);
    TGroupBox* grpConfirm;
    TKwCheckBox* chkFundTrunc;

protected:
    void SetSection() override;
};

}  // namespace orders
