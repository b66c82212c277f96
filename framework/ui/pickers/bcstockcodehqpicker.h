#pragma once
// The security-code entry as the quote box's picker. Header only: the window that builds a
// quote box includes it (and links the quote library); the pickers themselves do not.

#include "framework/ui/pickers/kwbcstockcode.h"
#include "quotes/apphqbox.h"

class TBcStockCodeHqPicker final : public IHqBoxStockPicker {
public:
    explicit TBcStockCodeHqPicker(TBcStockCode* code) : code_(code) { }
    QWidget* Widget() override { return code_; }
    QString GetStockName() const override { return code_->GetStockName(); }
    QString GetStockCode() const override { return code_->GetStockCode(); }
    QString GetInterCode() const override { return code_->GetInterCode(); }
    QString GetMarketNo() const override { return code_->MarketNo(); }
    void SetMarketLimit(const QString& limit) override { code_->SetMarketLimit(limit); }
    void Clear() override { code_->Clear(); }
    void ResetValidation() override { code_->ResetValidation(); }

private:
    TBcStockCode* code_;
};
