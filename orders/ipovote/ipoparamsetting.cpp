/*
 * Builds three settings dialogs whose controls carry the keys they are stored under, and reads the
 * same keys back into plain structs. Each constructor creates its controls and then calls
 * FormCreate, while SetSection names the section of the store. The readers use the same section
 * constants but repeat the key texts, so a key must be changed in the dialog and the reader
 * together. The two dialogs with a distribution choice adapt their layout to the company's account
 * mode on each show.
 */
#include "orders/ipovote/ipoparamsetting.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"

#include <QShowEvent>

namespace orders {

namespace {

// An empty result can mean a value never saved, a blank one, no store interface or a KwError while
// reading; callers cannot tell these apart and must pick a default that suits them all.
QString Stored(const char* Section, const char* Key)
{
    QString value;
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->ReadValue(QString::fromLatin1(Section), QString::fromLatin1(Key), QString(), value);
    } catch (const KwError&) {
        value.clear();
    }
    return value.trimmed();
}

bool StoredOn(const char* Section, const char* Key)
{
    const QString t = Stored(Section, Key).toLower();
    // Text is lowered first, so "True" counts as on. Anything else, the empty text included, is
    // off.
    return t == u"1" || t == u"true" || t == u"-1";
}

int StoredInt(const char* Section, const char* Key)
{
    bool ok = false;
    const int n = Stored(Section, Key).toInt(&ok);
    // Text that is no integer gives 0, which for the distribution means equal shares.
    return ok ? n : 0;
}

TKwCheckBox* KeyedCheck(const QString& Caption, const char* Key, QWidget* Parent, int Top)
{
    auto* c = new TKwCheckBox(Caption, Parent);
    c->setObjectName(QString::fromLatin1(Key));
    SetHelpKeyword(c, QString::fromLatin1(Key));
    c->setGeometry(12, Top, 260, 20);
    return c;
}

TRadioGroup* DistributionChoice(QWidget* Parent)
{
    auto* r = new TRadioGroup(QStringLiteral("账户内分配方式"), Parent);
    r->setObjectName(QStringLiteral("rgInstrMode"));
    // This spelling is the one both readers ask for; changing it here alone would part the control
    // from its stored value.
    SetHelpKeyword(r, QStringLiteral("rdDistrubite"));
    r->setToolTip(QStringLiteral("账户节点输完申购数量如何分配到单元上"));
    // The leading digits are the item indexes and match the Distribute numbers, so the order of
    // the items must stay.
    r->SetItems({QStringLiteral("0:平均分配"), QStringLiteral("1:按单元可用金额")});
    r->SetItemIndex(0);
    r->setGeometry(8, 8, 290, 70);
    return r;
}

TGroupBox* Group(const QString& Caption, const char* Name, QWidget* Parent, const QRect& At)
{
    auto* g = new TGroupBox(Caption, Parent);
    g->setObjectName(QString::fromLatin1(Name));
    g->setGeometry(At);
    return g;
}

}  // namespace

TIpoEntrustSettings ReadIpoEntrustSettings()
{
    TIpoEntrustSettings s;
    s.Distribute = StoredInt(kIpoEntrustSection, "rdDistrubite");
    s.FundTrunc = StoredOn(kIpoEntrustSection, "chkFundTrunc");
    s.SecConfirm = StoredOn(kIpoEntrustSection, "chkSecConfirm");
    s.ResConfirm = StoredOn(kIpoEntrustSection, "chkResConfirm");
    s.EntrustModel = StoredOn(kIpoEntrustSection, "chkEntrustModel");
    return s;
}

TIpoInstrSettings ReadIpoInstrSettings()
{
    TIpoInstrSettings s;
    s.Distribute = StoredInt(kIpoInstrSection, "rdDistrubite");
    s.FundTrunc = StoredOn(kIpoInstrSection, "chkFundTrunc");
    return s;
}

// ---- 申购参数设置 ---------------------------------------------------------------------------

TfrmIpoParamSetting::TfrmIpoParamSetting(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmIpoParamSetting"));
    SetCaption(QStringLiteral("申购参数设置"));
    rgInstrMode = DistributionChoice(pnlBase);
    grpConfirm = Group(QStringLiteral("确认提示"), "grpConfirm", pnlBase, QRect(8, 86, 290, 50));
    chkFundTrunc = KeyedCheck(QStringLiteral("委托数量截位需要提示"), "chkFundTrunc", grpConfirm, 20);
    chkFundTrunc->setChecked(true);
    // Kept for the stored values; no window of this desk asks them.
    chkSecConfirm = KeyedCheck(QStringLiteral("委托下达需要二次确认"), "chkSecConfirm", grpConfirm, 20);
    chkSecConfirm->setChecked(true);
    chkSecConfirm->hide();
    chkResConfirm = KeyedCheck(QStringLiteral("委托下达成功需要提示"), "chkResConfirm", grpConfirm, 20);
    chkResConfirm->setChecked(true);
    // All three boxes were placed at top 20 of the group, so they would cover each other if the
    // hidden two were shown.
    chkResConfirm->hide();
    grpEntrustModel = Group(QStringLiteral("委托查询模式"), "grpEntrustModel", pnlBase, QRect(8, 144, 290, 50));
    chkentrustmodel = KeyedCheck(QStringLiteral("精简模式"), "chkEntrustModel", grpEntrustModel, 20);
    // Only the object name changes its case; the help keyword stays "chkEntrustModel", as
    // ReadIpoEntrustSettings spells it.
    chkentrustmodel->setObjectName(QStringLiteral("chkentrustmodel"));
    chkentrustmodel->setChecked(true);
    SetClientSize(306, Panel2->height() + 247);
    // Comes last because the base loads the keyed controls, which must exist by then.
    FormCreate();
}

void TfrmIpoParamSetting::SetSection()
{
    SetSectionName(QString::fromLatin1(kIpoEntrustSection));
}

void TfrmIpoParamSetting::showEvent(QShowEvent* event)
{
    // The layout is settled before the base handles the show.
    FormShow();
    TfrmParamSetting::showEvent(event);
}

void TfrmIpoParamSetting::FormShow()
{
    if (GetCompanyAccountMode() == 1) {
        // The hidden choice marks the compact layout as already done. A second pass would start
        // from the moved group at 8 and send grpEntrustModel to 8 - 20 = -12.
        if (rgInstrMode->isHidden())
            return;
        // Read before grpConfirm moves: 86 - 20 puts the query group at 66, 8 below the confirm
        // group that then spans 8 to 58.
        const int confirmTop = grpConfirm->y();
        rgInstrMode->hide();
        grpConfirm->move(grpConfirm->x(), rgInstrMode->y());
        grpEntrustModel->move(grpEntrustModel->x(), confirmTop - 20);
        resize(width(), 180);
    } else {
        rgInstrMode->show();
        pnlBase->resize(pnlBase->width(), 247);
    }
}

// ---- 参数设置 (IPO instructions) -------------------------------------------------------------

TfrmIpoInstrParam::TfrmIpoInstrParam(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmIpoInstrParam"));
    SetCaption(QStringLiteral("参数设置"));
    rgInstrMode = DistributionChoice(pnlBase);
    grpConfirm = Group(QStringLiteral("确认提示"), "grpConfirm", pnlBase, QRect(8, 86, 290, 50));
    chkFundTrunc = KeyedCheck(QStringLiteral("指令数量截位需要提示"), "chkFundTrunc", grpConfirm, 20);
    chkFundTrunc->setChecked(true);
    SetClientSize(306, Panel2->height() + 253);
    FormCreate();
}

void TfrmIpoInstrParam::SetSection()
{
    SetSectionName(QString::fromLatin1(kIpoInstrSection));
}

void TfrmIpoInstrParam::showEvent(QShowEvent* event)
{
    FormShow();
    TfrmParamSetting::showEvent(event);
}

void TfrmIpoInstrParam::FormShow()
{
    if (GetCompanyAccountMode() == 1) {
        // The same guard as in the subscription dialog: once the choice is hidden, the group has
        // taken its place at 8 and the window its smaller height.
        if (rgInstrMode->isHidden())
            return;
        rgInstrMode->hide();
        grpConfirm->move(grpConfirm->x(), rgInstrMode->y());
        resize(width(), 175);
    } else {
        rgInstrMode->show();
        pnlBase->resize(pnlBase->width(), 253);
    }
}

// ---- 参数设置 (vote instructions) ------------------------------------------------------------

bool ReadVoteZeroHoldingsShown()
{
    // Unlike StoredOn, an empty text counts as on: "" and "1" show the accounts without a holding,
    // "0" hides them. A failed read therefore shows them too.
    const QString t = Stored(kVoteInstrSection, "chkFundTrunc").toLower();
    return t.isEmpty() || t == u"1" || t == u"true" || t == u"-1";
}

TfrmVoteParamSetting::TfrmVoteParamSetting(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmVoteParamSetting"));
    SetCaption(QStringLiteral("参数设置"));
    grpConfirm = Group(QStringLiteral("确认提示"), "grpConfirm", pnlBase, QRect(8, 8, 290, 50));
    chkFundTrunc = KeyedCheck(QStringLiteral("显示零持仓的账户信息"), "chkFundTrunc", grpConfirm, 20);
    chkFundTrunc->setChecked(true);
    SetClientSize(306, Panel2->height() + 70);
    FormCreate();
    // With nothing stored the page shows the accounts without holdings: so does the box, which the
    // base would leave unticked.
    if (Stored(kVoteInstrSection, "chkFundTrunc").isEmpty())
        chkFundTrunc->setChecked(true);
}

void TfrmVoteParamSetting::SetSection()
{
    SetSectionName(QString::fromLatin1(kVoteInstrSection));
}

}  // namespace orders
