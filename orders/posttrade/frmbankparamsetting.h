#pragma once
// "参数定制" of the bond and interbank desks: the operator's own "OutMarket" settings that the
// bond ("1") and repo ("2") instruction windows read.

#include "framework/ui/pickers/formparamsetting.h"

class TKwCheckBox;
class TKwEdit;

namespace orders {

class TfrmBankParamSetting : public TfrmParamSetting {
    Q_OBJECT
public:
    TfrmBankParamSetting(QWidget* Owner, const QString& Kind);

    QString Kind;
    // By key: the check boxes of the "1"/"0" settings and the edits of the others.
    QList<TKwCheckBox*> Flags;
    QList<TKwEdit*> Texts;

protected:
    void SetSection() override;
};

}  // namespace orders
