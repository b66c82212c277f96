// The ticket handed between the mini ticket and the compact forms, and the read-only figures
// an entry form docks.

#include "futures/services/frmfuturereadinfo.h"
#include "futures/services/minientrustinfo.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using futures::TMiniEntrustInfo;

// A compact form as far as the hand-over goes: what it was given, what it gives.
class CompactForm : public QWidget, public futures::TMiniEntrustForm {
public:
    void WriteMiniEntrustInfo(TMiniEntrustInfo& Info) override { Info.Assign(ticket); }
    void LoadMiniEntrustInfo(const TMiniEntrustInfo& Info) override
    {
        loaded = Info;
        ++loads;
    }
    TMiniEntrustInfo ticket, loaded;
    int loads = 0;
};

TEST(MiniEntrustInfo, TravelsOnlyBetweenTheCopyAndARegisteredCompactForm)
{
    TMiniEntrustInfo& copy = futures::GetMiniEntrustInfo();
    EXPECT_EQ(&copy, &futures::GetMiniEntrustInfo()) << "one copy";
    futures::PushMiniEntrustInfoToForm();  // no form registered yet: nothing to reach

    auto first = std::make_unique<CompactForm>();
    first->ticket.FundId = 3;
    first->ticket.ReportCode = QStringLiteral("IF2701");
    first->ticket.Price = 3912.6;
    first->ticket.CodeLocked = true;
    futures::SetMiniEntrustTarget(first.get());
    futures::SetMiniEntrustTarget(nullptr);
    EXPECT_EQ(futures::MiniEntrustTarget(), first.get()) << "nothing keeps the form registered before";
    futures::PullMiniEntrustInfoFromForm();
    EXPECT_EQ(copy.ReportCode, QStringLiteral("IF2701"));
    EXPECT_TRUE(copy.CodeLocked);

    TMiniEntrustInfo mine;
    mine.AssetId = 31;
    mine.Amount = 2;
    mine.Direction = QStringLiteral("1");
    futures::SetMiniEntrustInfo(mine);
    mine.Amount = 9;
    EXPECT_EQ(copy.Amount, 2) << "the caller keeps its own";
    EXPECT_TRUE(copy.ReportCode.isEmpty()) << "every field copied";
    futures::PushMiniEntrustInfoToForm();
    EXPECT_EQ(first->loads, 1);
    EXPECT_EQ(first->loaded.AssetId, 31);

    // A form that is not a compact one, or one that is gone, takes nothing.
    auto plain = std::make_unique<QWidget>();
    futures::SetMiniEntrustTarget(plain.get());
    futures::PushMiniEntrustInfoToForm();
    futures::PullMiniEntrustInfoFromForm();
    EXPECT_EQ(copy.AssetId, 31);
    futures::SetMiniEntrustTarget(first.get());
    first.reset();
    EXPECT_EQ(futures::MiniEntrustTarget(), nullptr);
    futures::PushMiniEntrustInfoToForm();
}

TEST(FutureReadInfo, DocksItsElevenEmptyFiguresIntoThePanel)
{
    QWidget panel;
    futures::TfrmFutureReadInfo* form = futures::CreateFutureReadInfoForm(&panel);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->parentWidget(), &panel);
    EXPECT_EQ(form->Caption(), QStringLiteral("可读信息"));
    const QList<QLineEdit*> edits = form->findChildren<QLineEdit*>();
    EXPECT_EQ(edits.size(), 11);
    for (const QLineEdit* e : edits) {
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_TRUE(e->isReadOnly());
    }
    EXPECT_EQ(form->ledtFuturesBalance->whatsThis(), QStringLiteral("en_futures_balance"));
}

}  // namespace
