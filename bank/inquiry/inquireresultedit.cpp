/*
 * Runs the dialog in which an interbank inquiry result is added, modified or checked, for a bond
 * trade, a pledged repo or a credit lending. EditMode, BusinessClass and SourceDataSet have to be
 * set between construction and the first show, which picks the page and fills it from the source
 * row. Validators keep amounts, prices, yields, codes and settlement dates in step, with Filling
 * holding back the price and yield ones while one field writes another. PageValues turns the page
 * into one record in storage units, which WriteResult saves and RunRiskTrial sends to a risk
 * trial. A check ends in btnPassClick or btnRefuseClick instead.
 */
#include "bank/inquiry/inquireresultedit.h"
#include "bank/frame/accountcaption.h"

#include "bank/inquiry/inquireresultsave.h"
#include "bank/instr/repobondmodifydlg.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/inquiryhelpers.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/trusteechecks.h"
#include "orders/services/risk/uriskinterface.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace bank {

namespace cache = instructions::cache;

namespace {

// A pledged-bond line drawn split at "|" under the sections of the list's header.
class TMortgageLineDelegate : public QStyledItemDelegate {
public:
    // The header is only borrowed and must outlive the delegate; here both live under the
    // pledged-bond panel.
    TMortgageLineDelegate(QHeaderView* Header, QObject* Parent) : QStyledItemDelegate(Parent), header_(Header) { }
    // Lets the base class draw background and selection, then writes each field into the span of
    // its header section, so the columns follow the header when it is resized. Fields beyond the
    // last section, and sections without a field, are not drawn.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem o(Option);
        initStyleOption(&o, Index);
        o.text.clear();
        QStyledItemDelegate::paint(Painter, o, Index);
        // The line is kept under Qt::UserRole and not as display text, so the base class has no
        // text of its own to draw.
        const QStringList f = Index.data(Qt::UserRole).toString().split(QLatin1Char('|'));
        Painter->save();
        Painter->setPen(o.palette.color((o.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        for (int i = 0; i < f.size() && i < header_->count(); ++i) {
            // Hidden sections still own a field, so the index keeps field and section aligned even
            // when nothing is drawn for it.
            if (header_->isSectionHidden(i) || header_->sectionSize(i) <= 0 || f[i].isEmpty())
                continue;
            // Two pixels stay free on each side: a section 60 wide starting at 0 gives a text box
            // from 2 with width 56.
            const QRect r(Option.rect.left() + header_->sectionViewportPosition(i) + 2, Option.rect.top(),
                          header_->sectionSize(i) - 4, Option.rect.height());
            // Fields 5 to 7 are the ratio, the face total and the tradable amount; they are
            // right-aligned like their titles in setupUi.
            const int align = (i >= 5 && i <= 7 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            Painter->drawText(r, align, o.fontMetrics.elidedText(f[i], Qt::ElideRight, r.width()));
        }
        Painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // A fixed height of 16 keeps the single sum line within its list, which is limited to 24.
        return {QStyledItemDelegate::sizeHint(Option, Index).width(), 16};
    }

private:
    QHeaderView* header_;
};

// Dates travel as yyyyMMdd integers: 20240105 becomes 5 January 2024, while 0 or another number
// that does not fit the pattern gives an invalid QDate.
QDate DateOf(int D)
{
    return QDate::fromString(QString::number(D), QStringLiteral("yyyyMMdd"));
}

// Reads an edit that may show thousands separators: "1,234.50" gives 1234.5. Empty or unreadable
// text gives 0, so callers that must tell empty from zero look at the text first.
double Num(const TKwEdit* E)
{
    QString t = E->text();
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

// The English locale is fixed so that the separators match what Num strips: 1234.5 with two
// decimals gives "1,234.50", or "1234.50" without grouping. Text from a locale with other
// separators would not read back.
QString Fmt(double V, int Decimals, bool Group = true)
{
    QLocale l(QLocale::English);
    if (!Group)
        l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(V, 'f', Decimals);
}

// "##,##0.####": up to four decimals, trailing zeros dropped.
QString FmtTrim(double V)
{
    // "1,234.5000" is cut to "1,234.5", and "100.0000" loses its zeros and then the bare point to
    // become "100".
    QString t = Fmt(V, 4);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// Decimals of 0 make an integer edit. A Max of 0 sets no upper bound here, which edtBondBalance
// uses because the constructor gives it its own.
TKwEdit* NumEdit(QWidget* P, const char* Name, const char* Caption, int Decimals, double Max, bool Empty = false)
{
    auto* e = new TKwEdit(P);
    e->setObjectName(QLatin1String(Name));
    e->SetKind(Decimals > 0 ? TKwEditKind::keNumeric : TKwEditKind::keInteger);
    if (Decimals > 0)
        e->SetNumericPrec(Decimals);
    e->SetCaption(QString::fromUtf8(Caption));
    if (Max > 0)
        e->SetMax(Max);
    e->AllowEmpty = Empty;
    return e;
}

// A MaxLength of 0 sets no limit; the counterparty trader edits use it because RivalOperatorFits
// checks their length instead.
TKwEdit* TextEdit(QWidget* P, const char* Name, const char* Caption, int MaxLength)
{
    auto* e = new TKwEdit(P);
    e->setObjectName(QLatin1String(Name));
    e->SetKind(TKwEditKind::keString);
    e->SetCaption(QString::fromUtf8(Caption));
    if (MaxLength > 0)
        e->SetMaxLength(MaxLength);
    return e;
}

// Computed dates are shown disabled, since the validators work them out from trade date, speed and
// days.
TKwDateTimePicker* DatePicker(QWidget* P, const char* Name, bool Computed)
{
    auto* d = new TKwDateTimePicker(P);
    d->setObjectName(QLatin1String(Name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setEnabled(!Computed);
    return d;
}

// The interbank directions of a class as picker items ("code|name|flag"): the market's
// direction table holds only the primary-market ones.
void FillDirections(TBaseControl* Picker, const QStringList& Codes)
{
    // Replacing the items may drop the current choice, so it is kept here and set again
    // afterwards.
    const QString kept = Picker->GetValue();
    QStringList items;
    for (const QString& d : Codes)
        if (const REntrustDirection* r = cache::Direction(QStringLiteral("5"), d))
            items << d + QLatin1Char('|') + cache::Text(r->Name) + QLatin1Char('|') + cache::Text(r->Flag);
    Picker->SetItems(items);
    if (!kept.isEmpty())
        Picker->SetValue(kept);
}

// The number arrives as text; text that is not a number yields 0.
int OperatorNo()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed().toInt();
}

}  // namespace

// Only builds the controls and their defaults. The record is filled at the first show, because the
// mode and the source row are not known yet here.
TfrmBankInquireResultEdit::TfrmBankInquireResultEdit(QWidget* Owner) : TKwForm(Owner)
{
    // FormCreate.
    BusinessClass = QStringLiteral("1");
    BusinessDate = GetBusinessDate();
    BondAmountPieces = 0;
    setupUi();
    // setupUi has to run first, as it creates this edit, and it does so without an upper bound.
    edtBondBalance->SetMax(99999999999999.99);
}

// Builds the pages of all three classes, whatever the class, and FormShow later shows one. The
// handlers are attached last, after the controls they reach exist.
void TfrmBankInquireResultEdit::setupUi()
{
    setObjectName(QStringLiteral("frmBankInquireResultEdit"));
    SetCaption(QStringLiteral("交易员询价结果信息"));
    auto* col = new QVBoxLayout(Client());
    lblTitle = new QLabel(Client());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitleDetail = new QLabel(Client());
    lblTitleDetail->setObjectName(QStringLiteral("lblTitleDetail"));
    col->addWidget(lblTitle);
    col->addWidget(lblTitleDetail);

    const auto page = [&](const char* Name) {
        auto* w = new QWidget(Client());
        w->setObjectName(QLatin1String(Name));
        col->addWidget(w);
        return w;
    };
    // Fills a grid two cells per row, each cell being caption, control and unit. Cell 5 lands in
    // row 2 with its caption in column 3, the control in column 4 and the unit in column 5.
    struct Placer {
        QGridLayout* g;
        QWidget* p;
        int cell = 0;
        void operator()(const QString& Caption, QWidget* W, const QString& Unit = {}, QLabel** Label = nullptr,
                        QLabel** UnitLabel = nullptr)
        {
            const int row = cell / 2, c = cell % 2 * 3;
            auto* l = new QLabel(WithAccountCaption(Caption), p);
            g->addWidget(l, row, c);
            g->addWidget(W, row, c + 1);
            auto* u = new QLabel(Unit, p);
            g->addWidget(u, row, c + 2);
            if (Label)
                *Label = l;
            if (UnitLabel)
                *UnitLabel = u;
            ++cell;
        }
    };
    // Creates the account, combination and direction pickers that each page needs and returns them
    // through the references, with the direction fixed to market 5.
    const auto pickers = [](QWidget* P, const char* Fund, const char* Combi, const char* Dir, TBcFund*& F, TBcCombi*& C,
                            TBcEntrustDirection*& D) {
        F = new TBcFund(P);
        F->setObjectName(QLatin1String(Fund));
        C = new TBcCombi(P);
        C->setObjectName(QLatin1String(Combi));
        D = new TBcEntrustDirection(P);
        D->setObjectName(QLatin1String(Dir));
        D->MarketNo = QStringLiteral("5");
    };
    const auto settle = [](QWidget* P, const char* Name) {
        auto* d = new TBcDictionary(P);
        d->setObjectName(QLatin1String(Name));
        d->DictionaryNo = QStringLiteral("40334");
        return d;
    };

    // Bond trade.
    pnlBondPage = page("pnlBondPage");
    Placer b{new QGridLayout(pnlBondPage), pnlBondPage};
    pickers(pnlBondPage, "fmBondFund", "fmBondCombi", "fmBondEntrustDirection", fmBondFund, fmBondCombi,
            fmBondEntrustDirection);
    fmBondStockCode = new TBcStockCode(pnlBondPage);
    fmBondStockCode->setObjectName(QStringLiteral("fmBondStockCode"));
    fmBondStockCode->SetMarketLimit(QStringLiteral("5"));
    fmBondSettleType = settle(pnlBondPage, "fmBondSettleType");
    edtBondInquireAmount = NumEdit(pnlBondPage, "edtBondInquireAmount", "指令数量", 0, 100000000000.0);
    edtBondInquireAmount->CommaUsed = true;
    edtBondClearPrice = NumEdit(pnlBondPage, "edtBondClearPrice", "净价价格", 4, 10000000);
    edtBondRatio = NumEdit(pnlBondPage, "edtBondRatio", "到期收益率", 4, 1000);
    // A yield may be negative, so the lower bound is opened as far as the upper one.
    edtBondRatio->SetMin(-1000);
    edtBondRatio->SetMaxAllow(false);
    edtBondBalance = NumEdit(pnlBondPage, "edtBondBalance", "全价金额", 2, 0);
    // Computed from price, interest and quantity; the button made below unlocks it for typing.
    edtBondBalance->setEnabled(false);
    // With one character and a maximum of 1, only T+0 and T+1 can be entered.
    edtBondSettleSpeed = NumEdit(pnlBondPage, "edtBondSettleSpeed", "清算速度", 0, 1);
    edtBondSettleSpeed->SetMaxLength(1);
    kwdtmpckrTradeDate = DatePicker(pnlBondPage, "kwdtmpckrTradeDate", false);
    dtBondSettleDate = DatePicker(pnlBondPage, "dtBondSettleDate", true);
    // The order of the items carries meaning: the index plus 1 is the stored control type.
    cbbPriceControl = new QComboBox(pnlBondPage);
    cbbPriceControl->setObjectName(QStringLiteral("cbbPriceControl"));
    cbbPriceControl->addItems({QStringLiteral("1|按价格控"), QStringLiteral("2|按收益率控")});
    edtBondRivalOp = TextEdit(pnlBondPage, "edtBondRivalOp", "对手方交易员", 0);
    edtBondRemark = TextEdit(pnlBondPage, "edtBondRemark", "备注", 128);
    spbBondBalance = new QToolButton(pnlBondPage);
    spbBondBalance->setObjectName(QStringLiteral("spbBondBalance"));
    spbBondBalance->setText(QStringLiteral("全价金额:"));
    b(QStringLiteral("@JJ@:"), fmBondFund);
    b(QStringLiteral("组合:"), fmBondCombi);
    b(QStringLiteral("证券代码:"), fmBondStockCode);
    b(QStringLiteral("委托方向:"), fmBondEntrustDirection);
    b(QStringLiteral("指令数量:"), edtBondInquireAmount, QStringLiteral("张"), &lblBondInquireAmount, &stxBondAmountUnit);
    b(QStringLiteral("净价价格:"), edtBondClearPrice, QStringLiteral("元/百元面值"));
    b(QStringLiteral("到期收益率:"), edtBondRatio, QStringLiteral("％"), &lblProfitRatio);
    // The caption of this cell is a button, which Placer cannot make. Cell 7 is therefore laid out
    // by hand in row 3, columns 3 to 5, and the counter moved on as Placer would do it.
    b.g->addWidget(spbBondBalance, b.cell / 2, b.cell % 2 * 3);
    b.g->addWidget(edtBondBalance, b.cell / 2, b.cell % 2 * 3 + 1);
    b.g->addWidget(new QLabel(QStringLiteral("元"), pnlBondPage), b.cell / 2, b.cell % 2 * 3 + 2);
    ++b.cell;
    b(QStringLiteral("清算速度: T+"), edtBondSettleSpeed);
    b(QStringLiteral("交易日期:"), kwdtmpckrTradeDate);
    b(QStringLiteral("交割日:"), dtBondSettleDate);
    b(QStringLiteral("结算方式:"), fmBondSettleType);
    b(QStringLiteral("价格控制类型:"), cbbPriceControl);
    b(QStringLiteral("对手方交易员:"), edtBondRivalOp);
    b(QStringLiteral("备注:"), edtBondRemark);

    // Pledged repo.
    pnlHGPage = page("pnlHGPage");
    Placer h{new QGridLayout(pnlHGPage), pnlHGPage};
    pickers(pnlHGPage, "fmHGFund", "fmHGCombi", "fmHGEntrustDirection", fmHGFund, fmHGCombi, fmHGEntrustDirection);
    edtHGDays = NumEdit(pnlHGPage, "edtHGDays", "回购天数", 0, 365);
    edtHGDays->SetMin(0);
    edtHGDays->SetMinAllow(false);
    // Kept hidden: it holds the code found for the entered days, for the repo page and the lending
    // page alike. The trade date validators, the direction check and PageValues read it from here.
    fmRedeemCode = new TBcStockCode(pnlHGPage);
    fmRedeemCode->setObjectName(QStringLiteral("fmRedeemCode"));
    fmRedeemCode->hide();
    stxHGCode = new QLabel(pnlHGPage);
    stxHGCode->setObjectName(QStringLiteral("stxHGCode"));
    edtHGPrice = NumEdit(pnlHGPage, "edtHGPrice", "回购利率", 4, 1000, true);
    // Entered in 万元 with four decimals, so the last place is one yuan.
    edtHGBalance = NumEdit(pnlHGPage, "edtHGBalance", "回购金额", 4, 1000000000);
    edtHGBalance->CommaUsed = true;
    edtHGSettleSpeed = NumEdit(pnlHGPage, "edtHGSettleSpeed", "清算速度", 0, 1);
    kwdtmpckrHGTradeDate = DatePicker(pnlHGPage, "kwdtmpckrHGTradeDate", false);
    dtHGSettleDate1 = DatePicker(pnlHGPage, "dtHGSettleDate1", true);
    dtHGSettleDate2 = DatePicker(pnlHGPage, "dtHGSettleDate2", true);
    fmHGSettleType1 = settle(pnlHGPage, "fmHGSettleType1");
    fmHGSettleType2 = settle(pnlHGPage, "fmHGSettleType2");
    edtHGRivalOp = TextEdit(pnlHGPage, "edtHGRivalOp", "对手方交易员", 0);
    edtHGRemark = TextEdit(pnlHGPage, "edtHGRemark", "备注", 128);
    h(QStringLiteral("@JJ@:"), fmHGFund);
    h(QStringLiteral("组合:"), fmHGCombi);
    h(QStringLiteral("委托方向:"), fmHGEntrustDirection);
    h(QStringLiteral("回购天数:"), edtHGDays, QStringLiteral("天"));
    h(QStringLiteral("回购代码:"), stxHGCode);
    h(QStringLiteral("回购利率:"), edtHGPrice, QStringLiteral("％"));
    h(QStringLiteral("回购金额:"), edtHGBalance, QStringLiteral("万元"));
    h(QStringLiteral("清算速度: T+"), edtHGSettleSpeed);
    h(QStringLiteral("交易日期:"), kwdtmpckrHGTradeDate);
    h(QStringLiteral("首次交割日:"), dtHGSettleDate1);
    h(QStringLiteral("到期交割日:"), dtHGSettleDate2);
    h(QStringLiteral("首次结算方式:"), fmHGSettleType1);
    h(QStringLiteral("到期结算方式:"), fmHGSettleType2);
    h(QStringLiteral("对手方交易员:"), edtHGRivalOp);
    h(QStringLiteral("备注:"), edtHGRemark);

    // Credit lending.
    pnlCreditPage = page("pnlCreditPage");
    Placer c{new QGridLayout(pnlCreditPage), pnlCreditPage};
    pickers(pnlCreditPage, "fmCreditFund", "fmCreditCombi", "fmCreditEntrustDirection", fmCreditFund, fmCreditCombi,
            fmCreditEntrustDirection);
    edtCreditDays = NumEdit(pnlCreditPage, "edtCreditDays", "拆借天数", 0, 365);
    edtCreditDays->SetMin(0);
    edtCreditDays->SetMinAllow(false);
    stxCreditCode = new QLabel(pnlCreditPage);
    stxCreditCode->setObjectName(QStringLiteral("stxCreditCode"));
    edtCreditRate = NumEdit(pnlCreditPage, "edtCreditRate", "拆借利率", 4, 1000);
    // Two decimals of 万元 end at 100 yuan, which is one piece in the stored quantity.
    edtCreditBalance = NumEdit(pnlCreditPage, "edtCreditBalance", "拆借金额", 2, 1000000000);
    edtCreditBalance->CommaUsed = true;
    edtCreditSettleSpeed = NumEdit(pnlCreditPage, "edtCreditSettleSpeed", "清算速度", 0, 1);
    dtpCreditTradeDate = DatePicker(pnlCreditPage, "dtpCreditTradeDate", false);
    dtpCreditSettleDate1 = DatePicker(pnlCreditPage, "dtpCreditSettleDate1", true);
    dtpCreditSettleDate2 = DatePicker(pnlCreditPage, "dtpCreditSettleDate2", true);
    edtCreditRivalOp = TextEdit(pnlCreditPage, "edtCreditRivalOp", "对手方交易员", 0);
    edtCreditRemark = TextEdit(pnlCreditPage, "edtCreditRemark", "备注", 128);
    c(QStringLiteral("@JJ@:"), fmCreditFund);
    c(QStringLiteral("组合:"), fmCreditCombi);
    c(QStringLiteral("委托方向:"), fmCreditEntrustDirection);
    c(QStringLiteral("拆借期限:"), edtCreditDays, QStringLiteral("天"));
    c(QStringLiteral("拆借代码:"), stxCreditCode);
    c(QStringLiteral("拆借利率:"), edtCreditRate, QStringLiteral("％"));
    c(QStringLiteral("拆借金额:"), edtCreditBalance, QStringLiteral("万元"));
    c(QStringLiteral("清算速度: T+"), edtCreditSettleSpeed);
    c(QStringLiteral("交易日期:"), dtpCreditTradeDate);
    c(QStringLiteral("首次结算日:"), dtpCreditSettleDate1);
    c(QStringLiteral("到期还款日:"), dtpCreditSettleDate2);
    c(QStringLiteral("对手方交易员:"), edtCreditRivalOp);
    c(QStringLiteral("备注:"), edtCreditRemark);

    // The pledged bonds.
    pnlRepoBond = page("pnlRepoBond");
    auto* rb = new QVBoxLayout(pnlRepoBond);
    hdrHgBond = new QHeaderView(Qt::Horizontal, pnlRepoBond);
    hdrHgBond->setObjectName(QStringLiteral("hdrHgBond"));
    {
        // Thirteen sections match the thirteen fields of a pledged-bond line. Sections 8 to 11
        // have no title or width because their fields are data for the code, such as the
        // combination number in 9 and the investment type in 11.
        auto* titles = new QStandardItemModel(0, 13, hdrHgBond);
        const struct {
            const char* title;
            int width;
        } sections[] = {{"@JJ@", 60},
                        {"组合", 79},
                        {"投资类型", 70},
                        {"代码", 65},
                        {"名称", 65},
                        {"抵押比例(%)", 78},
                        {"券面总额(万元)", 100},
                        {"可成交金额(万元)", 110},
                        {"", 0},
                        {"", 0},
                        {"", 0},
                        {"", 0},
                        {"托管机构", 72}};
        for (int i = 0; i < 13; ++i) {
            const QString t = QString::fromUtf8(sections[i].title);
            titles->setHeaderData(i, Qt::Horizontal, WithAccountCaption(t));
            if (i >= 5 && i <= 7)
                titles->setHeaderData(i, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        }
        // The sections exist only once the model is set, so widths and hiding come after it. The
        // header view does not take the model over by this call; it frees it as its parent.
        hdrHgBond->setModel(titles);
        for (int i = 0; i < 13; ++i) {
            hdrHgBond->resizeSection(i, sections[i].width);
            hdrHgBond->setSectionHidden(i, sections[i].width == 0);
        }
        // the investment type shows only where the system keeps one per bond
        hdrHgBond->setSectionHidden(2, GetSysParameterText(40301, QStringLiteral("0")).trimmed() != u"1");
    }
    lstHgBond = new QListWidget(pnlRepoBond);
    lstHgBond->setObjectName(QStringLiteral("lstHgBond"));
    // The list does not own its delegate, so the parent passed here is what frees it.
    lstHgBond->setItemDelegate(new TMortgageLineDelegate(hdrHgBond, lstHgBond));
    lsbMortagageRepoSum = new QListWidget(pnlRepoBond);
    lsbMortagageRepoSum->setObjectName(QStringLiteral("lsbMortagageRepoSum"));
    lsbMortagageRepoSum->setMaximumHeight(24);
    // The sum line uses the same header, so its figures stand under the columns they add up.
    lsbMortagageRepoSum->setItemDelegate(new TMortgageLineDelegate(hdrHgBond, lsbMortagageRepoSum));
    // a resized section redraws both lists under it
    connect(hdrHgBond, &QHeaderView::sectionResized, this, [this] {
        lstHgBond->viewport()->update();
        lsbMortagageRepoSum->viewport()->update();
    });
    rb->setSpacing(0);
    rb->addWidget(hdrHgBond);
    rb->addWidget(lstHgBond);
    rb->addWidget(lsbMortagageRepoSum);
    pnlBondOp = new QWidget(pnlRepoBond);
    pnlBondOp->setObjectName(QStringLiteral("pnlBondOp"));
    auto* ops = new QHBoxLayout(pnlBondOp);
    const auto button = [](QWidget* P, QHBoxLayout* L, const char* Name, const char* Caption) {
        auto* x = new QPushButton(QString::fromUtf8(Caption), P);
        x->setObjectName(QLatin1String(Name));
        L->addWidget(x);
        return x;
    };
    btnAdd = button(pnlBondOp, ops, "btnAdd", "增加");
    btnModify = button(pnlBondOp, ops, "btnModify", "修改");
    btnRemove = button(pnlBondOp, ops, "btnRemove", "删除");
    ops->addStretch();
    rb->addWidget(pnlBondOp);
    pnlRepoBond->hide();

    auto* bottom = new QWidget(Client());
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* row = new QHBoxLayout(bottom);
    chkBondInputPara = new QCheckBox(QStringLiteral(" 净价和收益率输入联动"), bottom);
    chkBondInputPara->setObjectName(QStringLiteral("chkBondInputPara"));
    chkBondInputPara->hide();
    row->addWidget(chkBondInputPara);
    row->addStretch();
    kwbtbtnCheckRisk = button(bottom, row, "kwbtbtnCheckRisk", "试算风控");
    btnPass = button(bottom, row, "btnPass", "复核通过");
    btnRefuse = button(bottom, row, "btnRefuse", "复核拒绝");
    btnOk = button(bottom, row, "btnOk", "确定");
    btnCancel = button(bottom, row, "btnCancel", "取消");
    col->addWidget(bottom);

    // Handlers.
    fmBondFund->OnChange = [this](QObject*) {
        // A combination belongs to an account, so each page reloads its combinations for the
        // account just chosen.
        fmBondCombi->FundIds = fmBondFund->GetValue();
        fmBondCombi->RefreshItems();
    };
    fmHGFund->OnChange = [this](QObject*) {
        fmHGCombi->FundIds = fmHGFund->GetValue();
        fmHGCombi->RefreshItems();
    };
    fmCreditFund->OnChange = [this](QObject*) {
        fmCreditCombi->FundIds = fmCreditFund->GetValue();
        fmCreditCombi->RefreshItems();
    };
    // Quantity and price share one validator, which tells them apart by the sender.
    edtBondInquireAmount->OnValidate = [this](QWidget* S, bool& Ok) { Ok = edtBondClearPriceValidate(S); };
    edtBondClearPrice->OnValidate = [this](QWidget* S, bool& Ok) { Ok = edtBondClearPriceValidate(S); };
    edtBondRatio->OnValidate = [this](QWidget*, bool& Ok) { Ok = edtBondRatioValidate(); };
    edtBondBalance->OnValidate = [this](QWidget*, bool& Ok) {
        // Only an amount opened for typing is reformatted; a computed one already has two
        // decimals.
        if (edtBondBalance->isEnabled() && !edtBondBalance->text().trimmed().isEmpty())
            edtBondBalance->setText(Fmt(Num(edtBondBalance), 2));
        Ok = true;
    };
    edtBondSettleSpeed->OnValidate = [this](QWidget*, bool& Ok) {
        // The speed moves the settlement date, which the price and yield calculation takes as
        // input, so with the link on the price's validation is reset as well.
        UpdateBondSettleDate();
        if (chkBondInputPara->isChecked())
            edtBondClearPrice->ResetValidation();
        Ok = true;
    };
    kwdtmpckrTradeDate->OnValidate = [this](QWidget*, bool& Ok) { Ok = kwdtmpckrTradeDateValidate(); };
    kwdtmpckrHGTradeDate->OnValidate = [this](QWidget*, bool& Ok) {
        Ok = TradeDateValidate(kwdtmpckrHGTradeDate, edtHGSettleSpeed, dtHGSettleDate1, dtHGSettleDate2, "首次交割日",
                               "到期交割日");
    };
    edtHGSettleSpeed->OnValidate = [this](QWidget*, bool& Ok) {
        // No trade date is passed, so the two settlement dates are worked out again without
        // testing the trade date.
        Ok = TradeDateValidate(nullptr, edtHGSettleSpeed, dtHGSettleDate1, dtHGSettleDate2, "首次交割日", "到期交割日");
    };
    dtpCreditTradeDate->OnValidate = [this](QWidget*, bool& Ok) {
        Ok = TradeDateValidate(dtpCreditTradeDate, edtCreditSettleSpeed, dtpCreditSettleDate1, dtpCreditSettleDate2,
                               "首次结算日", "到期还款日");
    };
    edtCreditSettleSpeed->OnValidate = [this](QWidget*, bool& Ok) {
        Ok = TradeDateValidate(nullptr, edtCreditSettleSpeed, dtpCreditSettleDate1, dtpCreditSettleDate2, "首次结算日",
                               "到期还款日");
    };
    edtHGDays->OnValidate = [this](QWidget*, bool& Ok) { Ok = edtHGDaysValidate(edtHGDays); };
    edtCreditDays->OnValidate = [this](QWidget*, bool& Ok) { Ok = edtHGDaysValidate(edtCreditDays); };
    // The due date depends on the days but is also worked out by the speed's validator, so a
    // change of days resets that validation.
    connect(edtHGDays, &QLineEdit::textChanged, this, [this] { edtHGSettleSpeed->ResetValidation(); });
    connect(edtCreditDays, &QLineEdit::textChanged, this, [this] { edtCreditSettleSpeed->ResetValidation(); });
    edtHGBalance->OnValidate = [this](QWidget*, bool& Ok) { Ok = edtBalanceValidate(edtHGBalance, false); };
    edtCreditBalance->OnValidate = [this](QWidget*, bool& Ok) { Ok = edtBalanceValidate(edtCreditBalance, true); };
    // The pointer is captured by value, since the loop variable is gone when the validator runs.
    for (TKwEdit* e : {edtBondRivalOp, edtHGRivalOp, edtCreditRivalOp})
        e->OnValidate = [e](QWidget*, bool& Ok) {
            Ok = RivalOperatorFits(e->text());
            if (!Ok)
                ShowInfoBox(QStringLiteral("对手方交易员不得超过128个汉字字符！"));
        };
    for (TBcEntrustDirection* d : {fmBondEntrustDirection, fmHGEntrustDirection, fmCreditEntrustDirection})
        d->OnValidate = [this, d](QObject*, bool& Ok) {
            // One handler serves three pages: the compared pointer decides which combination and
            // which code go into the rights check. Bonds use their own code, repo and lending the
            // one found from the days.
            const bool bond = d == fmBondEntrustDirection;
            TBcCombi* combi = bond ? fmBondCombi : d == fmHGEntrustDirection ? fmHGCombi : fmCreditCombi;
            const QString code = bond ? fmBondStockCode->GetInterCode() : fmRedeemCode->GetInterCode();
            QString msg;
            // Without a code there is nothing to check the right against, so the direction passes
            // for now. WriteResult validates it again before saving.
            Ok = code.isEmpty() || CheckEntrustRights(combi->GetValue().toInt(), code, d->GetValue(), QString(), msg,
                                                      QStringLiteral("2"), QString());
            if (!Ok)
                ShowMessageBox(msg);
        };
    fmBondStockCode->OnValidate = [this](QWidget*, bool& Ok) {
        // An empty direction list is taken as having no right to trade this class, so the code is
        // refused before anything is read for it.
        if (fmBondEntrustDirection->Items().isEmpty()) {
            ShowInfoBox(QStringLiteral("该证券类别无相关委托方向的权限！"));
            Ok = false;
            return;
        }
        TKwDataSet q;
        // The yield type decides the caption and which yield is computed from a price, so it is
        // read anew for each code accepted here.
        YieldType = SqlValue(QStringLiteral("select c_yield_ratio_type from tbondproperty where vc_inter_code = :c"),
                             {{QStringLiteral("c"), fmBondStockCode->GetInterCode()}})
                        .toString()
                        .trimmed();
        SetYieldLabel();
        // The settlement types on offer depend on both the combination and the bond.
        instructions::FillSettleTypes(fmBondSettleType, fmBondCombi->GetValue().toInt(), fmBondStockCode->GetInterCode());
        Ok = true;
    };
    connect(spbBondBalance, &QToolButton::clicked, this, [this] {
        // A check must not alter the amount, so the button does nothing in mode 5.
        if (EditMode != 5)
            edtBondBalance->setEnabled(!edtBondBalance->isEnabled());
    });
    // The choice is stored at once as an operator parameter, under the same keys from which
    // FormShow reads it.
    connect(chkBondInputPara, &QCheckBox::clicked, this, [this](bool On) {
        SetOperatorParam(QStringLiteral("BankInquire"), QStringLiteral("BankInquireEntrust"),
                         On ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // The form is closed by btnOkClick itself and not here, as a failed check has to keep it open.
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnPass, &QPushButton::clicked, this, [this] {
        btnPassClick();
        done(mrOk);
    });
    connect(btnRefuse, &QPushButton::clicked, this, [this] {
        btnRefuseClick();
        done(mrOk);
    });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(kwbtbtnCheckRisk, &QPushButton::clicked, this, [this] { RunRiskTrial(); });
}

// Returns the trimmed text of a source field, or an empty string when there is no dataset, no row
// or no such field. Numbers read through it then become 0, which the valid date and day range
// checks take as no bound.
QString TfrmBankInquireResultEdit::Src(const char* Field) const
{
    if (!SourceDataSet || SourceDataSet->IsEmpty())
        return {};
    TKwField* f = SourceDataSet->FindField(QString::fromLatin1(Field));
    return f ? f->AsString().trimmed() : QString();
}

void TfrmBankInquireResultEdit::InitEditControls()
{
    // The default is 1: with the parameter absent, the totals are not held against the
    // instruction's limit.
    SkipLimitCheck = GetSysParameterText(60452, QStringLiteral("1")).trimmed() == u"1";
    const QDate today = DateOf(BusinessDate);
    dtBondSettleDate->setDate(today);
    kwdtmpckrTradeDate->setDate(today);
    // Loads the account, direction and settlement pickers. The combinations are not in this list
    // because they are loaded for a chosen account.
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{fmBondFund, fmBondEntrustDirection, fmBondSettleType,
                                                                fmHGFund, fmHGEntrustDirection, fmHGSettleType1,
                                                                fmHGSettleType2, fmCreditFund, fmCreditEntrustDirection})
        p->RefreshItems();
    // These calls come after RefreshItems, which loads the pickers' standard items, and replace
    // them with the codes each page uses.
    FillDirections(fmBondEntrustDirection, {QStringLiteral("3"), QStringLiteral("4")});
    FillDirections(fmHGEntrustDirection, {QStringLiteral("5"), QStringLiteral("6")});
    FillDirections(fmCreditEntrustDirection, {QStringLiteral("5"), QStringLiteral("6")});
    // Style 1 enters face value in 万元, any other style pieces of 100 yuan face. Both maxima are
    // the same size: 1,000,000,000 万元 times 100 is 100,000,000,000 pieces.
    const bool face = AmountInputStyle == u"1";
    lblBondInquireAmount->setText(face ? QStringLiteral("券面总额:") : QStringLiteral("指令数量:"));
    edtBondInquireAmount->SetCaption(face ? QStringLiteral("券面总额") : QStringLiteral("指令数量"));
    stxBondAmountUnit->setText(face ? QStringLiteral("万元") : QStringLiteral("张"));
    edtBondInquireAmount->SetMax(face ? 1000000000.0 : 100000000000.0);
    // The business date stands in all of these until a record or a validator sets them, so none
    // starts with a date unrelated to the trade.
    for (TKwDateTimePicker* d : {kwdtmpckrHGTradeDate, dtHGSettleDate1, dtHGSettleDate2, dtpCreditTradeDate,
                                 dtpCreditSettleDate1, dtpCreditSettleDate2})
        d->setDate(today);
}

void TfrmBankInquireResultEdit::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // A window can receive this event again, for example after being hidden; filling it a second
    // time would overwrite what the operator typed.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

// Prepares the form in a fixed order: pages by class, control defaults, the record, then locks,
// buttons and titles by mode. The pledged-bond panel has to be shown or hidden before
// FillTermPage, which asks whether it is visible. The defaults must precede the record, since they
// would overwrite its dates.
void TfrmBankInquireResultEdit::FormShow()
{
    // Layout by class.
    pnlBondPage->setVisible(BusinessClass == u"1");
    pnlHGPage->setVisible(BusinessClass == u"2");
    pnlCreditPage->setVisible(BusinessClass == u"3");
    // The pledged bonds appear only for a repo and only when parameter 10601 is 1; without them no
    // bonds are loaded or written.
    const bool mortgages = BusinessClass == u"2" &&
                           GetSysParameterText(10601, QStringLiteral("0")).trimmed() == QLatin1String("1");
    pnlRepoBond->setVisible(mortgages);
    if (BusinessClass == u"1") {
        chkBondInputPara->show();
        QString link;
        GetOperatorParam(QStringLiteral("BankInquire"), QStringLiteral("BankInquireEntrust"), QStringLiteral("0"), link);
        chkBondInputPara->setChecked(link.trimmed() == u"1");
    }
    // The controls' defaults before a record fills them.
    InitEditControls();
    // Add, modify and check start from the source row; the change handlers keep still while it
    // fills.
    Filling = true;
    if (EditMode == 1 || EditMode == 2 || EditMode == 5) {
        if (BusinessClass == u"1")
            FillBondPage();
        else
            FillTermPage(BusinessClass == u"3");
    }
    // Left on, this flag would make the price, quantity and yield validators accept everything
    // without computing.
    Filling = false;
    // A check locks the fields and offers pass and refuse instead of OK.
    const bool check = EditMode == 5;
    if (check)
        LockCheckedFields();
    btnOk->setVisible(!check);
    btnPass->setVisible(check);
    btnRefuse->setVisible(check);
    kwbtbtnCheckRisk->show();
    // The captions by the mode; a check names the kind of request.
    if (check) {
        SetCaption(QStringLiteral("银行间询价复核"));
        // 3 is a deletion and 2 a modification; any other value, also a missing one, is titled as
        // an addition.
        const QString op = Src("C_OPERATE_TYPE");
        lblTitle->setText((op == u"3"   ? QStringLiteral("【删除】")
                           : op == u"2" ? QStringLiteral("【修改】")
                                        : QStringLiteral("【新增】")) +
                          QStringLiteral("询价复核"));
        lblTitleDetail->setText(lblTitle->text() + QStringLiteral("的详细信息"));
    } else if (EditMode == 1) {
        SetCaption(QStringLiteral("新增"));
        lblTitle->setText(QStringLiteral("新增交易员询价"));
        lblTitleDetail->setText(QStringLiteral("增加交易员询价的详细信息"));
    } else if (EditMode == 2) {
        SetCaption(QStringLiteral("修改"));
        lblTitle->setText(QStringLiteral("修改交易员询价"));
        lblTitleDetail->setText(QStringLiteral("修改交易员询价的详细信息"));
    }
    adjustSize();
}

// Has to follow each change of YieldType, or the caption names the wrong kind of yield. Types
// other than 1 and 2 get the plain word.
void TfrmBankInquireResultEdit::SetYieldLabel()
{
    lblProfitRatio->setText(YieldType == u"1"   ? QStringLiteral("到期收益率:")
                            : YieldType == u"2" ? QStringLiteral("行权收益率:")
                                                : QStringLiteral("    收益率:"));
}

// Fills the page from the source row. In mode 1 the price, yield and quantity start from the
// instruction's terms; in the other modes the row is a stored result with its own columns, dates
// and remarks.
void TfrmBankInquireResultEdit::FillBondPage()
{
    cbbPriceControl->setCurrentIndex(0);
    fmBondFund->SetValue(Src("L_FUND_ID"));
    fmBondCombi->FundIds = Src("L_FUND_ID");
    // The combinations are loaded for this account before one is set, since the value is picked
    // from that list.
    fmBondCombi->RefreshItems();
    fmBondCombi->SetValue(Src("L_BASECOMBI_ID"));
    const QString code = Src("VC_INTER_CODE");
    if (!code.isEmpty())
        fmBondStockCode->SetInterCode(code);
    // A check changes nothing, so there the picker keeps the list loaded by InitEditControls.
    if (EditMode != 5)
        instructions::FillSettleTypes(fmBondSettleType, Src("L_BASECOMBI_ID").toInt(), code);
    fmBondEntrustDirection->SetValue(Src("C_ENTRUST_DIRECTION"));
    if (EditMode == 1) {
        edtBondClearPrice->setText(FmtTrim(Src("EN_NET_PRICE").toDouble()));
        // Kept beside the edit because the price validator compares the computed yield with this
        // original figure, even after the edit has been overwritten.
        ExpectedYield = Src("EN_RATIO").toDouble();
        edtBondRatio->setText(FmtTrim(ExpectedYield));
        YieldType = Src("C_YIELD_RATIO_TYPE");
        edtBondSettleSpeed->setText(Src("L_SETTLE_SPEED"));
        edtBondInquireAmount->setText(Src("L_INQUIRE_AMOUNT").isEmpty() ? QString()
                                                                        : Fmt(Src("L_INQUIRE_AMOUNT").toDouble(), 0, false));
    } else {
        const int control = Src("C_PRICE_CONTROL_TYPE").toInt();
        // Stored types count from 1 and the box from 0: type 2 selects index 1, and a missing type
        // falls back to index 0 instead of -1.
        cbbPriceControl->setCurrentIndex(std::max(0, control - 1));
        edtBondInquireAmount->setText(Fmt(Src("L_AMOUNT").toDouble(), 0));
        edtBondBalance->setText(Fmt(Src("EN_BALANCE").toDouble(), 2));
        edtBondSettleSpeed->setText(Src("L_LIQUIDATE_SPEED"));
        kwdtmpckrTradeDate->setDate(DateOf(Src("L_TRADE_DATE").toInt()));
        edtBondClearPrice->setText(FmtTrim(Src("EN_PRICE").toDouble()));
        // The stored ratio is a fraction: 0.0325 shows as 3.2500, and PageValues divides by 100
        // again.
        edtBondRatio->setText(Fmt(Src("EN_PROFIT_RATIO").toDouble() * 100, 4));
        dtBondSettleDate->setDate(DateOf(Src("L_FIRST_SETTLE_DATE").toInt()));
        fmBondSettleType->SetValue(Src("C_FIRST_SETTLE_TYPE"));
        edtBondRemark->setText(Src("VC_SUMMARY"));
        edtBondRivalOp->setText(Src("VC_RIVAL_OPERATOR"));
        YieldType = SqlValue(QStringLiteral("select c_yield_ratio_type from tbondproperty where vc_inter_code = :c"),
                             {{QStringLiteral("c"), code}})
                        .toString()
                        .trimmed();
    }
    double amount = Num(edtBondInquireAmount);
    // In style 1 a face value of 500 万元 is 50,000 pieces. The small addition keeps a whole number
    // held as slightly less, such as 499.9999999999, from dropping to 499. The count is set here
    // because the quantity validator does nothing during filling.
    BondAmountPieces = static_cast<std::int64_t>(std::floor(amount + 1e-9)) * (AmountInputStyle == u"1" ? 100 : 1);
    // A bond named by the source row is fixed; the picker stays open only when the row has none.
    fmBondStockCode->SetReadOnly(!fmBondStockCode->GetInterCode().isEmpty());
    SetYieldLabel();
}

// Runs a select of pledged bonds and turns its rows into list lines. The six columns are read by
// position: account, combination, investment type, code, ratio and quantity, so a select passed in
// has to keep that order. SetMortgageLines at the end also replaces the repo amount by the bonds'
// total.
void TfrmBankInquireResultEdit::LoadMortgages(const QString& Sql, const QList<std::pair<QString, QVariant>>& Values)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql + QStringLiteral(" order by vc_inter_code"));
    for (const auto& [n, v] : Values)
        q.ParamByName(n).Value = v;
    q.Open();
    QStringList lines;
    for (int r = 0; r < q.RecordCount(); ++r)
        lines << MortgageBondRow(q.TextAt(r, 0).toInt(), q.TextAt(r, 1).toInt(), q.TextAt(r, 2).trimmed(),
                                 q.TextAt(r, 3).trimmed(), q.TextAt(r, 4).toDouble(), q.TextAt(r, 5).toDouble());
    SetMortgageLines(lines);
}

// Serves repo and lending with one flow by choosing the page's controls first. Mode 1 starts from
// the instruction's terms, the other modes from the stored result. The repo amount is set twice
// where bonds are loaded, as loading them overwrites it.
void TfrmBankInquireResultEdit::FillTermPage(bool Lending)
{
    TBcFund* fund = Lending ? fmCreditFund : fmHGFund;
    TBcCombi* combi = Lending ? fmCreditCombi : fmHGCombi;
    TBcEntrustDirection* dir = Lending ? fmCreditEntrustDirection : fmHGEntrustDirection;
    TKwEdit* days = Lending ? edtCreditDays : edtHGDays;
    TKwEdit* rate = Lending ? edtCreditRate : edtHGPrice;
    TKwEdit* amount = Lending ? edtCreditBalance : edtHGBalance;
    TKwEdit* speed = Lending ? edtCreditSettleSpeed : edtHGSettleSpeed;
    const int decimals = Lending ? 2 : 4;
    fund->SetValue(Src("L_FUND_ID"));
    combi->FundIds = Src("L_FUND_ID");
    combi->RefreshItems();
    combi->SetValue(Src("L_BASECOMBI_ID"));
    dir->SetValue(Src("C_ENTRUST_DIRECTION"));
    // Shared by the three selects below, so that all of them deliver the column order
    // LoadMortgages expects.
    const char* mortgageColumns =
        "select l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount from ";
    if (EditMode == 1) {
        // The lower end of the instruction's day range is the proposal; CheckDaysInRange later
        // tests what was entered against both ends.
        days->setText(Src("L_HG_DAYS1"));
        rate->setText(Fmt(Src("EN_PRICE").toDouble(), 4));
        // In mode 1 the row's amount is shown as it stands, in 万元, whereas the stored results
        // below hold yuan and are divided by 10,000.
        amount->setText(Fmt(Src("EN_INQUIRE_BALANCE").toDouble(), decimals));
        if (!Src("L_SETTLE_SPEED").isEmpty())
            speed->setText(Src("L_SETTLE_SPEED"));
        days->ResetValidation();
        // Zero or missing days have no code to look up, so the lookup waits until the operator
        // enters them.
        if (days->text().toInt() > 0)
            edtHGDaysValidate(days);
        // isVisibleTo asks whether the panel shows inside this form, whatever the state of the
        // form itself.
        if (!Lending && pnlRepoBond->isVisibleTo(this)) {
            LoadMortgages(
                QLatin1String(mortgageColumns) +
                    QStringLiteral("tbankinquirehgmortagage where l_inquire_id = :i and l_modify_index = :m"),
                {{QStringLiteral("i"), Src("L_INQUIRE_ID").toInt()}, {QStringLiteral("m"), Src("L_MODIFY_INDEX").toInt()}});
            // LoadMortgages has put the bonds' total into the amount, so the instruction's own
            // amount is put back.
            amount->setText(Fmt(Src("EN_INQUIRE_BALANCE").toDouble(), decimals));
        }
    } else {
        days->setText(Src("L_HG_DAYS"));
        // Finds the code for the stored days. In these modes it leaves the date pickers alone
        // while Filling is set, and the record's own dates follow below.
        edtHGDaysValidate(days);
        // The days of a stored result cannot be changed here, only its other terms.
        days->setEnabled(false);
        rate->setText(Fmt(Src("EN_PRICE").toDouble(), 4));
        // 50,000,000 yuan gives 5,000.0000 on the repo page and 5,000.00 on the lending page.
        amount->setText(Fmt(Src("EN_BALANCE").toDouble() / 10000, decimals));
        speed->setText(Src("L_LIQUIDATE_SPEED"));
        (Lending ? dtpCreditTradeDate : kwdtmpckrHGTradeDate)->setDate(DateOf(Src("L_TRADE_DATE").toInt()));
        (Lending ? dtpCreditSettleDate1 : dtHGSettleDate1)->setDate(DateOf(Src("L_FIRST_SETTLE_DATE").toInt()));
        (Lending ? dtpCreditSettleDate2 : dtHGSettleDate2)->setDate(DateOf(Src("L_SECOND_SETTLE_DATE").toInt()));
        if (!Lending) {
            fmHGSettleType1->SetValue(Src("C_FIRST_SETTLE_TYPE"));
            fmHGSettleType2->SetValue(Src("C_SECOND_SETTLE_TYPE"));
        }
        (Lending ? edtCreditRemark : edtHGRemark)->setText(Src("VC_SUMMARY"));
        (Lending ? edtCreditRivalOp : edtHGRivalOp)->setText(Src("VC_RIVAL_OPERATOR"));
        if (!Lending && pnlRepoBond->isVisibleTo(this)) {
            // A modification reads the bonds of the result itself, a check those saved with the
            // pending change, found by result and modification number.
            if (EditMode == 2)
                LoadMortgages(QLatin1String(mortgageColumns) +
                                  QStringLiteral("tbankinquireresulthgmortagage where l_inquire_result_id = :r"),
                              {{QStringLiteral("r"), Src("L_INQUIRE_RESULT_ID").toLongLong()}});
            else
                LoadMortgages(QLatin1String(mortgageColumns) +
                                  QStringLiteral("tcheckinquireresultmortagage where l_inquire_result_id = :r and "
                                                 "l_modify_id = :m"),
                              {{QStringLiteral("r"), Src("L_INQUIRE_RESULT_ID").toLongLong()},
                               {QStringLiteral("m"), Src("L_MODIFY_ID").toInt()}});
            // Put back after the loading, for the same reason as in mode 1.
            amount->setText(Fmt(Src("EN_BALANCE").toDouble() / 10000, decimals));
        }
    }
}

// Switches off controls of all three pages without asking for the class, since the pages of the
// other classes are hidden anyway.
void TfrmBankInquireResultEdit::LockCheckedFields()
{
    const auto off = [](QWidget* W) { W->setEnabled(false); };
    for (QWidget* w : std::initializer_list<QWidget*>{
             fmBondStockCode,      edtBondSettleSpeed,   kwdtmpckrTradeDate, edtBondClearPrice, edtBondRatio,
             edtBondInquireAmount, edtBondBalance,       dtBondSettleDate,   edtBondRivalOp,    fmBondSettleType,
             edtBondRemark,        cbbPriceControl,      edtHGDays,          edtHGPrice,        edtHGBalance,
             edtHGSettleSpeed,     kwdtmpckrHGTradeDate, edtHGRivalOp,       fmHGSettleType1,   fmHGSettleType2,
             edtHGRemark,          edtCreditDays,        edtCreditRate,      edtCreditBalance,  edtCreditSettleSpeed,
             dtpCreditTradeDate,   edtCreditRivalOp,     edtCreditRemark})
        off(w);
    pnlBondOp->hide();
    chkBondInputPara->hide();
}

// The list items are the store of the pledged bonds. Sums, conflict checks and the final write
// read them through this method, in list order.
QStringList TfrmBankInquireResultEdit::MortgageLines() const
{
    QStringList lines;
    for (int i = 0; i < lstHgBond->count(); ++i)
        lines << lstHgBond->item(i)->data(Qt::UserRole).toString();
    return lines;
}

// Replaces the whole list and recomputes the sum, so callers change a copy of the lines and pass
// it back. The selection is lost by this.
void TfrmBankInquireResultEdit::SetMortgageLines(const QStringList& Lines)
{
    lstHgBond->clear();
    for (const QString& l : Lines) {
        // The item adds itself to the list given as its parent, which then owns it.
        auto* item = new QListWidgetItem(lstHgBond);
        item->setData(Qt::UserRole, l);
    }
    UpdateMortgageSum();
}

// Keeps the sum line and the repo amount in step with the list. It overwrites whatever amount was
// typed, so a stored or instructed amount has to be set after it.
void TfrmBankInquireResultEdit::UpdateMortgageSum()
{
    double tradable = 0;
    const QStringList lines = MortgageLines();
    const QString sum = MortgageSumLine(lines, &tradable);
    lsbMortagageRepoSum->clear();
    auto* item = new QListWidgetItem(lsbMortagageRepoSum);
    item->setData(Qt::UserRole, sum);
    // An empty list resets the amount to 0 rather than leaving the total of bonds no longer there.
    edtHGBalance->setText(lines.isEmpty() ? QStringLiteral("0") : Fmt(tradable, 4));
}

// Takes a bond from the dialog as "|" text and returns 1 when it was added, 0 when it was refused.
// The tests run in order: field count, duplicate, custodian, dates, then the operator's answer to
// a warning. The list changes only after the last of them.
int TfrmBankInquireResultEdit::AddMortgageBondRow(const QString& Bond)
{
    const QStringList f = Bond.split(QLatin1Char('|'));
    if (f.size() < 7)
        return 0;
    TMortgageBond b;
    b.FundId = f[0].toInt();
    b.CombiId = f[1].toInt();
    b.InvestType = f[2];
    b.InterCode = f[3];
    // Compares the candidate with the lines already listed: -1 means the same bond is there, -2
    // that it would mix two custodians. The lambda lets the helper look up the custodian of a
    // listed code.
    const int conflict = FindMortgageConflict(MortgageLines(), b, instructions::BondTrusteeKind(b.InterCode),
                                              [](const QString& Code) { return instructions::BondTrusteeKind(Code); });
    if (conflict == -1) {
        ShowInfoBox(QStringLiteral("当前选择的抵押券已经存在！"));
        return 0;
    }
    if (conflict == -2) {
        ShowInfoBox(QStringLiteral("不允许质押式回购使用分别托管在两家托管机构的债券进行抵押！"));
        return 0;
    }
    // The bond is tested against the term of the repo, from trade date to due settlement, so these
    // two dates have to be set before bonds are added. WriteResult repeats the test because the
    // dates can change later.
    const TBondDateCheck dates = CheckMortgageBondDates(b.InterCode, DatePickerToInteger(kwdtmpckrHGTradeDate),
                                                        DatePickerToInteger(dtHGSettleDate2), GetAccountCaption());
    if (!dates.Refusal.isEmpty()) {
        ShowMessageBox(QStringLiteral("提示：\r\n") + dates.Refusal);
        return 0;
    }
    // A warning stops only on a no, whereas the refusal above leaves no choice.
    if (!dates.Warning.isEmpty() &&
        !ShowYesNoBox(1, QStringLiteral("提示：\r\n") + dates.Warning + QStringLiteral("\r\n是否继续？")))
        return 0;
    QStringList lines = MortgageLines();
    // The dialog gives percent and 万元, the row builder takes a fraction and pieces: "90" and "500"
    // become 0.9 and 50,000.
    lines << MortgageBondRow(b.FundId, b.CombiId, b.InvestType, b.InterCode, f[4].toDouble() / 100, f[5].toDouble() * 100);
    SetMortgageLines(lines);
    return 1;
}

void TfrmBankInquireResultEdit::PrepareBondDialog(TfrmRepoBondModifyDlg& Dlg) const
{
    // The pledged-bond dialog of the repo window, in its inquiry-result mode.
    Dlg.Mode = 3;
    // The same parameter governs the list's third section, so dialog and list agree on showing the
    // investment type.
    Dlg.ShowInvestType = GetSysParameterText(40301, QStringLiteral("0")).trimmed() == u"1";
    Dlg.EntrustDir = fmHGEntrustDirection->GetValue();
    Dlg.SettleSpeed = edtHGSettleSpeed->text().trimmed();
    // -1 marks days not yet entered, which keeps them apart from a typed 0.
    Dlg.HgDays = edtHGDays->text().trimmed().isEmpty() ? -1 : edtHGDays->text().toInt();
    Dlg.FundId = fmHGFund->GetValue();
    Dlg.CombiId = fmHGCombi->GetValue();
}

// Rows are added from the callback while the dialog is open, so its closing result is not needed.
// The callback's answer tells the dialog whether the bond was accepted.
void TfrmBankInquireResultEdit::btnAddClick()
{
    TfrmRepoBondModifyDlg dlg(this);
    PrepareBondDialog(dlg);
    dlg.OnConfirmBond = [this](const QString& Bond) { return AddMortgageBondRow(Bond) == 1; };
    dlg.exec();
}

// Changes ratio, face total and investment type of the selected line in place. Bond, account and
// combination stay as they are, so the duplicate and custodian tests of an addition are not
// repeated.
void TfrmBankInquireResultEdit::btnModifyClick()
{
    const int row = lstHgBond->currentRow();
    if (row < 0)
        return;
    const QString line = lstHgBond->item(row)->data(Qt::UserRole).toString();
    QStringList f = line.split(QLatin1Char('|'));
    // Fields up to 11 are read and written below, so a line with fewer than the full thirteen is
    // left alone.
    if (f.size() < 13)
        return;
    QString rights;
    // The rights condition is appended to the count, which then gives 0 when the operator may not
    // act on this line's combination, taken from field 9.
    GetRightLimitSQL(rights, QStringLiteral("a.l_combi_id"), QStringLiteral("3"), QStringLiteral("2"), QString());
    if (SqlValue(QStringLiteral("select count(*) from tcombi a where a.l_combi_id = :c") + rights,
                 {{QStringLiteral("c"), f[9].toInt()}})
            .toInt() == 0) {
        ShowInfoBox(QStringLiteral("不能修改！\r\n当前操作员没有对该") + GetAccountCaption() +
                    QStringLiteral("或组合的操作权限！"));
        return;
    }
    TfrmRepoBondModifyDlg dlg(this);
    PrepareBondDialog(dlg);
    dlg.EditRecord = line;
    if (dlg.exec() != mrOk)
        return;
    // Both are already in the units of the line, percent and 万元, so the conversion made in
    // AddMortgageBondRow is not needed here.
    const double ratio = dlg.edtMortagageRatio->GetAsFloat(), face = dlg.edtFaceBalance->GetAsFloat();
    f[5] = QString::number(ratio, 'f', 2);
    f[6] = QString::number(face, 'f', 0);
    // The tradable amount in 万元: a face total of 500 at 90 percent gives 450.0000.
    f[7] = QString::number(face * ratio / 100, 'f', 4);
    // An empty choice keeps the type the line had.
    f[11] = dlg.bcInvestType->GetValue().isEmpty() ? f[11] : dlg.bcInvestType->GetValue();
    QStringList lines = MortgageLines();
    lines[row] = f.join(QLatin1Char('|'));
    SetMortgageLines(lines);
    // Setting the lines cleared the list and with it the selection, so the same row is selected
    // again.
    lstHgBond->setCurrentRow(row);
}

void TfrmBankInquireResultEdit::btnRemoveClick()
{
    const int row = lstHgBond->currentRow();
    if (row < 0 || !ShowYesNoBox(1, QStringLiteral("确定要删除选择的抵押债券吗?")))
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here. The sum must be
    // refreshed afterwards, since nothing else notices the removal.
    delete lstHgBond->takeItem(row);
    UpdateMortgageSum();
}

// Interest per 100 yuan of face, which added to a net price gives the full one. Only bonds whose
// c_net_price is 1 have one; others, and unknown codes, give 0. A speed of 1 takes the next
// interest figure, other speeds the current one.
double TfrmBankInquireResultEdit::GetAccruedInterest(int, const QString& InterCode, int Speed) const
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select case when c_net_price = '1' then nvl(en_bond_interest, 0) else 0 end, case when "
                                "c_net_price = '1' then nvl(en_next_bond_interest, 0) else 0 end from tbondproperty "
                                "where vc_inter_code = :c"));
    q.ParamByName(QStringLiteral("c")).Value = InterCode;
    q.Open();
    if (q.IsEmpty())
        return 0;
    return Speed == 1 ? q.Fields(1).AsFloat() : q.Fields(0).AsFloat();
}

// Full price times pieces, a piece being 100 yuan of face: 99.5 net plus 1.2 interest, times
// 50,000 pieces, gives 5,035,000.00. An empty price or quantity leaves the old amount standing.
// BondAmountPieces must be up to date before the call.
void TfrmBankInquireResultEdit::RecomputeBondBalance()
{
    if (edtBondClearPrice->text().trimmed().isEmpty() || edtBondInquireAmount->text().trimmed().isEmpty())
        return;
    const double full = Num(edtBondClearPrice) + GetAccruedInterest(fmBondFund->GetValue().toInt(),
                                                                    fmBondStockCode->GetInterCode(),
                                                                    edtBondSettleSpeed->text().toInt());
    edtBondBalance->setText(Fmt(full * static_cast<double>(BondAmountPieces), 2));
}

// Validates quantity or price, depending on Sender, and refreshes the full amount. A quantity is
// rounded down, converted to pieces and held against the instruction's limit. A price is tested
// against the minimum spread and, with the link on, gives the yield. A refusal returns before the
// amount is recomputed.
bool TfrmBankInquireResultEdit::edtBondClearPriceValidate(QWidget* Sender)
{
    // While a record is being filled, or the yield validator writes the price, nothing may be
    // recomputed from here.
    if (Filling)
        return true;
    const bool face = AmountInputStyle == u"1";
    if (Sender == edtBondInquireAmount) {
        if (edtBondInquireAmount->isEnabled() && !edtBondInquireAmount->text().trimmed().isEmpty())
            edtBondInquireAmount->setText(Fmt(std::floor(Num(edtBondInquireAmount) + 1e-9), 0));
        const double amount = std::floor(Num(edtBondInquireAmount) + 1e-9);
        BondAmountPieces = static_cast<std::int64_t>(amount) * (face ? 100 : 1);
        if (!SkipLimitCheck) {
            const int inquiry = Src("L_INQUIRE_ID").toInt();
            // The sum covers the inquiry's results except those in status 2 or 3, and so includes
            // the one being modified, whose old quantity is taken out below.
            double sum = SqlValue(QStringLiteral("select nvl(sum(l_amount), 0) from tbankinquireresult where l_inquire_id = "
                                                 ":i and c_status not in ('2', '3')"),
                                  {{QStringLiteral("i"), inquiry}})
                             .toDouble();
            // The table holds pieces while style 1 compares in 万元, so 12,500 pieces count as 125.
            if (face)
                sum = std::floor(sum / 100);
            double limit = 0, total = sum + amount;
            if (EditMode == 2) {
                // The source row of a modification is the result, so the limit comes from the
                // instruction's current record.
                limit = SqlValue(QStringLiteral("select max(l_inquire_amount) from tbankinquire where l_inquire_id = :i and "
                                                "c_inquire_status = '1'"),
                                 {{QStringLiteral("i"), inquiry}})
                            .toDouble();
                if (face)
                    limit = std::floor(limit / 100);
                // With 900 recorded in all, of which this result holds 300, a change to 400 gives
                // 900 + 400 - 300 = 1,000.
                total = sum + amount - Src("L_AMOUNT").toDouble();
            } else {
                // In mode 1 the source row carries the instruction's quantity in the unit of the
                // entry, so it is used without conversion.
                limit = Src("L_INQUIRE_AMOUNT").toDouble();
            }
            const QString refusal = AmountLimitText(face, EditMode == 2, total, limit);
            if (!refusal.isEmpty()) {
                ShowInfoBox(refusal);
                return false;
            }
        }
    }
    // From here the code writes other edits, whose validators must not start a calculation of
    // their own. Each way out below has to clear the flag again.
    Filling = true;
    if (Sender == edtBondClearPrice) {
        if (!instructions::CheckPriceSpread(fmBondStockCode->GetInterCode(), Num(edtBondClearPrice))) {
            ShowMessageBox(QStringLiteral("必须为最小价差的整数倍！"));
            Filling = false;
            return false;
        }
        if (chkBondInputPara->isChecked()) {
            double yield = 0;
            if (YieldType == u"1" || YieldType == u"2")
                yield = instructions::GetBondYield(fmBondStockCode->GetInterCode(), DatePickerToInteger(dtBondSettleDate),
                                                   YieldType, Num(edtBondClearPrice));
            // Speaks up only when the computed yield lies more than 0.0001 below both the yield on
            // screen and the expected one. With 3.5 in both, a computed 3.2 warns and 3.49995 does
            // not. The price is accepted either way.
            if (yield > 0 && Num(edtBondRatio) - yield > 0.0001 && ExpectedYield - yield > 0.0001)
                ShowMessageBox(QStringLiteral("按照债券价格计算的到期收益率[") + Fmt(yield, 4, false) +
                               QStringLiteral("]小于预期收益率[") + FmtTrim(ExpectedYield) + QStringLiteral("]"));
            edtBondRatio->ResetValidation();
            edtBondRatio->setText(Fmt(yield, 4));
        }
    }
    RecomputeBondBalance();
    Filling = false;
    return true;
}

// The reverse of the price path: the yield gives a full price, and taking off the accrued interest
// leaves the net price. Without the link the yield is a plain entry and no other field moves.
bool TfrmBankInquireResultEdit::edtBondRatioValidate()
{
    if (Filling)
        return true;
    Filling = true;
    if (chkBondInputPara->isChecked()) {
        const int fund = fmBondFund->GetValue().toInt();
        const QString code = fmBondStockCode->GetInterCode();
        const double full = instructions::GetBondPrice(fund, code, DatePickerToInteger(dtBondSettleDate), YieldType,
                                                       Num(edtBondRatio));
        // Without a positive price there is nothing to take over, so the entered price stays.
        if (full > 0) {
            edtBondClearPrice->ResetValidation();
            // A full price of 100.7 less 1.2 interest sets 99.5.
            edtBondClearPrice->setText(FmtTrim(full - GetAccruedInterest(fund, code, edtBondSettleSpeed->text().toInt())));
            // The price's own validator is held back by Filling, so the amount is refreshed from
            // here.
            RecomputeBondBalance();
        }
    }
    Filling = false;
    return true;
}

// Settlement is the trade date moved on by the speed in trade days of market 5. A result of 0 or
// less means no date was found, and the picker keeps its old one.
void TfrmBankInquireResultEdit::UpdateBondSettleDate()
{
    const int d = AddTradeDays(DatePickerToInteger(kwdtmpckrTradeDate), edtBondSettleSpeed->text().toInt(),
                               QStringLiteral("5"), 1);
    if (d > 0)
        dtBondSettleDate->setDate(DateOf(d));
}

// Accepts only a trade day of market 5 from the business date up to the instruction's last valid
// date, then moves the settlement date along. Dates compare as integers, since yyyyMMdd orders
// like the calendar.
bool TfrmBankInquireResultEdit::kwdtmpckrTradeDateValidate()
{
    const int d = DatePickerToInteger(kwdtmpckrTradeDate);
    if (d < BusinessDate) {
        ShowMessageBox(QStringLiteral("交易日期不得小于当日！"));
        return false;
    }
    if (!IsTradeDay(d, QStringLiteral("5"))) {
        ShowMessageBox(QStringLiteral("交易日期必须是交易日！"));
        return false;
    }
    const int valid = Src("L_VALID_DATE").toInt();
    // A missing valid date reads as 0 and sets no bound.
    if (valid > 0 && d > valid) {
        ShowMessageBox(QStringLiteral("交易日期不得大于指令有效日期！"));
        return false;
    }
    UpdateBondSettleDate();
    return true;
}

// The day count kept for a code, with type 1 for repo and 6 for lending. max returns one row even
// when nothing matches, so an unknown code gives 0.
int TfrmBankInquireResultEdit::RepoDaysOf(const QString& Code, const QString& Type) const
{
    return SqlValue(QStringLiteral("select max(l_ratio) from thgratio where vc_inter_code = :c and c_parameter_type = :t"),
                    {{QStringLiteral("c"), Code}, {QStringLiteral("t"), Type}})
        .toInt();
}

// Works out first and due settlement for repo and lending. With Trade given, the trade date is
// tested first; a null Trade means only the speed was validated, and the date is read without
// those tests. Returns false when a test fails or the operator declines the fallback; a first date
// already set then stays.
bool TfrmBankInquireResultEdit::TradeDateValidate(TKwDateTimePicker* Trade, TKwEdit* Speed, TKwDateTimePicker* First,
                                                  TKwDateTimePicker* Due, const char* FirstName, const char* DueName)
{
    // The page is told from the speed edit, as Trade may be null.
    const bool lending = Speed == edtCreditSettleSpeed;
    TKwDateTimePicker* tradePicker = Trade ? Trade : lending ? dtpCreditTradeDate : kwdtmpckrHGTradeDate;
    const int trade = DatePickerToInteger(tradePicker);
    if (Trade) {
        if (trade < BusinessDate) {
            ShowMessageBox(QStringLiteral("交易日期不得小于当日！"));
            return false;
        }
        if (!IsTradeDay(trade, QStringLiteral("5"))) {
            ShowMessageBox(QStringLiteral("交易日期必须是交易日！"));
            return false;
        }
        const int valid = Src("L_VALID_DATE").toInt();
        if (valid > 0 && trade > valid) {
            ShowMessageBox(QStringLiteral("交易日期不得大于指令有效日期！"));
            return false;
        }
    }
    // Asks whether to go on in calendar days. A no ends the validation, so that the trade calendar
    // can be maintained first.
    const auto question = [](const char* Name) {
        return ShowYesNoBox(
            1, QStringLiteral("系统计算的 ") + QString::fromUtf8(Name) +
                   QStringLiteral(" 超过交易日维护表中维护的日期范围!\r\n\r\n要按自然日（考虑周末）延伸重新取则选择[是],"
                                  "否则选择[否],先维护交易日信息表."));
    };
    // First settlement is the trade date plus the speed, and due settlement is the first plus the
    // code's days. The order matters, as the second date builds on the first.
    int first = AddTradeDays(trade, Speed->text().toInt(), QStringLiteral("5"), 1);
    // A result of 0 or less means the trade calendar does not reach that far, and the operator
    // decides how to go on.
    if (first <= 0) {
        if (!question(FirstName))
            return false;
        // Going through QDate carries over month ends: 20240131 plus 1 becomes 20240201.
        first = DateOf(trade).addDays(Speed->text().toInt()).toString(QStringLiteral("yyyyMMdd")).toInt();
    }
    First->setDate(DateOf(first));
    // The days come from the code's record and not from the edit, so edtHGDaysValidate must have
    // found the code before.
    const int days = RepoDaysOf(fmRedeemCode->GetInterCode(), lending ? QStringLiteral("6") : QStringLiteral("1"));
    int due = AddTradeDays(first, days, QStringLiteral("5"), 1);
    if (due <= 0) {
        if (!question(DueName))
            return false;
        due = DateOf(first).addDays(days).toString(QStringLiteral("yyyyMMdd")).toInt();
    }
    Due->setDate(DateOf(due));
    return true;
}

// Turns days into a code and sets the dates from it. A known code goes into fmRedeemCode and its
// name onto the page; for an unknown one the service is asked and, if allowed, told to create it.
// That path returns false even when a code was created, so the code is picked up from the
// refreshed tables by a later validation.
bool TfrmBankInquireResultEdit::edtHGDaysValidate(TKwEdit* Days)
{
    const bool lending = Days == edtCreditDays;
    TBcEntrustDirection* dir = lending ? fmCreditEntrustDirection : fmHGEntrustDirection;
    if (dir->Items().isEmpty()) {
        ShowInfoBox(QStringLiteral("该证券类别无相关委托方向的权限！"));
        return false;
    }
    const QString type = lending ? QStringLiteral("6") : QStringLiteral("1");
    const int days = Days->text().toInt();
    // Should several codes share one number of days, min picks the same one each time. It also
    // returns a row when none fits, which reads as empty text.
    QString code = SqlValue(
                       QStringLiteral("select min(a.vc_inter_code) from thgratio a, tstockinfo b where a.vc_inter_code = "
                                      "b.vc_inter_code and b.c_market_no = '5' and a.l_ratio = :d and "
                                      "a.c_parameter_type = :t"),
                       {{QStringLiteral("d"), days}, {QStringLiteral("t"), type}})
                       .toString()
                       .trimmed();
    if (code.isEmpty()) {
        if (codeAdded_) {
            codeAdded_ = false;
            return false;
        }
        try {
            // The same tags serve both calls: AddFlag 0 asks for an existing code, AddFlag 1
            // creates one.
            const QString tags = QStringLiteral("<Days>%1</Days>").arg(days);
            // Lending marks its request with a stock type; a repo sends none.
            const QString kind = lending ? QStringLiteral("<c_stock_type>z</c_stock_type>") : QString();
            QString reply;
            // A value below 0 is a failure. The reply text then goes into the exception and is
            // shown by the handler at the end, which also refuses the days.
            if (CallService(QStringLiteral("svc_addhgcode"), tags + QStringLiteral("<AddFlag>0</AddFlag>") + kind, reply) <
                0)
                throw KwError(QStringLiteral("取回购/拆借代码失败:") + reply);
            TkwPackage found = TkwPackage::CreateFromText(reply);
            QString exist = QStringLiteral("0"), foundCode;
            found.GetValue(QStringLiteral("IsExist"), exist);
            found.GetValue(QStringLiteral("vc_inter_code"), foundCode);
            // An empty answer counts as no, like 0.
            const bool exists = !exist.trimmed().isEmpty() && exist.trimmed() != u"0";
            // Creating codes needs parameter 10105 set to 1; without it an unknown number of days
            // ends here.
            const bool mayAdd = GetSysParameterText(10105, QStringLiteral("0")).trimmed() == u"1";
            if (!mayAdd && !exists) {
                ShowMessageBox(QStringLiteral("该回购天数对应的回购代码不存在"));
                return false;
            }
            // The service knows the code but the query above did not find it, so the operator is
            // offered a refresh of the shared table. The days are refused for now in either case.
            if (exists) {
                if (ShowYesNoBox(1, lending ? QStringLiteral("拆借天数没有维护") : QStringLiteral("回购天数没有维护")))
                    RefreshSharedTable(QStringLiteral("thgratio"));
                return false;
            }
            if (!ShowYesNoBox(1, QStringLiteral("该回购/拆借代码不存在,是否添加此代码信息?")))
                return false;
            if (CallService(QStringLiteral("svc_addhgcode"), tags + QStringLiteral("<AddFlag>1</AddFlag>") + kind, reply) <
                0)
                throw KwError(QStringLiteral("新增回购/拆借代码失败:") + reply);
            TkwPackage added = TkwPackage::CreateFromText(reply);
            exist = QStringLiteral("0");
            added.GetValue(QStringLiteral("IsExist"), exist);
            added.GetValue(QStringLiteral("vc_inter_code"), foundCode);
            // A call that did not fail may still report that no code exists, so the flag is reset
            // and read again from the new reply.
            if (exist.trimmed().isEmpty() || exist.trimmed() == u"0") {
                ShowMessageBox(lending ? QStringLiteral("新增拆借代码失败") : QStringLiteral("新增回购代码失败"));
                return false;
            }
            ShowMessageBox(lending ? QStringLiteral("新增拆借代码成功") : QStringLiteral("新增回购代码成功"));
            // Both tables take part in the lookup above, so both are refreshed for the new code to
            // be found.
            RefreshSharedTable(QStringLiteral("tstockinfo|") + foundCode.trimmed());
            RefreshSharedTable(QStringLiteral("thgratio"));
            return false;
        } catch (const KwError& e) {
            ShowInfoBox(e.message());
            return false;
        }
    }
    // From here on the code is known; the settlement dates, the rights check and PageValues read
    // it from this picker.
    fmRedeemCode->SetInterCode(code);
    // A code missing from the cache is shown as it is instead of by name.
    const RStockinfo* s = cache::Stock(code);
    (lending ? stxCreditCode : stxHGCode)->setText(s ? cache::Text(s->Name) : code);
    TKwDateTimePicker* trade = lending ? dtpCreditTradeDate : kwdtmpckrHGTradeDate;
    TKwDateTimePicker* first = lending ? dtpCreditSettleDate1 : dtHGSettleDate1;
    TKwDateTimePicker* due = lending ? dtpCreditSettleDate2 : dtHGSettleDate2;
    // New days start again from the business date, both when the operator types them and when an
    // addition is filled. While a stored result is being filled, its own dates must not be
    // touched.
    if (!Filling || EditMode == 1) {
        trade->setDate(DateOf(BusinessDate));
        first->setDate(DateOf(BusinessDate));
    }
    const int d = AddTradeDays(DatePickerToInteger(first), RepoDaysOf(code, type), QStringLiteral("5"), 1);
    if (d > 0 && (!Filling || EditMode == 1))
        due->setDate(DateOf(d));
    return true;
}

// Tests an amount in 万元: for lending first that it fits the trade unit, then, unless switched off,
// that the inquiry's results together stay within the instruction.
bool TfrmBankInquireResultEdit::edtBalanceValidate(TKwEdit* Edit, bool Lending)
{
    const double amount = Num(Edit);
    if (Lending) {
        const QString code = fmRedeemCode->GetInterCode();
        const RStockinfo* s = cache::Stock(code);
        const QString direction = fmCreditEntrustDirection->GetValue();
        // Direction 5 is measured by the sell unit, any other by the buy unit. The number is only
        // for the message; a code without stock data is not tested.
        const int unit = s ? (direction == u"5" ? s->SellUnit : s->BuyUnit) : 0;
        // The unit test takes pieces: 1.5 万元 becomes 150. The small addition keeps a product just
        // under a whole number from being cut to the one below.
        if (s && !instructions::CheckInstrTradeUnit(code, direction, static_cast<std::int64_t>(amount * 100 + 1e-6))) {
            ShowInfoBox(LendingUnitText(unit));
            return false;
        }
    }
    if (SkipLimitCheck)
        return true;
    const int inquiry = Src("L_INQUIRE_ID").toInt();
    // The table holds yuan and the edit 万元, hence the division by 10,000 for the sum and, in a
    // modification, for the limit and the old amount.
    const double sum = SqlValue(QStringLiteral("select nvl(sum(en_balance), 0) from tbankinquireresult where l_inquire_id "
                                               "= :i and c_status not in ('2', '3')"),
                                {{QStringLiteral("i"), inquiry}})
                           .toDouble() /
                       10000;
    double limit = 0, total = sum + amount;
    if (EditMode == 2) {
        limit = SqlValue(QStringLiteral("select max(en_inquire_balance) from tbankinquire where l_inquire_id = :i and "
                                        "c_inquire_status = '1'"),
                         {{QStringLiteral("i"), inquiry}})
                    .toDouble() /
                10000;
        // The old amount is part of the sum and comes off: with 5,000 recorded, 2,000 of it from
        // this result, a change to 2,500 gives 5,500.
        total = sum + amount - Src("EN_BALANCE").toDouble() / 10000;
    } else {
        limit = Src("EN_INQUIRE_BALANCE").toDouble();
    }
    const QString refusal = BalanceLimitText(EditMode == 2, total, limit);
    if (!refusal.isEmpty()) {
        ShowInfoBox(refusal);
        return false;
    }
    return true;
}

// Holds the days against the instruction's range, for repo and lending only. A bound of 0 is open:
// with 7 to 14, both 5 and 20 days ask the operator, while 0 to 14 lets 5 through. A yes accepts
// the days as they are.
bool TfrmBankInquireResultEdit::CheckDaysInRange()
{
    if (BusinessClass == u"1")
        return true;
    const bool lending = BusinessClass == u"3";
    TKwEdit* days = lending ? edtCreditDays : edtHGDays;
    const int d = days->text().toInt(), min = Src("L_HG_DAYS1").toInt(), max = Src("L_HG_DAYS2").toInt();
    if ((min > 0 && d < min) || (max > 0 && d > max)) {
        if (!ShowYesNoBox(1, lending ? QStringLiteral("拆借天数不在指令范围之内，是否继续？")
                                     : QStringLiteral("回购天数不在指令范围之内，是否继续？"))) {
            days->setFocus();
            return false;
        }
    }
    return true;
}

// Turns page units into storage units in one place, so that the write and the risk trial start
// from the same record. Bonds give pieces and an amount in yuan; repo and lending turn 万元 into
// pieces of 100 yuan and into yuan.
TInquireResultValues TfrmBankInquireResultEdit::PageValues() const
{
    TInquireResultValues v;
    if (BusinessClass == u"1") {
        v.TradeDate = DatePickerToInteger(kwdtmpckrTradeDate);
        v.FundId = fmBondFund->GetValue().toInt();
        v.CombiId = fmBondCombi->GetValue().toInt();
        v.InterCode = fmBondStockCode->GetInterCode();
        v.Direction = fmBondEntrustDirection->GetValue();
        v.Price = Num(edtBondClearPrice);
        // Taken from the stored count and not from the edit, which may show face value in 万元.
        v.Amount = BondAmountPieces;
        v.Balance = Num(edtBondBalance);
        // 3.25 percent is stored as 0.0325.
        v.ProfitRatio = Num(edtBondRatio) / 100;
        v.PriceControl = QString::number(cbbPriceControl->currentIndex() + 1);
        v.Speed = edtBondSettleSpeed->text().toInt();
        v.FirstSettleType = fmBondSettleType->GetValue();
        v.FirstSettleDate = DatePickerToInteger(dtBondSettleDate);
        v.Summary = edtBondRemark->text();
        v.RivalOperator = edtBondRivalOp->text();
        return v;
    }
    const bool lending = BusinessClass == u"3";
    v.TradeDate = DatePickerToInteger(lending ? dtpCreditTradeDate : kwdtmpckrHGTradeDate);
    v.FundId = (lending ? fmCreditFund : fmHGFund)->GetValue().toInt();
    v.CombiId = (lending ? fmCreditCombi : fmHGCombi)->GetValue().toInt();
    v.InterCode = fmRedeemCode->GetInterCode();
    v.Direction = (lending ? fmCreditEntrustDirection : fmHGEntrustDirection)->GetValue();
    v.Price = Num(lending ? edtCreditRate : edtHGPrice);
    const double amount = Num(lending ? edtCreditBalance : edtHGBalance);
    // 1,234.56 万元 gives 123,456 pieces and, below, 12,345,600 yuan. Rounding is needed because the
    // product may lie just under the whole number.
    v.Amount = static_cast<std::int64_t>(std::llround(amount * 100));
    v.Balance = amount * 10000;
    v.Speed = (lending ? edtCreditSettleSpeed : edtHGSettleSpeed)->text().toInt();
    v.FirstSettleType = lending ? QString() : fmHGSettleType1->GetValue();
    v.FirstSettleDate = DatePickerToInteger(lending ? dtpCreditSettleDate1 : dtHGSettleDate1);
    // Lending has no settlement type controls, so its first type stays empty and its second is a
    // fixed 0.
    v.SecondSettleType = lending ? QStringLiteral("0") : fmHGSettleType2->GetValue();
    v.SecondSettleDate = DatePickerToInteger(lending ? dtpCreditSettleDate2 : dtHGSettleDate2);
    v.HgDays = (lending ? edtCreditDays : edtHGDays)->text().toInt();
    v.Summary = (lending ? edtCreditRemark : edtHGRemark)->text();
    v.RivalOperator = (lending ? edtCreditRivalOp : edtHGRivalOp)->text();
    return v;
}

// The dialog closes only after a completed write. A failed check or a KwError leaves it open with
// the entries intact.
void TfrmBankInquireResultEdit::btnOkClick()
{
    try {
        if (WriteResult())
            done(mrOk);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// Runs the checks, then one statement block, and returns false as soon as a check fails. The
// questions to the operator come before the block, so a no writes no result. Modes other than 1
// and 2 run no block.
bool TfrmBankInquireResultEdit::WriteResult()
{
    // A new result's days outside the instruction's range only when the operator goes on.
    if (EditMode == 1 && !CheckDaysInRange())
        return false;
    // The direction's own checks; a repo settled delivery against payment needs a DVP account at
    // each mortgage's custodian, and a repo amount unlike the mortgages' total only when the
    // operator goes on.
    const bool repo = BusinessClass == u"2";
    if (BusinessClass == u"1") {
        // The right was last tested when the direction was entered. Combination or code may have
        // changed since, so it is tested again.
        fmBondEntrustDirection->ResetValidation();
        if (!fmBondEntrustDirection->Validate())
            return false;
    } else if (repo) {
        const QStringList lines = MortgageLines();
        // Type 3 is delivery against payment; one of the two legs is enough to require the
        // account.
        if (fmHGSettleType1->GetValue() == u"3" || fmHGSettleType2->GetValue() == u"3") {
            for (const QString& l : lines) {
                const TMortgageBond b = MortgageBondOf(l);
                const QString trustee = instructions::BondTrusteeKind(b.InterCode);
                // A bond without a known custodian cannot be held against an account and is passed
                // over.
                if (trustee.isEmpty() || trustee == u"0")
                    continue;
                if (instructions::IsDvpAccountMissing(fmHGCombi->GetValue().toInt(), b.InterCode, QStringLiteral("2"))) {
                    ShowMessageBox(QStringLiteral("抵押券") + l.section(QLatin1Char('|'), 3, 3) + QStringLiteral("为") +
                                   cache::DictionaryText(10075, trustee) + QStringLiteral(",当前指令的资产单元或") +
                                   GetAccountCaption() + QStringLiteral("没有该托管机构的DVP账户，\r\n") +
                                   QStringLiteral("结算方式不能使用“3-券款对付”！"));
                    (fmHGSettleType1->GetValue() == u"3" ? fmHGSettleType1 : fmHGSettleType2)->SetFocus();
                    return false;
                }
            }
        }
        fmHGEntrustDirection->ResetValidation();
        if (!fmHGEntrustDirection->Validate())
            return false;
        double tradable = 0;
        MortgageSumLine(lines, &tradable);
        // Amounts within 0.000001 count as equal, since exact comparison of doubles would ask
        // without need. An empty list has no total to compare with.
        if (!lines.isEmpty() && std::fabs(Num(edtHGBalance) - tradable) > 1e-6 &&
            !ShowYesNoBox(1, QStringLiteral("询价结果的回购金额与抵押券的总可成交金额不相等，是否要继续当前操作？"))) {
            edtHGBalance->setFocus();
            return false;
        }
    } else {
        fmCreditEntrustDirection->ResetValidation();
        if (!fmCreditEntrustDirection->Validate())
            return false;
    }
    // The instruction must still stand.
    const int inquiry = Src("L_INQUIRE_ID").toInt();
    // Holds the inquiry number at first; an addition replaces it by the new result's number once
    // that is written.
    ResultKey = QString::number(inquiry);
    const QVariant status = SqlValue(QStringLiteral("select c_execute_status from tbankinquire where l_inquire_id = :i and "
                                                    "c_inquire_status = '1'"),
                                     {{QStringLiteral("i"), inquiry}});
    // No record in status 1 means the instruction has been withdrawn meanwhile. The value read is
    // also used below to choose the modify block.
    if (!status.isValid()) {
        ShowInfoBox(QStringLiteral("询价序号为") + QString::number(inquiry) + QStringLiteral("的询价指令已经被撤销！"));
        return false;
    }
    // A result that is checked is written under a new modification number.
    const int modifyId = CheckRequired ? NextModifyId(inquiry) : 0;
    // The mortgaged bonds' dates: a refusal stops, a warning asks.
    QList<TMortgageBond> bonds;
    // Bonds are collected only when the panel is in use; otherwise none are handed to the blocks
    // below.
    const bool withBonds = repo && pnlRepoBond->isVisibleTo(this);
    if (withBonds) {
        // The bonds are all tested before anything is shown, so the operator sees the messages
        // together. Warnings are put as a question only when there is no refusal.
        QStringList refusals, warnings;
        for (const QString& l : MortgageLines()) {
            const TMortgageBond b = MortgageBondOf(l);
            bonds << b;
            const TBondDateCheck c = CheckMortgageBondDates(b.InterCode, DatePickerToInteger(kwdtmpckrHGTradeDate),
                                                            DatePickerToInteger(dtHGSettleDate2), GetAccountCaption());
            if (!c.Refusal.isEmpty())
                refusals << c.Refusal;
            if (!c.Warning.isEmpty())
                warnings << c.Warning;
        }
        if (!refusals.isEmpty()) {
            ShowMessageBox(QStringLiteral("提示：\r\n") + refusals.join(QStringLiteral("\r\n")));
            return false;
        }
        if (!warnings.isEmpty() && !ShowYesNoBox(1, QStringLiteral("提示：\r\n") + warnings.join(QStringLiteral("\r\n")) +
                                                        QStringLiteral("\r\n是否继续？")))
            return false;
    }
    // Add, or modify the result of an open instruction or of a completed one.
    const TInquireResultValues v = PageValues();
    const int op = OperatorNo();
    if (EditMode == 1) {
        // The number is drawn before the block runs, so that the same one can be handed back in
        // ResultKey.
        const std::int64_t id = NextResultId();
        AddResultBlock(v, inquiry, id, CheckRequired, modifyId, bonds, op).Run();
        ResultKey = QString::number(id);
    } else if (EditMode == 2) {
        const std::int64_t id = Src("L_INQUIRE_RESULT_ID").toLongLong();
        // Status 1 is an instruction still open, whose result is changed under its own number. Any
        // other status takes the path for completed ones.
        if (status.toString().trimmed() == u"1") {
            // Built first and run afterwards, so that the text of the block can be logged for
            // bonds before it is executed.
            const TBoundBlock b = ModifyOpenBlock(v, inquiry, id, CheckRequired, modifyId, withBonds, bonds, op);
            if (BusinessClass == u"1")
                WriteDebugLog(QStringLiteral("[银行间询价]债券买卖修改复核SQL:") + b.Text());
            b.Run();
        } else {
            // A change written at once takes a new result number. One that waits for a check keeps
            // the old number, and btnPassClick draws the new one when it is passed.
            const std::int64_t newId = CheckRequired ? id : NextResultId();
            ModifyCompletedBlock(v, inquiry, id, CheckRequired, modifyId, newId, withBonds ? bonds : QList<TMortgageBond>{},
                                 op)
                .Run();
        }
    }
    return true;
}

// Passes the pending record: tests its state, asks the operator, tests the limit and then runs one
// block. The limit is tested here too because other results may have been recorded since this one
// was entered.
void TfrmBankInquireResultEdit::btnPassClick()
{
    if (EditMode != 5 || !SourceDataSet || SourceDataSet->IsEmpty())
        return;
    try {
        TCheckRecordKey k;
        k.InquireId = Src("L_INQUIRE_ID").toInt();
        k.ResultId = Src("L_INQUIRE_RESULT_ID").toLongLong();
        k.ModifyId = Src("L_MODIFY_ID").toInt();
        k.Date = Src("L_DATE").toInt();
        k.OperateType = Src("C_OPERATE_TYPE");
        // These three numbers together pick out one check record. The result number is converted
        // explicitly so that it fits a QVariant whatever the platform's type for 64 bits.
        const QList<std::pair<QString, QVariant>> keys{{QStringLiteral("i"), k.InquireId},
                                                       {QStringLiteral("r"), QVariant::fromValue<qlonglong>(k.ResultId)},
                                                       {QStringLiteral("m"), k.ModifyId}};
        // Read from the database and not from the source row, which is out of date if someone else
        // has handled the record meanwhile.
        if (SqlValue(QStringLiteral("select c_status from tcheckbankinquireresult where l_inquire_id = :i and "
                                    "l_inquire_result_id = :r and l_modify_id = :m"),
                     keys)
                .toString()
                .trimmed() != u"1") {
            ShowInfoBox(QStringLiteral("该条复核记录状态不是“待复核”，无法进行复核。\r\n请刷新后再操作。"));
            return;
        }
        if (!ShowYesNoBox(1, QStringLiteral("确定要复核通过该条记录？")))
            return;
        // The instruction's present state goes to the block and decides below whether a
        // modification needs a new result number.
        const QString execute = SqlValue(
                                    QStringLiteral("select max(c_execute_status) from tbankinquire where l_inquire_id = "
                                                   ":i and c_inquire_status = '1'"),
                                    {{QStringLiteral("i"), k.InquireId}})
                                    .toString()
                                    .trimmed();
        // A deletion adds nothing to the total, so it cannot break the limit.
        if (!SkipLimitCheck && k.OperateType != u"3") {
            const bool bond = BusinessClass == u"1";
            const double limit = SqlValue(bond ? QStringLiteral("select max(l_inquire_amount) from tbankinquire where "
                                                                "l_inquire_id = :i and c_inquire_status = '1'")
                                               : QStringLiteral("select max(en_inquire_balance) from tbankinquire where "
                                                                "l_inquire_id = :i and c_inquire_status = '1'"),
                                          {{QStringLiteral("i"), k.InquireId}})
                                     .toDouble();
            // A limit of 0 is taken as none set.
            if (std::fabs(limit) > 1e-9) {
                const QString column = bond ? QStringLiteral("l_amount") : QStringLiteral("en_balance");
                const double sum = SqlValue(
                                       QStringLiteral("select nvl(sum(%1), 0) from tbankinquireresult where l_inquire_id "
                                                      "= :i and c_status not in ('2', '3')")
                                           .arg(column),
                                       {{QStringLiteral("i"), k.InquireId}})
                                       .toDouble();
                // The comparison here is in pieces and yuan, without the 万元 of the entry checks.
                // In style 1 the row's quantity is face value and is turned back: 500 becomes
                // 50,000.
                double value = bond ? Src("L_AMOUNT").toDouble() * (AmountInputStyle == u"1" ? 100 : 1)
                                    : Src("EN_BALANCE").toDouble();
                // The result's present value is already in the sum. With a limit of 100,000 and
                // 80,000 recorded, a change from 30,000 to 45,000 tests 95,000 and passes.
                if (k.OperateType == u"2")
                    value -= SqlValue(QStringLiteral("select nvl(max(%1), 0) from tbankinquireresult where "
                                                     "l_inquire_result_id = :r")
                                          .arg(column),
                                      {{QStringLiteral("r"), QVariant::fromValue<qlonglong>(k.ResultId)}})
                                 .toDouble();
                // Reaching the limit exactly is allowed; the tolerance keeps rounding in the
                // doubles from refusing it.
                if (sum + value - limit > 1e-6) {
                    ShowInfoBox(k.OperateType == u"2"
                                    ? QStringLiteral("修改后的询价总数量(金额)将超出指令限量，不允许复核通过！")
                                    : QStringLiteral("询价总数量(金额)将超出指令限量，不允许复核通过！"));
                    return;
                }
            }
        }
        const bool repo = BusinessClass == u"2";
        // Only a modification under a completed instruction draws a new number; 0 stands for none.
        const std::int64_t newId = k.OperateType == u"2" && execute == u"2" ? NextResultId() : 0;
        PassBlock(k, execute, repo, OperatorNo(), BusinessDate, newId).Run();
        ResultKey = QString::number(k.ResultId);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// Refuses the pending record after the same state test and a question of its own. No limit is
// tested, since a refusal adds nothing to the recorded total.
void TfrmBankInquireResultEdit::btnRefuseClick()
{
    if (EditMode != 5 || !SourceDataSet || SourceDataSet->IsEmpty())
        return;
    try {
        TCheckRecordKey k;
        k.InquireId = Src("L_INQUIRE_ID").toInt();
        k.ResultId = Src("L_INQUIRE_RESULT_ID").toLongLong();
        k.ModifyId = Src("L_MODIFY_ID").toInt();
        k.Date = Src("L_DATE").toInt();
        k.OperateType = Src("C_OPERATE_TYPE");
        if (SqlValue(QStringLiteral("select c_status from tcheckbankinquireresult where l_inquire_id = :i and "
                                    "l_inquire_result_id = :r and l_modify_id = :m"),
                     {{QStringLiteral("i"), k.InquireId},
                      {QStringLiteral("r"), QVariant::fromValue<qlonglong>(k.ResultId)},
                      {QStringLiteral("m"), k.ModifyId}})
                .toString()
                .trimmed() != u"1") {
            ShowInfoBox(QStringLiteral("该条复核记录状态不是“待复核”，无法进行复核。\r\n请刷新后再操作。"));
            return;
        }
        if (!ShowYesNoBox(1, QStringLiteral("确定要复核拒绝该条记录？")))
            return;
        RefuseBlock(k, OperatorNo(), BusinessDate).Run();
        ResultKey = QString::number(k.ResultId);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// Fills a risk request from the page as it stands and runs it, without saving the result. The
// checks of WriteResult are not run first, so the trial judges the figures on screen.
void TfrmBankInquireResultEdit::RunRiskTrial()
{
    const TInquireResultValues v = PageValues();
    const bool bond = BusinessClass == u"1", lending = BusinessClass == u"3";
    orders::IN_RISK r;
    r.c_preinstruction_flag = QStringLiteral("0");
    r.l_daily_instruction_no = r.l_index_daily_modify = r.l_entrust_serial_no = r.l_temp_no = 0;
    r.l_daily_maxamount = 0;
    // The trial is dated by the business date of the chosen fund and not by the form's
    // BusinessDate.
    r.l_begin_date = r.l_end_date = GetFundBusinessDate(v.FundId);
    r.c_risk_type = QStringLiteral("2");
    r.l_fund_id = v.FundId;
    r.l_basecombi_id = v.CombiId;
    // The unit is not on the page; it follows from the combination, or is 0 when the cache does
    // not know that one.
    const RCombi* combi = cache::Combi(v.CombiId);
    r.l_asset_id = combi ? combi->AssetId : 0;
    r.vc_inter_code = v.InterCode;
    r.c_entrust_direction = v.Direction;
    r.l_operator_no = OperatorNo();
    r.c_busin_class = lending ? QStringLiteral("a") : QStringLiteral("2");
    if (bond) {
        const double interest = GetAccruedInterest(v.FundId, v.InterCode, v.Speed);
        const bool full = SqlValue(QStringLiteral("select c_net_price from tbondproperty where vc_inter_code = :c"),
                                   {{QStringLiteral("c"), v.InterCode}})
                              .toString()
                              .trimmed() == u"0";
        r.en_price = full ? v.Price + interest : v.Price;
        r.l_amount = static_cast<double>(BondAmountPieces);
        // Uses the entered price without interest, which goes separately into en_interest, so the
        // full amount of the page is not sent here.
        r.en_balance = v.Price * static_cast<double>(BondAmountPieces);
        r.en_interest = interest;
        r.c_risk_influence_flag = QStringLiteral("0");
        // A bond trade settles once, so its second date is 0, while the branch below passes the
        // dates of both legs.
        r.l_currency_date = v.FirstSettleDate;
        r.l_backcurrency_date = 0;
    } else {
        r.l_iswrite = 0;
        r.c_businflag = QStringLiteral("0");
        r.en_price = v.Price;
        r.l_amount = static_cast<double>(v.Amount);
        r.en_balance = v.Balance;
        r.en_interest = 0;
        r.l_currency_date = v.FirstSettleDate;
        r.l_backcurrency_date = v.SecondSettleDate;
    }
    if (!lending) {
        QString target;
        instructions::GetStockTargetType(target, QStringLiteral("1"), QStringLiteral("1"),
                                         bond ? QStringLiteral("1") : QStringLiteral("2"));
        r.c_stock_target_type = target;
    }
    QString focus;
    GetOperatorParam(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"), QStringLiteral("1"), focus);
    // 0 means the trial passed; for other results no message is shown from here.
    if (orders::CallRiskTrial(&r, focus.toInt(), 1) == 0)
        ShowMessageBox(QStringLiteral("风险试算通过，您可以录入该询价结果！"));
}

// KeyText is written only when the form closes with mrOk, so a cancel leaves the caller's text as
// it was.
int ShowInquireResultEditDialog(QString& KeyText)
{
    TfrmBankInquireResultEdit form(nullptr);
    if (form.exec() != mrOk)
        return 0;
    KeyText = form.ResultKey;
    return 1;
}

}  // namespace bank
