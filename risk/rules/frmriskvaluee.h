#pragma once
// The asset class rules (E): the market value of a composed class, security classes, special
// calculations and securities each added or subtracted, per account, unit or account group,
// absolute or as a ratio to a denominator.

#include "risk/rules/frmriskvaluea.h"

namespace risk {

class TfrmRiskValueE : public TfrmRiskValueA {
    Q_OBJECT
public:
    explicit TfrmRiskValueE(QWidget* owner = nullptr);

    QLabel* lblNote1;
    QLabel* lblNote2;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    void CollectValues() override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    void AssetTypeInputFramebtnChoiceClick() override;
    // The account net assets and total assets ("y", "z") are measured by the static run only.
    bool CheckStaticOnlyClasses() const;

private:
    // The market rows ("I") of a stored rule: the form has no row for them, so they are
    // written back as they were read.
    QStringList markets_;
};

}  // namespace risk
