/*
 * Builds the settings form in code, loads the operator's values and trims the form to the mode
 * held in Kind. The constructor lays out every control at its full-size position and ties each
 * setting to its key through the help keyword. After the base class has done its loading, a second
 * pass applies the fallbacks for keys never set. Hiding, moving and shrinking wait until the first
 * show. Saving goes through the base class once the completion percentage has passed its check.
 */
#include "orders/posttrade/frmbankparamsetting.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>

namespace orders {

namespace {

constexpr int kDesignedWidth = 420, kDesignedHeight = 404, kGap = 5, kEditLeft = 100;

// What the windows read when the operator never set a key: shown so that OK keeps it.
const std::pair<const char*, const char*> kFallbacks[] = {
    {"BondTradeDefaultSpeed", "0"}, {"HoldListShowUseable", "1"}, {"DirectClearElement", "1"},
    {"AutoCanEdit", "1"},           {"UseDealOp", "1"},           {"edtCompletePercent", "0"},
};

int Bottom(const QWidget* W)
{
    return W->y() + W->height();
}

}  // namespace

TfrmBankParamSetting::TfrmBankParamSetting(QWidget* Owner, const QString& Mode) : TfrmParamSetting(Owner), Kind(Mode)
{
    setObjectName(QStringLiteral("frmBankParamSetting"));
    SetCaption(QStringLiteral("参数定制"));
    if (layout()) {
        layout()->setContentsMargins(0, 0, 0, 0);
        layout()->setSpacing(0);
    }
    // The help keyword is the link between a control and its setting: the fallback pass at the end
    // of the constructor finds controls by it. Top is relative to Parent, so boxes inside
    // grpConfrim count from the group's own edge.
    const auto check = [this](QWidget* Parent, const char* Name, const char* Caption, const char* Key, int Top) {
        auto* box = new TKwCheckBox(QString::fromUtf8(Caption), Parent);
        box->setObjectName(QLatin1String(Name));
        SetHelpKeyword(box, QLatin1String(Key));
        box->setGeometry(8, Top, 390, 18);
        return box;
    };
    const auto label = [this](const char* Text, int Left, int Top) {
        auto* l = new QLabel(QString::fromUtf8(Text), pnlBase);
        l->move(Left, Top);
        l->adjustSize();
        return l;
    };
    const auto edit = [this](const char* Name, const char* Key, int Left, int Top, int Width) {
        auto* e = new TKwEdit(pnlBase);
        e->setObjectName(QLatin1String(Name));
        SetHelpKeyword(e, QLatin1String(Key));
        e->setGeometry(Left, Top, Width, 21);
        return e;
    };
    lblSettleSpeed = label("默认清算速度", 8, 11);
    bsSettleSpeed = new TKwComboBox(pnlBase);
    bsSettleSpeed->setObjectName(QStringLiteral("bsSettleSpeed"));
    SetHelpKeyword(bsSettleSpeed, QStringLiteral("BondTradeDefaultSpeed"));
    bsSettleSpeed->setGeometry(kEditLeft, 8, 120, 21);
    chkHoldListShowUseable = check(pnlBase, "chkHoldListShowUseable", "持仓列表中显示可用", "HoldListShowUseable", 35);
    chkMortagageParam = check(pnlBase, "chkMortagageParam", "双击质押券时自动带出可用数量以及质押比率", "MortagageParam",
                              58);
    chkBankParam = check(pnlBase, "chkBankParam", "净/全价，收益率不联动", "FixTotalBalance", 81);
    grpConfrim = new QGroupBox(QStringLiteral("提示信息"), pnlBase);
    grpConfrim->setObjectName(QStringLiteral("grpConfrim"));
    grpConfrim->setGeometry(8, 104, 400, 80);
    chkSecondConfirm = check(grpConfrim, "chkSecondConfirm", "指令下达二次确认提示", "SecondConfirm", 18);
    chkSuccessConfrim = check(grpConfrim, "chkSuccessConfrim", "指令下达成功确认提示", "DirectHint", 38);
    chkDirectClearElement = check(grpConfrim, "chkDirectClearElement", "指令下达成功后清空输入信息", "DirectClearElement",
                                  58);
    chkAutoCanEdit = check(pnlBase, "chkAutoCanEdit", "确认时自动进入编辑状态", "AutoCanEdit", 190);
    chkUseDealOp = check(pnlBase, "chkUseDealOp", "启用手动成交确认", "UseDealOp", 213);
    chkHGBackBalanceRemind = check(pnlBase, "chkHGBackBalanceRemind", "手工输入的回购到期清算额和系统计算出的不一致时提醒",
                                   "HGBackBalanceRemind", 236);
    lblCompleteBefore = label("当指令完成比例高于", 8, 265);
    edtCompletePercent = edit("edtCompletePercent", "edtCompletePercent", 130, 262, 60);
    edtCompletePercent->setToolTip(QStringLiteral("阀值"));
    edtCompletePercent->SetValueText(QStringLiteral("0"));
    lblCompleteAfter = label("% 时，才能手动置为完成", 195, 265);
    // The path rows are created at height 0 and get their real position from PlacePathRows below,
    // which the modes reuse.
    lblTemplatePath = label("交易单模板路径:", 8, 0);
    edtTemplatePath = edit("edtTemplatePath", "edtTemplatePath", kEditLeft, 0, 190);
    edtTemplatePath->setToolTip(QStringLiteral("字符串"));
    lblSavePath = label("交易单保存路径:", 8, 0);
    edtSavePath = edit("edtSavePath", "edtSavePath", kEditLeft, 0, 190);
    edtSavePath->setToolTip(QStringLiteral("字符串"));
    const auto dots = [this](const char* Name, TKwEdit* Edit) {
        auto* b = new QPushButton(QStringLiteral("..."), pnlBase);
        b->setObjectName(QLatin1String(Name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, Edit] {
            QString folder;
            // The picker starts from an empty folder, not from the edit's present text. A
            // cancelled choice leaves the edit untouched.
            const QString title = QStringLiteral("选择加载目录");
            if (PickFolder ? PickFolder(title, folder) : SelectFolder(title, QString(), folder, this))
                Edit->SetValueText(folder);
        });
        return b;
    };
    btnTemplatePath = dots("btnTemplatePath", edtTemplatePath);
    btnSavePath = dots("btnSavePath", edtSavePath);
    PlacePathRows(292);
    SetClientSize(kDesignedWidth, kDesignedHeight);
    // Comes after all controls are built and before the fallback pass, so the values set by that
    // pass are the ones that remain.
    FormCreate();
    for (const auto& [key, fallback] : kFallbacks) {
        QString value;
        GetOperatorParam(QStringLiteral("OutMarket"), QLatin1String(key), QLatin1String(fallback), value);
        // The search is recursive and so also reaches the boxes inside grpConfrim, such as the one
        // for "DirectClearElement".
        for (QWidget* w : pnlBase->findChildren<QWidget*>())
            if (HelpKeyword(w) == QLatin1String(key)) {
                // A box is ticked only by exactly "1"; other text clears it.
                if (auto* box = qobject_cast<TKwCheckBox*>(w))
                    box->setChecked(value == QLatin1String("1"));
                else if (auto* e = qobject_cast<TKwEdit*>(w))
                    e->SetValueText(value);
                else if (w == bsSettleSpeed)
                    bsSettleSpeed->SetValue(value);
            }
    }
}

int TfrmBankParamSetting::DesignedClientHeight()
{
    return kDesignedHeight;
}

void TfrmBankParamSetting::SetSection()
{
    SetSectionName(QStringLiteral("OutMarket"));
}

void TfrmBankParamSetting::PrepareControls(QWidget* Container)
{
    Q_UNUSED(Container);
    // Emptied first so that a repeated call does not double the items. The part before the bar is
    // the code, in the same form as the "0" fallback for this setting.
    bsSettleSpeed->clear();
    bsSettleSpeed->addItems({QStringLiteral("0|T+0"), QStringLiteral("1|T+1")});
}

// Places both folder rows from one top edge, the second following from the first edit's height.
// With Top 292 and edits 21 high, the save row starts at 292 + 21 + 5 = 318, and the buttons stand
// at 100 + 190 + 5 = 295. Labels sit 5 lower than their edits.
void TfrmBankParamSetting::PlacePathRows(int Top)
{
    edtTemplatePath->move(kEditLeft, Top);
    lblTemplatePath->move(8, Top + kGap);
    btnTemplatePath->setGeometry(kEditLeft + edtTemplatePath->width() + kGap, Top, 30, 21);
    const int saveTop = Bottom(edtTemplatePath) + kGap;
    edtSavePath->move(kEditLeft, saveTop);
    lblSavePath->move(8, saveTop + kGap);
    btnSavePath->setGeometry(kEditLeft + edtSavePath->width() + kGap, saveTop, 30, 21);
}

void TfrmBankParamSetting::showEvent(QShowEvent* Event)
{
    // The layout must run once only: ApplyMode subtracts from the current client height, so a
    // second run in mode "1" would take 404 to 215 and then to 26. Kind can therefore still be
    // changed before the first show, but has no effect on the layout afterwards.
    if (!laidOut_) {
        laidOut_ = true;
        ApplyMode();
    }
    TfrmParamSetting::showEvent(Event);
}

void TfrmBankParamSetting::ApplyMode()
{
    const QList<QWidget*> all = {
        lblSettleSpeed,  bsSettleSpeed,   chkHoldListShowUseable, chkMortagageParam, chkBankParam,       grpConfrim,
        chkAutoCanEdit,  chkUseDealOp,    chkHGBackBalanceRemind, lblCompleteBefore, edtCompletePercent, lblCompleteAfter,
        lblTemplatePath, edtTemplatePath, btnTemplatePath,        lblSavePath,       edtSavePath,        btnSavePath};
    const QList<QWidget*> paths = {lblTemplatePath, edtTemplatePath, btnTemplatePath, lblSavePath, edtSavePath, btnSavePath};
    // Sets visibility for every listed control, so whatever is not named gets hidden. The boxes
    // inside grpConfrim are not listed because they appear and vanish with their group.
    const auto only = [&all](const QList<QWidget*>& Shown) {
        for (QWidget* w : all)
            w->setVisible(Shown.contains(w));
    };
    // Moves a control directly under another, keeping its left edge. Calls must go from top to
    // bottom, since each reads where the control above stands at that moment.
    const auto below = [](QWidget* W, const QWidget* Above) { W->move(W->x(), Bottom(Above) + kGap); };
    const int width = ClientWidth(), height = ClientHeight();
    // Worked through: chkHoldListShowUseable ends at 35 + 18 = 53, so chkBankParam goes to 58 and
    // ends at 76, and the group runs from 81 to 161. The client height becomes 404 - 189 = 215. A
    // control added or made taller here needs the subtracted number adjusted too.
    if (Kind == QLatin1String("1")) {
        only({lblSettleSpeed, bsSettleSpeed, chkHoldListShowUseable, chkBankParam, grpConfrim});
        below(chkBankParam, chkHoldListShowUseable);
        below(grpConfrim, chkBankParam);
        SetClientSize(width, height - 189);
    } else if (Kind == QLatin1String("2")) {
        only({lblSettleSpeed, bsSettleSpeed, chkMortagageParam, grpConfrim});
        below(chkMortagageParam, bsSettleSpeed);
        below(grpConfrim, chkMortagageParam);
        SetClientSize(width, height - 216);
    } else if (Kind == QLatin1String("3") || Kind == QLatin1String("6")) {
        only({grpConfrim});
        grpConfrim->move(grpConfrim->x(), 8);
        SetClientSize(width, height - 270);
    } else if (Kind == QLatin1String("4")) {
        // The two boxes take 8 to 26 and 31 to 49, so the folder rows start at 54 and end at 101.
        // The height becomes 404 - 80 - 162 = 162.
        only(QList<QWidget*>{chkBankParam, chkAutoCanEdit} + paths);
        chkBankParam->move(chkBankParam->x(), 8);
        below(chkAutoCanEdit, chkBankParam);
        PlacePathRows(Bottom(chkAutoCanEdit) + kGap);
        SetClientSize(width, height - grpConfrim->height() - 162);
    } else if (Kind == QLatin1String("5")) {
        // The width is fixed at 340 because the folder buttons end at 295 + 30 = 325. The height
        // is built up from Panel2 instead of being cut from the full form; the two rows end at 55,
        // within the 64 added.
        only(paths);
        PlacePathRows(8);
        SetClientSize(340, Panel2->height() + 64);
    }
}

bool TfrmBankParamSetting::CheckCompletePercent()
{
    bool number = false;
    // Empty or non-numeric text fails the conversion and is refused like an out-of-range number.
    // Both limits are allowed: 0 and 99.99 pass, 100 does not.
    const double value = edtCompletePercent->GetValueText().trimmed().toDouble(&number);
    if (number && value >= 0 && value <= 99.99)
        return true;
    ShowMessageBox(QStringLiteral("请输入0.00 - 99.99 之间的数。"), QStringLiteral("提示"));
    edtCompletePercent->setFocus();
    return false;
}

// The percentage is checked only when pnlBase is being saved, as the edit lives there. A refusal
// returns before the base class is called, so this call stores none of the container's values.
bool TfrmBankParamSetting::SaveControlValues(QWidget* Container)
{
    // A threshold the windows cannot use is not stored.
    if (Container == pnlBase && !CheckCompletePercent())
        return false;
    return TfrmParamSetting::SaveControlValues(Container);
}

bool SelectFolder(const QString& Title, const QString& Root, QString& Folder, QWidget* Parent)
{
    // A folder that no longer exists is emptied before the dialog opens, and stays empty if the
    // operator then cancels. An existing one survives a cancel unchanged.
    if (!Folder.isEmpty() && !QFileInfo(Folder).isDir())
        Folder.clear();
    QFileDialog dialog(Parent, Title);
    dialog.setObjectName(QStringLiteral("dlgSelectFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Qt's own dialog is shown here, not the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // An existing Folder takes precedence over Root; when neither is usable, the dialog picks its
    // own starting place.
    if (!Folder.isEmpty())
        dialog.setDirectory(Folder);
    else if (!Root.isEmpty() && QFileInfo(Root).isDir())
        dialog.setDirectory(Root);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // Qt reports paths with forward slashes; the caller gets the platform's form, on Windows
    // "C:\a" for "C:/a".
    Folder = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}

}  // namespace orders
