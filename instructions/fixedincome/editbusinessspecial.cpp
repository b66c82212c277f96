/*
 * Edits, adds or reviews one business-special bound and keeps it within the system default for the
 * same keys. The pickers form a chain: class refills market and control type, market refills
 * security type, and security type refills direction. Price ratios are stored as fractions but
 * edited as percentages, so the limits are multiplied by 100 on first show and divided again just
 * before the template saves. Mode steers the behaviour: 1 adds, 3 modifies with the keys locked, 5
 * reviews without the bound checks.
 */
#include "instructions/fixedincome/editbusinessspecial.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/fixedincome/businessspecialpickers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

namespace instructions {

namespace {

// Input ceilings handed to SetLimitRange: kAmountMax goes with four decimals, kRatioMax with the
// two of a percentage.
constexpr double kAmountMax = 999999999999.999;
constexpr double kRatioMax = 99999999999999.9;

void Refuse(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

// "(lower , upper)" of a refusal, the numbers as plain text.
QString RangeText(double Down, double Up)
{
    // Fifteen significant digits hide the rounding noise of the percentage scaling: 0.07 * 100
    // prints as 7, not 7.000000000000001.
    const auto plain = [](double V) { return QString::number(V, 'g', 15); };
    return QLatin1Char('(') + plain(Down) + QStringLiteral(" , ") + plain(Up) + QLatin1Char(')');
}

// Limits as the dialog shows them; empty stays empty.
void ShowLimit(TKwEdit* Edit, double Factor)
{
    if (Edit->text().trimmed().isEmpty())
        return;
    // Factor 100 turns a stored 0.1234 into 12.34 and factor 0.01 turns it back. The mask keeps
    // four decimals, just enough for a percentage with two. Each call scales the current text, so
    // calls must stay paired.
    Edit->setText(FormatFloatMask(Edit->GetAsFloat() * Factor, u"##,##0.####"));
}

}  // namespace

TEditBusinessSpecialForm::TEditBusinessSpecialForm(QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    setupUi();
    FormCreate();
}

void TEditBusinessSpecialForm::setupUi()
{
    setObjectName(QStringLiteral("EditBusinessSpecialForm"));
    resize(440, 380);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(24, 12, 24, 12);
    // Single selection and an empty suffix: here a picker stands for exactly one column value.
    const TBusinessSpecialPickers keys = AddBusinessSpecialPickers(pnlCtl, form, false, "");
    bcBusinClass = keys.bcBusinClass;
    bcmrkt = keys.bcmrkt;
    bcstcktyp = keys.bcstcktyp;
    bcentrustdirection = keys.bcentrustdirection;
    fmDicControlType = new TKwComboBox(pnlCtl);
    fmDicControlType->setObjectName(QStringLiteral("fmDicControlType"));
    SetHelpKeyword(fmDicControlType, QStringLiteral("C_CONTROL_TYPE"));
    form->addRow(QStringLiteral("控制类型"), fmDicControlType);
    // Builds one limit row. The percent label is handed back through the pointer reference,
    // because ControlTypeChanged and showEvent show it later; it starts hidden.
    const auto limit = [&](const char* name, const char* key, const char* label, const QString& caption, QLabel*& pct) {
        auto* e = new TKwEdit(pnlCtl);
        e->setObjectName(QString::fromLatin1(name));
        e->SetKind(TKwEditKind::keNumeric);
        e->SetCaption(caption);
        e->CommaUsed = true;
        e->AllowEmpty = true;
        e->SetMaxLength(16);
        SetHelpKeyword(e, QString::fromLatin1(key));
        pct = new QLabel(QStringLiteral("% "), pnlCtl);
        pct->setObjectName(QString::fromLatin1(label));
        pct->hide();
        auto* row = new QHBoxLayout;
        row->addWidget(e, 1);
        row->addWidget(pct);
        form->addRow(caption, row);
        return e;
    };
    edtUpLimit = limit("edtUpLimit", "EN_UPLIMIT", "txtUpLimit", QStringLiteral("上限"), txtUpLimit);
    edtDownLimit = limit("edtDownLimit", "EN_DOWNLIMIT", "txtDownLimit", QStringLiteral("下限"), txtDownLimit);
    // Has to follow both limit calls, since it sets the range on both edits.
    SetLimitRange(4, kAmountMax);
    edtcompany = new TKwEdit(pnlCtl);
    edtcompany->setObjectName(QStringLiteral("edtcompany"));
    SetHelpKeyword(edtcompany, QStringLiteral("L_COMPANY_NO"));
    // The company is never typed in: it starts as the system default, and InitDialog replaces it
    // when a bound is added.
    edtcompany->SetValueText(QStringLiteral("-1"));
    edtcompany->hide();

    bcBusinClass->OnChange = [this](QObject*) { BusinClassChanged(); };
    bcmrkt->OnChange = [this](QObject*) { MarketChanged(); };
    bcstcktyp->OnChange = [this](QObject*) { StockTypeChanged(); };
    connect(fmDicControlType, &QComboBox::currentIndexChanged, this, [this] { ControlTypeChanged(); });
    fmDicControlType->OnValidate = [this](QWidget*, bool& Valid) { Valid = ValidateControlType(); };
    edtUpLimit->OnValidate = [this](QWidget*, bool& Valid) { Valid = ValidateUpLimit(); };
    edtDownLimit->OnValidate = [this](QWidget*, bool& Valid) { Valid = ValidateDownLimit(); };
    // A new upper limit puts the lower one to its check again.
    connect(edtUpLimit, &QLineEdit::textChanged, this, [this] { edtDownLimit->ResetValidation(); });
}

void TEditBusinessSpecialForm::SetLimitRange(int Decimals, double Max)
{
    for (TKwEdit* e : {edtUpLimit, edtDownLimit}) {
        e->SetNumericPrec(Decimals);
        e->SetMax(Max);
    }
}

bool TEditBusinessSpecialForm::IsRatio() const
{
    // "2" is the key of "2|价格比例" in kControlTypes.
    return fmDicControlType->GetValue() == QLatin1String("2");
}

void TEditBusinessSpecialForm::BusinClassChanged()
{
    bcmrkt->CustomValue()->SetInclude(QStringLiteral("1,2"));
    bcmrkt->RefreshItems();
    // The choice is saved before clear() drops it and set again after the refill. Clearing and
    // refilling can fire currentIndexChanged, so ControlTypeChanged may run in between with no
    // type chosen.
    const QString kept = fmDicControlType->GetValue();
    fmDicControlType->clear();
    if (bcBusinClass->GetValue() == QLatin1String("E"))
        fmDicControlType->addItems(kControlTypes);
    fmDicControlType->SetValue(kept);
}

void TEditBusinessSpecialForm::MarketChanged()
{
    // The market is handed over before RefreshItems, which would otherwise refill the list for the
    // previous one.
    bcstcktyp->MarketNo = bcmrkt->GetValue();
    bcstcktyp->CustomValue()->SetInclude(QString());
    bcstcktyp->RefreshItems();
}

void TEditBusinessSpecialForm::StockTypeChanged()
{
    bcentrustdirection->MarketNo = bcmrkt->GetValue();
    bcentrustdirection->StockType = bcstcktyp->GetValue();
    const bool bulk = bcBusinClass->GetValue() == QLatin1String("E");
    // A bulk-trade bound holds for every direction: only "any direction" is offered.
    bcentrustdirection->CustomValue()->SetInclude(bulk ? QStringLiteral("!") : QString());
    bcentrustdirection->RefreshItems();
    // Setting the single choice here also satisfies the direction check in btnOkClick without the
    // user opening the picker.
    if (bulk)
        bcentrustdirection->SetValue(QStringLiteral("!"));
}

void TEditBusinessSpecialForm::ControlTypeChanged()
{
    if (!IsRatio()) {
        SetLimitRange(4, kAmountMax);
        txtUpLimit->hide();
        txtDownLimit->hide();
        return;
    }
    txtUpLimit->show();
    txtDownLimit->show();
    // Only a new bound gets the percentage range at once. For the other modes showEvent sets it
    // after scaling, so a loaded 0.1234 keeps its four decimals until it has become 12.34.
    if (Mode == 1)
        SetLimitRange(2, kRatioMax);
}

bool TEditBusinessSpecialForm::InitDialog(TKwDataSet* DataSet)
{
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    // Done after the base call, so that filling the inputs there cannot overwrite it: a new bound
    // belongs to the login company, while in the other modes the company is left as the template
    // filled it.
    if (Mode == 1)
        edtcompany->SetValueText(QString::number(LoginCompanyNo()));
    return one;
}

void TEditBusinessSpecialForm::showEvent(QShowEvent* event)
{
    TfrmBaseMgntOptTemplate::showEvent(event);
    // The scaling below must run once per dialog; a second pass would turn 10 percent into 1000.
    if (event->spontaneous() || shown_)
        return;
    shown_ = true;
    if (IsRatio()) {
        txtUpLimit->show();
        txtDownLimit->show();
        ShowLimit(edtUpLimit, 100);
        ShowLimit(edtDownLimit, 100);
        SetLimitRange(2, kRatioMax);
    }
    // The keys identify the stored row, so only the limits stay editable. The defaults are loaded
    // now because the locked control type can no longer be changed to trigger that. The result may
    // be ignored: btnOkClick loads them again and refuses on failure.
    if (Mode == 3) {
        for (TBaseControl* p : {static_cast<TBaseControl*>(bcBusinClass), static_cast<TBaseControl*>(bcmrkt),
                                static_cast<TBaseControl*>(bcstcktyp), static_cast<TBaseControl*>(bcentrustdirection)})
            p->SetEnabled(false);
        fmDicControlType->setEnabled(false);
        LoadDefaultLimits();
    }
}

// Reads the system default (company -1) for the chosen keys into DefaultUpLimit and
// DefaultDownLimit. False has two causes: a failed query sets failedQuery_ and has already shown
// its notice, while a missing row leaves the flag false and the notice to the caller. In both
// cases the previous defaults stay in place.
bool TEditBusinessSpecialForm::LoadDefaultLimits()
{
    failedQuery_ = false;
    TKwDataSet q;
    // The picker values are bound, never written into the statement.
    q.SetSQLText(QStringLiteral("select en_uplimit, en_downlimit from TBUSINESSSPECIAL  where  c_busin_class = :busin_class "
                                "and c_market_no = :market_no and c_stock_type = :stock_type and c_control_type = "
                                ":control_type and C_ENTRUST_DIRECTION = :direction and L_COMPANY_NO = -1 "));
    q.ParamByName(QStringLiteral("busin_class")).Value = bcBusinClass->GetValue();
    q.ParamByName(QStringLiteral("market_no")).Value = bcmrkt->GetValue();
    q.ParamByName(QStringLiteral("stock_type")).Value = bcstcktyp->GetValue();
    q.ParamByName(QStringLiteral("control_type")).Value = fmDicControlType->GetValue();
    q.ParamByName(QStringLiteral("direction")).Value = bcentrustdirection->GetValue();
    try {
        q.Open();
    } catch (const KwError&) {
        failedQuery_ = true;
        Refuse(QStringLiteral("获取系统默认上下限sql语句错误，请联系管理员。"));
        return false;
    }
    if (q.IsEmpty())
        return false;
    // Should several rows match, the last one fetched supplies both bounds.
    q.Last();
    DefaultUpLimit = q.FieldByName(QStringLiteral("en_uplimit")).AsFloat();
    DefaultDownLimit = q.FieldByName(QStringLiteral("en_downlimit")).AsFloat();
    return true;
}

bool TEditBusinessSpecialForm::ValidateControlType()
{
    if (LoadDefaultLimits())
        return true;
    // A failed query has already been reported, so this notice covers only the missing default row
    // and the user sees one message, not two.
    if (!failedQuery_)
        Refuse(QStringLiteral("获取系统默认上下限错误，请联系管理员。"));
    return false;
}

// A price ratio is shown as a percentage: its defaults, stored as fractions, are compared and
// named as percentages too, like with like.
bool TEditBusinessSpecialForm::ValidateUpLimit()
{
    // An empty limit is allowed and skips the comparison.
    if (edtUpLimit->text().trimmed().isEmpty())
        return true;
    // With defaults of 0.02 and 0.1 a ratio is held against 2 and 10: an entry of 12 is refused
    // with "(2 , 10)", while 10 itself passes.
    const double scale = IsRatio() ? 100 : 1;
    const double up = DefaultUpLimit * scale, down = DefaultDownLimit * scale;
    if (FloatGreater(edtUpLimit->GetAsFloat(), up)) {
        Refuse(QStringLiteral("最大值不能大于系统默认最大值，可取区间") + RangeText(down, up));
        TrySetFocus(edtUpLimit);
        return false;
    }
    return true;
}

bool TEditBusinessSpecialForm::ValidateDownLimit()
{
    if (edtDownLimit->text().trimmed().isEmpty())
        return true;
    const double scale = IsRatio() ? 100 : 1;
    const double up = DefaultUpLimit * scale, down = DefaultDownLimit * scale;
    const double value = edtDownLimit->GetAsFloat();
    // The dialog's own upper limit is tried first, then the system's lower bound. With a default
    // range of 2 to 10 and an upper limit of 8, an entry of 9 fails here, 1 fails below and 5
    // passes. An empty upper limit skips this step.
    if (!edtUpLimit->text().trimmed().isEmpty() && FloatGreater(value, edtUpLimit->GetAsFloat())) {
        Refuse(QStringLiteral("上限不能小于下限!"));
        return false;
    }
    if (FloatLess(value, down)) {
        Refuse(QStringLiteral("下限不能小于系统默认下限，可取区间") + RangeText(down, up));
        return false;
    }
    return true;
}

void TEditBusinessSpecialForm::btnOkClick()
{
    // Presence is evaluated while the table is built; the loop then reports the first gap in
    // picker order and puts the focus there, so one click gives at most one of these notices.
    const struct {
        QWidget* control;
        bool present;
        const char* text;
    } required[] = {
        {bcBusinClass, !bcBusinClass->GetValue().isEmpty(), "请选择业务分类!"},
        {bcmrkt, !bcmrkt->GetValue().isEmpty(), "请选择交易市场!"},
        {bcstcktyp, !bcstcktyp->GetValue().isEmpty(), "请选择证券类别!"},
        {bcentrustdirection, !bcentrustdirection->GetValue().isEmpty(), "请选择委托方向!"},
        {fmDicControlType, !fmDicControlType->GetValue().isEmpty(), "请选择控制类型!"},
    };
    for (const auto& r : required)
        if (!r.present) {
            Refuse(QString::fromUtf8(r.text));
            TrySetFocus(r.control);
            return;
        }
    // The bounds are checked here as well: OK may come before the inputs were left.
    if (Mode != 5 && (!ValidateControlType() || !ValidateUpLimit() || !ValidateDownLimit()))
        return;
    const bool ratio = IsRatio();
    // Four decimals must be allowed before dividing, or the two-decimal percentage range would
    // still apply to a fraction such as 0.1234.
    SetLimitRange(4, kAmountMax);
    if (ratio) {
        ShowLimit(edtUpLimit, 0.01);
        ShowLimit(edtDownLimit, 0.01);
    }
    TfrmBaseMgntOptTemplate::btnOkClick();
    // Refused by the back office: the dialog stays, with the percentages it showed, so that a
    // second OK does not divide them again.
    if (ratio && isVisible() && result() != QDialog::Accepted) {
        // The reverse of the steps before saving: 0.1234 becomes 12.34 first, and only then is the
        // range narrowed to two decimals.
        ShowLimit(edtUpLimit, 100);
        ShowLimit(edtDownLimit, 100);
        SetLimitRange(2, kRatioMax);
    }
}

// The edit callback that the list registers with its template. Mode 3 and 5 get their own wording
// and every other mode reads as adding. It returns 0 when ShowOperate reports success and -1
// otherwise.
int ShowBusinessSpecialEdit(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode,
                            TKWQuery* DataSet)
{
    TEditBusinessSpecialForm dialog;
    const QString word = Mode == 3 ? QStringLiteral("修改") : Mode == 5 ? QStringLiteral("复核") : QStringLiteral("新增");
    dialog.SetCaption(word);
    dialog.lblTitle->setText(word + QStringLiteral("特殊业务信息"));
    dialog.lblTitleDetail->setText(word + QStringLiteral("特殊业务的详细信息"));
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

}  // namespace instructions
