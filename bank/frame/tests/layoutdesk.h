#pragma once
// A split form of the bank frame on a real back office, as operator 2 of the demo desk, with
// the two probe module windows a layout can name.

#include "bank/frame/tests/splitfixture.h"

#include "orders/services/entrust/tests/orderdesk.h"

#include "framework/ui/forms/tests/skinfixture.h"

#include <optional>

class LayoutDesk : public OrderDesk {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Scalar(const QString& sql);
    // Rows of the form's layouts of an operator: "name|default".
    QStringList Stored(int operatorNo = 2);
    // The box "保存" shows after OK: none, a refusal, or the overwrite question answered.
    enum class Box { None, Refused, Yes, No };
    // "保存" from the layout menu, answered with a name and the default box; the text of the
    // box shown on the way.
    QString SaveAs(const QString& name, bool asDefault, Box box = Box::None);
    QString Text() const { return form_->LayoutToText(form_->plRootArea); }

    std::optional<ProbeSkin> skin_;
    std::unique_ptr<bank::TfrmBaseSplitForm> form_;
    bankprobe::TbsfrmBondDetail* detail_ = nullptr;
    bankprobe::TbsfrmBondList* list_ = nullptr;
};
