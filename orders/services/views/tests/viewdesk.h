#pragma once
// The demo desk of a real back office with a skinned program folder, for the view windows.

#include "orders/services/entrust/tests/orderdesk.h"

#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"

#include <QDir>

#include <optional>

class ViewDesk : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tcompanyinfo,toperator,tbondproperty,tcurrencyinfo"));
        skin_.emplace();
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2")));
    }
    void TearDown() override
    {
        skin_.reset();
        OrderDesk::TearDown();
    }
    std::optional<ProbeSkin> skin_;
};

// Only the skinned program folder, for windows that read nothing from the back office.
class SkinnedView : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::host::ResetHost();
        QDir().mkpath(skin_.dir().file(QStringLiteral("UserData/2")));
    }
    void TearDown() override { testing_support::host::ResetHost(); }
    ProbeSkin skin_;
};
