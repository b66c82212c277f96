// "打印划款单" on the desk against the demo back office: the slip confirmed in "划款单信息",
// written from the shipped template, shown in "打印预览"; printed, its status and number
// recorded; closed unprinted, nothing changes.
#include "otc/settle/printslip.h"

#include "framework/data/common/progdir.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwedit.h"
#include "orders/services/views/tests/viewdesk.h"
#include "otc/settle/outoleprint.h"
#include "otc/settle/outselectbank.h"
#include "otc/settle/outsettlemg.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace otc;

namespace {

class PrintSlip : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ASSERT_TRUE(out_.isValid());
        const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/templates/outsettle/划款单.dotx");
        const QString here = ProgramFile(QStringLiteral("templates/outsettle/划款单.dotx"));
        QDir().mkpath(QFileInfo(here).absolutePath());
        if (here != shipped)
            QFile::copy(shipped, here);
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
        ActAs(QStringLiteral("1"));
        RefreshMemStore(QStringLiteral("tsysparameter,tdictionary,topmenurights,topfundright,tbusinflag,tstockinfo,"
                                       "tentrustdirection,ttraderival"));
        skin_->dir().writeFile(QStringLiteral("config/printer.ini"), ("[Pdf]\nFile=" + Pdf() + "\n").toUtf8());
    }
    void TearDown() override
    {
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
    QString Pdf() const { return out_.filePath(QStringLiteral("slip.pdf")); }
    static QString Value(const QString& Sql)
    {
        TKWQuery q;
        q.SetSQLText(Sql);
        q.Open();
        return q.RecordCount() ? q.Fields(0).AsString().trimmed() : QStringLiteral("<none>");
    }
    static QString State()
    {
        return Value(QStringLiteral("select nvl(l_paper_no, 0) || '|' || nvl(c_cash_status, '0') from tpendsettle where "
                                    "l_serial_no = 192401")) +
               QLatin1Char('|') + Value(QStringLiteral("select nvl(l_paper_no, 1) from tfundinfo where l_fund_id = 1"));
    }
    // Clicks "打印划款单" on the DVP buy, confirms the payee and answers the preview.
    void Print(TfmOutSettleMg& Desk, bool Printed, QString& Payee, QString& Shown)
    {
        ASSERT_TRUE(Desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
        ASSERT_TRUE(Desk.btnPrint->isEnabled());
        const QString pdf = Pdf();
        testing_support::WhenModal([&, Printed, pdf](QWidget* w) {
            auto* bank = qobject_cast<TfmOutSelectBank*>(w);
            ASSERT_TRUE(bank) << w->metaObject()->className();
            EXPECT_EQ(bank->windowTitle(), QStringLiteral("划款单信息"));
            Payee = bank->edtRevID->text() + QLatin1Char('|') + bank->edtRevAccountName->text();
            testing_support::WhenModal(
                [&, Printed, pdf](QWidget* p) {
                    auto* view = qobject_cast<TfmOutOlePrint*>(p);
                    ASSERT_TRUE(view) << p->metaObject()->className();
                    EXPECT_EQ(view->windowTitle(), QStringLiteral("打印预览"));
                    Shown = view->memoView->toPlainText();
                    if (Printed) {
                        view->cbbPrinters->setCurrentIndex(view->cbbPrinters->findText(pdf));
                        view->cbbPrintersChange();
                        view->btnPrint->click();
                    }
                    view->close();
                },
                w);
            bank->btnOk->click();
        });
        Desk.btnPrint->click();
    }
    QTemporaryDir out_;
};

TEST_F(PrintSlip, APrintedSlipRecordsItsStatusAndNumberAnUnprintedOneNothing)
{
    TfmOutSettleMg desk(nullptr, 0, QString());
    desk.Para[5] = out_.filePath(QStringLiteral("#YYYYMMDD/#BUSINFLAG_#NO.docx"));
    ASSERT_EQ(State(), QStringLiteral("0|0|1"));
    QString payee, shown;
    Print(desk, false, payee, shown);
    EXPECT_EQ(payee, QStringLiteral("2000100010001|恒远稳健增长混合DVP资金户"));
    EXPECT_TRUE(shown.contains(QStringLiteral("壹佰零壹万贰仟伍佰元整"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("1,012,500.00"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("中央国债登记结算有限责任公司"))) << shown.toStdString();
    EXPECT_EQ(State(), QStringLiteral("0|0|1")) << "closed unprinted: no status, no number";

    Print(desk, true, payee, shown);
    EXPECT_TRUE(QFile::exists(Pdf()));
    EXPECT_EQ(State(), QStringLiteral("1|3|2")) << "printed: status 3, slip 1, the counter moved by one";
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    EXPECT_EQ(desk.CurrentRecord().Get("l_paper_no"), QStringLiteral("1")) << "the list read again";
}

}  // namespace
