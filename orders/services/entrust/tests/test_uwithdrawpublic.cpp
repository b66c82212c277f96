// Batch-cancel results: reading a reply row, and the list the operator reads.
#include "orders/services/entrust/uwithdrawpublic.h"

#include "orders/services/entrust/tests/orderdesk.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

using namespace orders;
using testing_support::Child;
using testing_support::WhenModal;

namespace {

// Gives each test the reference data the result list looks names up in, and a skin for its dialog.
// The result set is a static that outlives a test, so it is emptied on both sides.
class WithdrawResults : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tasset,tfundinfo,tcompanyinfo"));
        skin_.emplace();
        WithDrawOutSet().clear();
    }
    void TearDown() override
    {
        // The reverse of the set-up order: results, then skin, then the desk.
        WithDrawOutSet().clear();
        skin_.reset();
        OrderDesk::TearDown();
    }
    // Appends one result to the shared set. The order of the calls matters, because the list shows
    // failures in reverse of it.
    static void Add(int code, const char* msg, const char* inter, const char* dir, int amount)
    {
        auto r = std::make_unique<TOUT_MULTIENTR_CANCEL>();
        r->ErrCode = code;
        r->ErrMsg = QString::fromUtf8(msg);
        r->vc_inter_code = QString::fromLatin1(inter);
        r->c_entrust_dir = QString::fromLatin1(dir);
        r->l_asset_id = 11;
        r->l_cancel_amount = amount;
        WithDrawOutSet().push_back(std::move(r));
    }
    // Optional, so that the skin can be built after the desk is set up and dropped before the desk
    // is torn down.
    std::optional<ProbeSkin> skin_;
};

TEST_F(WithdrawResults, ReadsARowWithThousandsSeparators)
{
    TBiz2Packer p;
    p.BeginPack();
    // The columns are all strings, so the reader has to parse the numbers: "1,001" gives 1001, and
    // "x" gives 0 without failing the row.
    for (const char* f : {"ErrCode", "ErrMsg", "l_entrust_serial_no", "vc_inter_code", "l_cancel_amount"})
        p.AddStrField(f, 20);
    p.FindField("ErrCode")->SetValue(QStringLiteral("1,001"));
    p.FindField("ErrMsg")->SetValue(QStringLiteral("已成交"));
    p.FindField("l_entrust_serial_no")->SetValue(QStringLiteral("12,345"));
    p.FindField("vc_inter_code")->SetValue(QStringLiteral("600000SS"));
    p.FindField("l_cancel_amount")->SetValue(QStringLiteral("x"));
    p.EndPack();
    TBiz2Unpacker u;
    u.Open(p.GetBuffer(), p.GetLength());
    TOUT_MULTIENTR_CANCEL r;
    ASSERT_TRUE(UnpackWithdrawResults(r, &u));
    EXPECT_EQ(r.ErrCode, 1001);
    EXPECT_EQ(r.l_entrust_serial_no, 12345);
    EXPECT_EQ(r.l_cancel_amount, 0) << "not a number";
    EXPECT_EQ(r.vc_inter_code, QStringLiteral("600000SS"));
    // One row was packed, so a single step leads past the end.
    u.Next();
    EXPECT_FALSE(UnpackWithdrawResults(r, &u)) << "past the end";
    EXPECT_FALSE(UnpackWithdrawResults(r, nullptr));
}

TEST_F(WithdrawResults, FailuresComeFirstNewestTopmost)
{
    ShowWithdrawResults();  // empty: nothing opens (a dialog would hang the test)
    Add(0, "", "600000SS", "1", 1000);
    Add(11, "已成交", "600036SS", "2", 200);
    Add(12, "已撤销", "600000SS", "1", 300);
    QString sub, caption;
    QStringList rows;
    // Everything is copied out while the dialog is open; the click at the end lets
    // ShowWithdrawResults return.
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TfrmErrorDlg*>(w);
        sub = dlg->lblSecTitle->text();
        caption = w->windowTitle();
        // Column 5 holds the reason when the account takes one column. With a separate unit column
        // the reason would be in column 6.
        for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r)
            rows << dlg->cdsListMsg->index(r, 5).data().toString();
        Child<QPushButton>(w, "btnEnter")->click();
    });
    ShowWithdrawResults();
    EXPECT_EQ(sub, QStringLiteral("共撤销1笔委托成功，2笔委托失败。"));
    EXPECT_EQ(caption, QStringLiteral("撤单部分成功"));
    // Added as 0, 11, 12 and listed as 12, 11, 0; the success has an empty reason.
    EXPECT_EQ(rows, (QStringList{"(12)已撤销", "(11)已成交", ""}));
}

}  // namespace
