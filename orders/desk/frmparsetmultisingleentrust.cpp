/*
 * Builds the parameter dialog of the multi-account tickets and adapts it to the section it edits.
 * setupUi creates every control for both layouts; FormShow then either keeps the split settings,
 * for the fair-split section, or hides them and shrinks the window. The six split rows live in
 * rows_, where row 0 is the overall split and the rest are the classes. One handler switches all
 * rows between quantity and percentage, another keeps the overall split and the class splits from
 * being ticked together.
 */
#include "orders/desk/frmparsetmultisingleentrust.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/pickers/basecontrol.h"

#include <cmath>

namespace orders {

namespace {

// The section that selects the tall layout with the split group; FormShow compares paramSection_
// with it.
const QString kFairSection = QStringLiteral("MultiSinInsEntr_Entr");

// Per split row: the box's key, its caption stem, the edit's caption stems in quantity and
// percentage mode ("…数量" / "…比例").
struct TSplitText {
    // Check and Edit are ASCII keys read as Latin-1; the three stems hold Chinese text and must go
    // through fromUtf8.
    const char* Check;
    const char* Edit;
    const char* Stem;
    const char* EditStem;
    const char* PercentStem;
};
// The order must match the checks and edits arrays in setupUi, because one index joins a text row
// to its controls. Row 0 must stay the overall split, since the loops over the classes start at 1.
const TSplitText kSplitTexts[6] = {
    {"chkFairSplit", "edtFairSplit", "公平委托自动拆分", "公平委托自动拆分", "公平委托自动拆分"},
    {"chkFairGPSplit", "edtFairGPSplit", "股票类自动拆分", "股票类自动拆分", "股票类委托自动拆分"},
    {"chkFairZQSplit", "edtFairZQSplit", "债券类自动拆分", "债券类自动拆分", "债券类委托自动拆分"},
    {"chkFairHGSplit", "edtFairHGSplit", "回购类自动拆分", "回购类自动拆分", "回购类委托自动拆分"},
    {"chkFairJJSplit", "edtFairJJSplit", "基金类自动拆分", "基金类自动拆分", "基金类委托自动拆分"},
    {"chkFairQZSplit", "edtFairQZSplit", "权证类自动拆分", "权证类自动拆分", "权证类委托自动拆分"},
};

// Keyed is true for controls that carry a setting: their object name also becomes the help
// keyword. Groups and plain labels pass false. Returning the widget lets creation and naming stand
// in one expression.
template <typename T>
T* Named(T* w, const QString& name, bool keyed)
{
    w->setObjectName(name);
    if (keyed)
        SetHelpKeyword(w, name);
    return w;
}

TKwCheckBox* Check(const QString& caption, const char* key, QWidget* parent, const QRect& at)
{
    auto* c = Named(new TKwCheckBox(caption, parent), QString::fromLatin1(key), true);
    c->setGeometry(at);
    return c;
}

}  // namespace

// An empty Section falls back to the plain multi-account one. The order of the calls matters:
// setupUi must come first because SetTitle and the visibility call use its controls, and FormShow
// comes last because it arranges the window by the state the controls have by then.
TfrmParSetMultiSingleEntrust::TfrmParSetMultiSingleEntrust(QWidget* owner, const QString& Title, const QString& Section,
                                                           bool ShowLeaveAll)
    : TfrmParamSetting(owner), paramSection_(Section.isEmpty() ? QStringLiteral("MultiSingleEntr_Entr") : Section)
{
    setupUi();
    SetTitle(Title);
    chkLeaveAll->setVisible(ShowLeaveAll);
    FormCreate();
    FormShow();
}

void TfrmParSetMultiSingleEntrust::SetSection()
{
    SetSectionName(paramSection_);
}

// The title serves twice: "X" gives the window caption "X参数设置" and the confirm group's heading
// "X". It needs grpConfirm, so it cannot run before setupUi.
void TfrmParSetMultiSingleEntrust::SetTitle(const QString& Title)
{
    SetCaption(Title + QStringLiteral("参数设置"));
    grpConfirm->setTitle(Title);
}

void TfrmParSetMultiSingleEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmParSetMultiSingleEntrust"));
    SetCaption(QStringLiteral("多账户交易参数设置"));
    const QStringList prices{QStringLiteral("1:最新价"), QStringLiteral("2:买一价"), QStringLiteral("3:卖一价")};
    // Both price groups share these items, so index 0 is the latest price in each. The list is
    // captured by reference, which holds because the lambda is used only inside this function.
    const auto radio = [this, &prices](const QString& caption, const char* key, int left) {
        auto* r = Named(new TRadioGroup(caption, pnlBase), QString::fromLatin1(key), true);
        r->SetItems(prices);
        r->SetItemIndex(0);
        r->setGeometry(left, 8, 200, 80);
        return r;
    };
    rgEntBuyPrice = radio(QStringLiteral("委托买入默认价格"), "rgEntBuyPrice", 8);
    rgEntSalePrice = radio(QStringLiteral("委托卖出默认价格"), "rgEntSalePrice", 216);

    grpShow = Named(new TGroupBox(QStringLiteral("界面显示"), pnlBase), QStringLiteral("grpShow"), false);
    grpShow->setGeometry(8, 94, 408, 70);
    chkDisUnitStock = Check(QStringLiteral("显示持仓查询"), "chkDisUnitStock", grpShow, QRect(10, 20, 180, 20));
    chkLeaveAll = Check(QStringLiteral("保留委托要素"), "chkLeaveAll", grpShow, QRect(210, 20, 180, 20));
    chkPirceFocused = Check(QStringLiteral("选择指令时,焦点默认在\"委托价格\"上"), "chkPirceFocused", grpShow,
                            QRect(10, 43, 380, 20));

    chkMarketPriceFirst = Check(QStringLiteral("公平委托市价委托优先"), "chkMarketPriceFirst", pnlBase,
                                QRect(18, 172, 190, 20));
    bcShowModel = Named(new TBaseControl(pnlBase), QStringLiteral("bcShowModel"), true);
    bcShowModel->SetCaption(QStringLiteral("汇总维度"));
    bcShowModel->setGeometry(216, 170, 200, 22);

    grpSplit = Named(new TGroupBox(QStringLiteral(" 自动拆分设置"), pnlBase), QStringLiteral("grpSplit"), false);
    grpSplit->setGeometry(8, 198, 408, 206);
    lblSplitType = Named(new QLabel(QStringLiteral("公平委托自动拆分方式"), grpSplit), QStringLiteral("lblSplitType"),
                         false);
    lblSplitType->setGeometry(10, 22, 150, 20);
    cbboSplitType = Named(new TKwComboBox(grpSplit), QStringLiteral("cbboSplitType"), true);
    cbboSplitType->addItems({QStringLiteral("1|按数量拆分"), QStringLiteral("2|按比例拆分")});
    // Filling an empty combo box selects its first item, so the choice is cleared again. The
    // change signal is connected further down and does not fire here.
    cbboSplitType->setCurrentIndex(-1);
    cbboSplitType->setGeometry(170, 20, 150, 22);
    TKwCheckBox** checks[6] = {&chkFairSplit,   &chkFairGPSplit, &chkFairZQSplit,
                               &chkFairHGSplit, &chkFairJJSplit, &chkFairQZSplit};
    TKwEdit** edits[6] = {&edtFairSplit,   &edtFairGPSplit, &edtFairZQSplit,
                          &edtFairHGSplit, &edtFairJJSplit, &edtFairQZSplit};
    for (int i = 0; i < 6; ++i) {
        const TSplitText& t = kSplitTexts[i];
        // Rows are 25 apart: row 0 starts at 50 and row 5 at 175, ending at 195 inside the group's
        // 206.
        const int top = 50 + i * 25;
        *checks[i] = Check(QString::fromUtf8(t.Stem) + QStringLiteral("触发股数"), t.Check, grpSplit,
                           QRect(10, top, 200, 20));
        auto* e = Named(new TKwEdit(grpSplit), QString::fromLatin1(t.Edit), true);
        e->SetKind(TKwEditKind::keInteger);
        e->SetMax(999999900);
        e->AllowEmpty = true;
        e->SetCaption(QStringLiteral("拆分数量设置"));
        e->setGeometry(215, top - 1, 120, 22);
        // The overall size is empty until set, the class sizes start at 0.
        if (i > 0)
            e->SetValueText(QStringLiteral("0"));
        *edits[i] = e;
        auto* percent = Named(new QLabel(QStringLiteral("%"), grpSplit), QStringLiteral("lblPercent%1").arg(i), false);
        percent->setGeometry(340, top, 20, 20);
        // Hidden explicitly, because PercentShown reads this flag to tell the mode.
        percent->hide();
        // The same pointers are kept as a row, so the handlers can loop over the splits instead of
        // naming twelve members.
        rows_[size_t(i)] = {*checks[i], e, percent};
    }

    grpConfirm = Named(new TGroupBox(QString(), pnlBase), QStringLiteral("grpConfirm"), false);
    grpConfirm->setGeometry(8, 410, 408, 90);
    chkSecConfirm = Check(QStringLiteral("委托下达需要二次确认"), "chkSecConfirm", grpConfirm, QRect(10, 20, 380, 20));
    chkResConfirm = Check(QStringLiteral("委托下达成功需要提示"), "chkResConfirm", grpConfirm, QRect(10, 42, 380, 20));
    IsAutoUnitAmount = Check(QStringLiteral("委托数量自动调整为最小买卖单位的整数倍"), "IsAutoUnitAmount", grpConfirm,
                             QRect(10, 64, 380, 20));
    chkSecConfirm->setChecked(true);
    chkResConfirm->setChecked(true);
    // The group is hidden, but its boxes still exist and keep their state.
    grpConfirm->hide();

    connect(cbboSplitType, &QComboBox::currentIndexChanged, this, [this] { cbboSplitTypeChange(); });
    // The clicked signal comes from the user only; setChecked in code does not raise it. That is
    // why FormShow calls SyncSplitChecks itself.
    connect(chkFairSplit, &QCheckBox::clicked, this, [this] { chkFairSplitClick(); });
    for (size_t i = 1; i < rows_.size(); ++i) {
        // A copy, captured by value: the lambda outlives the loop and needs its own pointers to
        // the row's controls.
        const TSplitRow row = rows_[i];
        connect(row.Check, &QCheckBox::clicked, this, [row] { row.Edit->setEnabled(row.Check->isChecked()); });
    }
    resize(424, 460);
}

void TfrmParSetMultiSingleEntrust::FormShow()
{
    instrMode_ = GetCompanyInstructionMode();
    if (paramSection_ == kFairSection) {
        resize(width(), 460);
        FillShowModel();
        grpSplit->show();
        chkMarketPriceFirst->show();
        // Called directly because the combo's signal fires only on a change; an unchanged index
        // would leave the captions and limits from setupUi.
        cbboSplitTypeChange();
        SyncSplitChecks();
        return;
    }
    resize(width(), 200);
    grpSplit->hide();
    chkMarketPriceFirst->hide();
    chkPirceFocused->hide();
    bcShowModel->hide();
    // Removes the line of the hidden focus box, which sits 23 below the first line (43 against
    // 20), so the group goes from 70 to 47.
    grpShow->resize(grpShow->width(), grpShow->height() - 23);
}

// The setting is stored as the item's number from 1 to 6, while the picker counts from 0: "4"
// selects index 3. Empty text, a non-number, "0" or "7" selects the first item.
void TfrmParSetMultiSingleEntrust::FillShowModel()
{
    bcShowModel->SetItems({QStringLiteral("1|成交单笔"), QStringLiteral("2|委托"), QStringLiteral("3|证券代码"),
                           QStringLiteral("4|证券代码+委托方向"), QStringLiteral("5|指令"),
                           QStringLiteral("6|证券代码+委托方向+账户")});
    QString saved;
    try {
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        if (config.get())
            config->ReadValue(kFairSection, QStringLiteral("bcShowModel"), QString(), saved);
    } catch (const KwError&) {
        // A failed read counts as no saved value, so the dialog still opens with the first item.
        saved.clear();
    }
    bool ok = false;
    const int n = saved.trimmed().toInt(&ok);
    bcShowModel->SetItemIndex(ok && n >= 1 && n <= 6 ? n - 1 : 0);
}

void TfrmParSetMultiSingleEntrust::cbboSplitTypeChange()
{
    // Only "2" means percentage; any other value, including no choice, is handled as quantity.
    const bool percent = cbboSplitType->GetValue() == u"2";
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TSplitText& t = kSplitTexts[i];
        const TSplitRow& row = rows_[i];
        const QString stem = QString::fromUtf8(t.Stem);
        if (percent) {
            row.Check->setText(stem + QStringLiteral("触发比例"));
            row.Edit->SetKind(TKwEditKind::keNumeric);
            row.Edit->SetNumericPrec(2);
            row.Edit->SetMax(100);
            row.Edit->SetCaption(QString::fromUtf8(t.PercentStem) + QStringLiteral("比例"));
        } else {
            row.Check->setText(stem + QStringLiteral("触发股数"));
            // A percentage left in the edit becomes a whole number (an integer read of "12.75"
            // would give 0); an unset size stays unset.
            const bool set = !row.Edit->text().trimmed().isEmpty();
            // Must be read before SetKind turns the edit into an integer field. For example, 12.75
            // is truncated to 12, and that is written back once the new kind and limit are set.
            const qint64 whole = qint64(std::trunc(row.Edit->GetAsFloat()));
            row.Edit->SetKind(TKwEditKind::keInteger);
            row.Edit->SetMax(1000000000);
            if (set)
                row.Edit->setText(QString::number(whole));
            row.Edit->SetCaption(QString::fromUtf8(t.EditStem) + QStringLiteral("数量"));
        }
        row.Percent->setVisible(percent);
    }
}

// isHidden reports the explicit flag, so the answer is right even before the dialog is on screen,
// when isVisible would be false. Row 0 can speak for all rows because they are switched together.
bool TfrmParSetMultiSingleEntrust::PercentShown() const
{
    return !rows_[0].Percent->isHidden();
}

void TfrmParSetMultiSingleEntrust::chkFairSplitClick()
{
    ApplyOverallSplit(true);
}

void TfrmParSetMultiSingleEntrust::SyncSplitChecks()
{
    ApplyOverallSplit(false);
}

// Ticking the overall split clears every class tick. Unticking it does not bring them back; it
// only lets the user tick them again. LockClasses is true for a user's click; with false, the
// class boxes keep their enabled state.
void TfrmParSetMultiSingleEntrust::ApplyOverallSplit(bool LockClasses)
{
    const bool overall = chkFairSplit->isChecked();
    edtFairSplit->setEnabled(overall);
    for (size_t i = 1; i < rows_.size(); ++i) {
        if (overall)
            rows_[i].Check->setChecked(false);
        if (LockClasses)
            rows_[i].Check->setEnabled(!overall);
        // Set here as well because the setChecked above does not raise clicked, so the row's own
        // handler would not disable the edit.
        rows_[i].Edit->setEnabled(rows_[i].Check->isChecked());
    }
}

}  // namespace orders
