#pragma once
// chenjie (operator 5) in account mode 3 on the demo desk of a real back office, with the
// multi-account instruction form shown over it.

#include "instructions/forms/multifunds.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

class MultiFundDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("5"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/5")));
        SetAccountMode(3);
        RefreshMemStore(QStringLiteral("topfundright,tsysparameter,tdictionary"));
    }
    void TearDown() override
    {
        form_.reset();
        SetAccountMode(1);
        ViewDesk::TearDown();
    }
    instructions::TfrmMultiFunds* OpenShown()
    {
        form_ = std::make_unique<instructions::TfrmMultiFunds>();
        form_->show();
        return form_.get();
    }
    // The security and the direction, each checked as leaving its field does.
    static void Enter(instructions::TfrmMultiFunds* f, const char* interCode, const char* direction)
    {
        f->BcStockCode1->SetInterCode(QString::fromLatin1(interCode));
        ASSERT_TRUE(f->BcStockCode1Validate());
        f->fmEntrustDirection->SetValue(QString::fromLatin1(direction));
        ASSERT_TRUE(f->fmEntrustDirectionValidate());
    }
    QStringList Requests(const QString& service)
    {
        QStringList out;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == service)
                out << e.request;
        return out;
    }
    // Unit rows by combination.
    std::map<int, TTreeRowData*> UnitsByCombi(instructions::TfrmMultiFunds* f)
    {
        std::map<int, TTreeRowData*> out;
        for (TTreeRowData* r : f->Alloc().Rows())
            if (!r->IsGroup)
                out[int(f->Alloc().Value(r, "L_COMBI_ID"))] = r;
        return out;
    }
    std::unique_ptr<instructions::TfrmMultiFunds> form_;
};
