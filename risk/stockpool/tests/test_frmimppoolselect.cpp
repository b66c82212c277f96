// The import's pool and sheet choice, and the market translation the dimension import uses.
#include "risk/stockpool/frmimppoolselect.h"
#include "risk/stockpool/markettransfer.h"

#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace risk;

// The skin lives from SetUp to TearDown, so each test opens its dialog under a fresh one.
class ImpPoolSelect : public ::testing::Test {
protected:
    void SetUp() override { skin_.emplace(); }
    void TearDown() override { skin_.reset(); }
    std::optional<ProbeSkin> skin_;
};

// Every name starts checked; "反选" and "全选" act on all; "确定" without a check is refused
// with the dialog left open, and with checks answers them.
TEST_F(ImpPoolSelect, ChecksAndTheirRefusal)
{
    TfrmImpPoolSelect dialog;
    dialog.SetItems({QStringLiteral("公司股票池"), QStringLiteral("核心池"), QStringLiteral("重点池")});
    EXPECT_EQ(dialog.CheckedItems().size(), 3);
    QStringList shown;
    int result = -1;
    // exec() blocks until the dialog closes, so every click and check is put into a handler armed
    // beforehand; it runs while the dialog is open.
    testing_support::WhenModalNamed(QStringLiteral("frmImpPoolSelect"), [&](QWidget*) {
        dialog.btnInvert->click();
        EXPECT_TRUE(dialog.CheckedItems().isEmpty());
        // Armed before OK is clicked: the refusal box is modal and holds up the click until it is
        // closed.
        testing_support::WhenModal(
            [&shown](QWidget* box) {
                shown << testing_support::BoxText(box);
                testing_support::CloseBox(box);
            },
            &dialog);
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible()) << "stays open";
        dialog.btnSelectAll->click();
        // The names count from 0, so this drops 核心池 and leaves the first and third, which the
        // dialog must still answer after it has closed.
        dialog.lstPools->item(1)->setCheckState(Qt::Unchecked);
        dialog.btnOK->click();
    });
    result = dialog.exec();
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("请先选择需要导入的股票池"))) << shown[0].toStdString();
    EXPECT_EQ(dialog.CheckedItems(), (QStringList{QStringLiteral("公司股票池"), QStringLiteral("重点池")}));
}

TEST_F(ImpPoolSelect, AnEmptyListSaysSoAndOffersNothingToChoose)
{
    TfrmImpPoolSelect dialog;
    dialog.SetItems({});
    QStringList shown;
    // The box is closed before the buttons are read, and Cancel comes last, since it ends the
    // exec() below with mrCancel.
    testing_support::WhenModal(
        [&](QWidget* box) {
            shown << testing_support::BoxText(box);
            testing_support::CloseBox(box);
            EXPECT_FALSE(dialog.btnOK->isEnabled());
            EXPECT_FALSE(dialog.btnSelectAll->isEnabled());
            EXPECT_FALSE(dialog.btnInvert->isEnabled());
            dialog.btnCancel->click();
        },
        &dialog);
    EXPECT_EQ(dialog.exec(), mrCancel);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("没有任何股票池"))) << shown[0].toStdString();
}

TEST(MarketTransfer, EveryTextComesBackUnchanged)
{
    const TMarketTransfer transfer;
    EXPECT_EQ(transfer.Mode(), QStringLiteral("0"));
    // The null string stands for an empty cell; Qt compares it equal to an empty one, so either
    // would pass.
    for (const QString& text : {QStringLiteral("1"), QStringLiteral("上海"), QStringLiteral("XSHG"), QString()})
        EXPECT_EQ(transfer.Translate(text), text);
}

}  // namespace
