#pragma once
// "参数设置" of the entrust and real-deal query windows: the export setting, merged rows or
// every deal, kept per operator in "EntrustQueryParamSetting" (kind 0) or
// "DealQueryParamSetting" (kind 1) under "rgExportSet".

#include "framework/ui/pickers/formparamsetting.h"

class TRadioGroup;

namespace orders {

class TfrmParamSettingEntrustDeal : public TfrmParamSetting {
    Q_OBJECT
public:
    explicit TfrmParamSettingEntrustDeal(QWidget* owner = nullptr);

    TRadioGroup* rgExportSet;
    int Kind() const { return kind_; }
    void SetKind(int Kind);

    // The section of a kind.
    static QString SectionOf(int Kind);
    // The stored export setting of a kind from the operator configuration: 0 when it is not a
    // number.
    static int LoadExportSetting(int Kind);

protected:
    void showEvent(QShowEvent* event) override;
    void SetSection() override;

private:
    int kind_ = 0;
};

}  // namespace orders
