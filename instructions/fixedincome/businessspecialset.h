#pragma once
// The business-special bounds of the login company and the system defaults (company -1):
// the list with its review page. Right "1" of menu 9090 shows add, modify and delete; the
// system defaults are never modified or deleted here.

#include "framework/ui/templates/basemgnttemplateframe.h"

namespace instructions {

class TBusinessSpecialSetForm : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TBusinessSpecialSetForm(QWidget* parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;

    // The list column's text for a stored value (empty stays empty).
    static QString DisplayText(const QString& Field, const QString& Value, const QString& MarketNo);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyRowRules();
    bool mayMaintain_ = false;
    bool opened_ = false;
};

}  // namespace instructions
