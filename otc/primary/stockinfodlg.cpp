/*
 * Lets the user set the latest price of one security and writes it back to the base data. setupUi
 * builds the fields and keeps OK from closing the dialog by itself; SetLatestPriceUse must then be
 * called, since it loads the security into the members that btnOkClick later sends. On success the
 * shared copy is refreshed and the dialog ends with mrOk, leaving the price in LatestPrice for the
 * caller; on failure it stays open.
 */
#include "otc/primary/stockinfodlg.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace otc {

namespace {

TBcEdit* NewEdit(QWidget* Parent, const char* Name, const QString& Caption, TKwEditKind Kind,
                 const QString& Unit = QString())
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetLabelWidth(90);
    e->ValueEdit()->SetKind(Kind);
    if (!Unit.isEmpty()) {
        e->SetUnitCaption(Unit);
        e->SetUnitVisible(true);
    }
    return e;
}

// Sets both switches, so opening a field again takes both, as SetLatestPriceUse does for the
// price.
void Grey(TBcEdit* Edit)
{
    Edit->setEnabled(false);
    Edit->SetReadOnly(true);
}

}  // namespace

TfrmStockInfoDlg::TfrmStockInfoDlg(QWidget* Owner) : TBaseDialogFrm(Owner)
{
    setupUi();
}

void TfrmStockInfoDlg::setupUi()
{
    setObjectName(QStringLiteral("frmStockInfoDlg"));
    SetCaption(QStringLiteral("维护"));
    lblTitleName->hide();
    lblTitle = new QLabel(QStringLiteral("证券代码维护"), pnlTitleArea);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->move(12, 4);
    lblTitleDetail = new QLabel(QStringLiteral("更新证券的最新价格"), pnlTitleArea);
    lblTitleDetail->setObjectName(QStringLiteral("lblTitleDetail"));
    lblTitleDetail->move(24, 22);
    auto* grid = new QGridLayout(pnlMainArea);
    edtReportCode = NewEdit(pnlMainArea, "edtReportCode", QStringLiteral("证券代码"), TKwEditKind::keString);
    edtReportCode->ValueEdit()->setMaxLength(10);
    edtReportCode->setEnabled(false);
    edtStockName = NewEdit(pnlMainArea, "edtStockName", QStringLiteral("证券名称"), TKwEditKind::keString);
    edtStockName->ValueEdit()->setMaxLength(100);
    edtTotalAmount = NewEdit(pnlMainArea, "edtTotalAmount", QStringLiteral("发行量"), TKwEditKind::keInteger,
                             QStringLiteral("万张(股)"));
    edtTotalAmount->ValueEdit()->SetMax(99999999);
    edtLatestPrice = NewEdit(pnlMainArea, "edtLatestPrice", QStringLiteral("最新价"), TKwEditKind::keNumeric,
                             QStringLiteral("元"));
    edtLatestPrice->ValueEdit()->SetNumericPrec(4);
    edtLatestPrice->ValueEdit()->SetMinAllow(true);
    edtLatestPrice->ValueEdit()->SetMin(0);
    edtLatestPrice->ValueEdit()->SetMax(999999);
    edtLatestPrice->AllowEmpty = false;
    edtInterCode = NewEdit(pnlMainArea, "edtInterCode", QStringLiteral("证券内码"), TKwEditKind::keString);
    edtInterCode->ValueEdit()->setMaxLength(8);
    edtInterCode->setEnabled(false);
    edtActualCode = NewEdit(pnlMainArea, "edtActualCode", QStringLiteral("实际证券代码"), TKwEditKind::keString);
    edtActualCode->hide();
    pnlBond = new QWidget(pnlMainArea);
    pnlBond->setObjectName(QStringLiteral("pnlBond"));
    pnlBond->hide();
    grid->addWidget(edtReportCode, 0, 0);
    grid->addWidget(edtInterCode, 0, 1);
    grid->addWidget(edtStockName, 1, 0, 1, 2);
    // The latest price moved up beside the issue amount in this use.
    grid->addWidget(edtTotalAmount, 2, 0);
    grid->addWidget(edtLatestPrice, 2, 1);
    grid->addWidget(edtActualCode, 3, 0);
    grid->addWidget(pnlBond, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    btnEnter->setText(QStringLiteral("确定(&O)"));
    btnCancel->setText(QStringLiteral("取消(&C)"));
    // With mrNone the button doesn't close the dialog by itself; btnOkClick does that after the
    // write has succeeded.
    SetModalResult(btnEnter, mrNone);
    connect(btnEnter, &QPushButton::clicked, this, [this] { btnOkClick(); });
    SetClientSize(520, 553 - 44);
}

// The code is kept even when no row is found; the other members then hold what they had, at first
// an empty name and report code, amount 0 and market 5. The price entry starts at 100.0000 in
// either case.
void TfrmStockInfoDlg::SetLatestPriceUse(const QString& Code)
{
    InterCode = Code;
    edtInterCode->SetValue(Code);
    TKwDataSet q;
    q.SetSyncReq(true);
    // Fields are read by position below, so a change of this column list has to be carried into
    // the Fields numbers; nvl turns a missing price or amount into 0.
    q.SetSQLText(QStringLiteral("select vc_report_code, c_market_no, vc_stock_name, c_stock_type, c_asset_class, "
                                "nvl(en_last_price, 0), nvl(l_total_amount, 0), vc_actual_code from tstockinfo where "
                                "vc_inter_code = :code"));
    q.ParamByName(QStringLiteral("code")).Value = Code;
    q.Open();
    if (!q.IsEmpty()) {
        ReportCode = q.Fields(0).AsString().trimmed();
        MarketNo = q.Fields(1).AsString().trimmed();
        StockName = q.Fields(2).AsString().trimmed();
        TotalAmount = q.Fields(6).AsInteger();
        edtReportCode->SetValue(ReportCode);
        edtStockName->SetValue(StockName);
        edtLatestPrice->SetValue(FormatFloatMask(q.Fields(5).AsFloat(), u"#####0.0000"));
        // Whole units of 10,000, cut and not rounded: 123,456 gives 12.3456 and shows 12. The
        // small addend keeps a quotient that floating point puts just under a whole number from
        // losing a unit.
        edtTotalAmount->SetAsInt64(qint64(std::trunc(double(TotalAmount) / 10000 + 0.000001)));
        edtActualCode->SetValue(q.Fields(7).AsString().trimmed());
        for (TBcEdit* e : {edtStockName, edtLatestPrice, edtTotalAmount})
            Grey(e);
    }
    // The one entry of this use.
    edtLatestPrice->SetValue(QStringLiteral("100.0000"));
    edtLatestPrice->setEnabled(true);
    edtLatestPrice->SetReadOnly(false);
}

void TfrmStockInfoDlg::btnOkClick()
{
    edtLatestPrice->ResetValidation();
    if (!edtLatestPrice->Validate() || edtLatestPrice->ValueEdit()->text().trimmed().isEmpty())
        return;
    // Set before the call, so after a failed write it already holds the entered price; mrOk is
    // what tells the caller that it was stored.
    LatestPrice = edtLatestPrice->GetAsFloat();
    TBiz2Packer p;
    p.BeginPack();
    const char* names[] = {"opttype",       "tablename",      "VC_INTER_CODE",  "C_MARKET_NO",
                           "VC_STOCK_NAME", "VC_REPORT_CODE", "L_TOTAL_AMOUNT", "EN_LAST_PRICE"};
    // Fields are declared first and looked up by name afterwards, so a new value needs its name in
    // this list too.
    for (const char* n : names)
        p.AddStrField(n, 120);
    p.FindField("opttype")->SetValue(QStringLiteral("3"));
    p.FindField("tablename")->SetValue(QStringLiteral("TSTOCKINFO"));
    // Text values of the security go through QuotedSql, while the amount and the price are sent as
    // bare numbers: a price of 100 becomes 100.0000.
    p.FindField("VC_INTER_CODE")->SetValue(QuotedSql(InterCode));
    p.FindField("C_MARKET_NO")->SetValue(QuotedSql(MarketNo));
    p.FindField("VC_STOCK_NAME")->SetValue(QuotedSql(StockName));
    p.FindField("VC_REPORT_CODE")->SetValue(QuotedSql(ReportCode));
    // Shown in 万张 and not open here: the stored amount goes back whole, not cut to the shown unit.
    p.FindField("L_TOTAL_AMOUNT")->SetValue(QString::number(TotalAmount));
    p.FindField("EN_LAST_PRICE")->SetValue(QString::number(LatestPrice, 'f', 4));
    p.EndPack();
    TBiz2Unpacker reply;
    // On failure the dialog stays open with the entry kept, so the user can try again.
    if (QString text; CallRecordService(QStringLiteral("svc_bdupdate"), p, reply, text) != 0) {
        ShowErrorBox(text);
        return;
    }
    // Refreshed before the dialog closes, so a caller that goes on after mrOk finds the refresh
    // already requested.
    RefreshSharedTable(QStringLiteral("TStockInfo|") + InterCode);
    done(mrOk);
}

}  // namespace otc
