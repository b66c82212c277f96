/*
 * Provides the common frame of a query-condition dialog: a title band, an empty middle panel for
 * the conditions and a footer with OK, reset and cancel. The constructor builds just the frame;
 * FormCreate is a separate step that reads the account mode, loads the conditions and initialises
 * the form. OK goes through CheckConditions and reset through ResetConditions, while the frame
 * handles closing and messages. Helpers add date rows and keep a unit picker in step with a fund
 * picker.
 */
#include "orders/queries/frmsearchformbase.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace orders {

namespace {
constexpr int kHeaderHeight = 56, kFooterHeight = 40;
}

TfrmSearchFormBase::TfrmSearchFormBase(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

void TfrmSearchFormBase::setupUi()
{
    setObjectName(QStringLiteral("frmSearchFormBase"));
    SetCaption(QStringLiteral("查询"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    setFont(SkinFont(QStringLiteral("宋体"), 12));

    pnlHeader = new QWidget(Client());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    imgTitleBack = new QLabel(pnlHeader);
    imgTitleBack->setObjectName(QStringLiteral("imgTitleBack"));
    imgTitleBack->setScaledContents(true);
    AssignPngToImage(imgTitleBack, GetSkinGraphic("png.common.secondtitle.bkgrd"));
    imgTitleICON = new QLabel(pnlHeader);
    imgTitleICON->setObjectName(QStringLiteral("imgTitleICON"));
    imgTitleICON->setAttribute(Qt::WA_TranslucentBackground);
    lblTitle = new QLabel(QStringLiteral("设置查询条件"), pnlHeader);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAttribute(Qt::WA_TranslucentBackground);
    lblTitle->setFont(SkinFont(QStringLiteral("宋体"), 14, true));
    lblTitle->move(60, 10);
    lblTitleDetail = new QLabel(QStringLiteral("Detail Description"), pnlHeader);
    lblTitleDetail->setObjectName(QStringLiteral("lblTitleDetail"));
    lblTitleDetail->setAttribute(Qt::WA_TranslucentBackground);
    lblTitleDetail->move(72, 32);
    imgListClient = new QLabel(pnlHeader);
    imgListClient->setObjectName(QStringLiteral("imgListClient"));
    imgListClient->setAttribute(Qt::WA_TranslucentBackground);
    imgListClient->setGeometry(12, 12, 32, 32);

    pnlContext = new QWidget(Client());
    pnlContext->setObjectName(QStringLiteral("pnlContext"));

    pnlFooter = new QWidget(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    const auto button = [this](TKwBitBtn*& b, const char* name, const QString& text) {
        b = new TKwBitBtn(text, pnlFooter);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(75, 25);
    };
    button(btnOk, "btnOk", QStringLiteral("确定"));
    button(btnReset, "btnReset", QStringLiteral("重置"));
    button(btnCancel, "btnCancel", QStringLiteral("取消"));
    btnOk->setDefault(true);
    // OK closes only through its check; cancel closes without one.
    connect(btnOk, &QAbstractButton::clicked, this, &TfrmSearchFormBase::btnOkClick);
    connect(btnReset, &QAbstractButton::clicked, this, &TfrmSearchFormBase::btnResetClick);
    SetModalResult(btnCancel, mrCancel);
    SetClientSize(400, 260);
    // Qt holds back the resize event of a hidden widget until it is shown, so the panels are
    // placed here to have real sizes before that.
    LayoutFrame();
}

void TfrmSearchFormBase::FormCreate()
{
    // Set before the two calls below, so code they run can rely on HideUnitPicker, which decides
    // by this mode.
    AccountMode = quint8(GetCompanyAccountMode());
    LoadConditions();
    InitSearchForm();
}

// Returns true just when this call did the hiding. A repeated call in mode 1 returns false, so a
// caller that closes the gap on true does so once; any other mode shows the picker and returns
// false.
bool TfrmSearchFormBase::HideUnitPicker(QWidget* Units)
{
    if (AccountMode != 1) {
        Units->show();
        return false;
    }
    if (Units->isHidden())
        return false;
    Units->hide();
    return true;
}

void TfrmSearchFormBase::FormShow()
{
    // The text is taken at show time, so DetailText may be set at any point before that. The label
    // sits in no layout and has to be resized by hand to fit.
    lblTitleDetail->setText(DetailText);
    lblTitleDetail->adjustSize();
}

void TfrmSearchFormBase::showEvent(QShowEvent* event)
{
    FormShow();
    TKwForm::showEvent(event);
    // Runs on every show event, so a position the user dragged the dialog to is not kept when it
    // is shown again. Without a primary screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        FrameWindow()->move(screen->availableGeometry().center() - FrameWindow()->rect().center());
}

void TfrmSearchFormBase::resizeEvent(QResizeEvent* event)
{
    TKwForm::resizeEvent(event);
    LayoutFrame();
}

// Places everything from the client size. At the initial 400 by 260 the middle panel gets 260 - 56
// - 40 = 164 in height; qMax keeps it from going negative in a very low window. The buttons are
// set from right to left: cancel at 317, reset at 236, OK at 155.
void TfrmSearchFormBase::LayoutFrame()
{
    const int w = ClientWidth(), h = ClientHeight();
    pnlHeader->setGeometry(0, 0, w, kHeaderHeight);
    imgTitleBack->setGeometry(0, 0, w, kHeaderHeight);
    const QSize icon = imgTitleICON->sizeHint().isValid() ? imgTitleICON->sizeHint() : QSize(0, 0);
    imgTitleICON->setGeometry(w - icon.width(), 0, icon.width(), kHeaderHeight);
    pnlContext->setGeometry(0, kHeaderHeight, w, qMax(0, h - kHeaderHeight - kFooterHeight));
    pnlFooter->setGeometry(0, h - kFooterHeight, w, kFooterHeight);
    int x = w - 8;
    for (TKwBitBtn* b : {btnCancel, btnReset, btnOk}) {
        x -= b->width();
        b->move(x, 8);
        x -= 6;
    }
}

void TfrmSearchFormBase::btnOkClick()
{
    if (CheckConditions()) {
        done(mrOk);
        return;
    }
    // The box shows what the check left; a check that left nothing repeats the last refusal.
    ShowMessageBox(CheckMessage, QStringLiteral("提示"));
    // done is not called on a refusal, so the dialog stays open for correction, with no result
    // left standing.
    setResult(mrNone);
}

void TfrmSearchFormBase::btnResetClick()
{
    ResetConditions();
}

// Hands back three new widgets through the reference parameters. Qt's parent chain from pnlContext
// owns them, and label and picker move or hide with their panel. The label takes 56 pixels, so
// Width must be larger: 200 leaves 144 for the picker. No date is set here.
void TfrmSearchFormBase::AddConditionDate(QWidget*& Panel, QLabel*& Label, TKwDateTimePicker*& Picker, const char* PanelName,
                                          const char* LabelName, const char* PickerName, const QString& Caption, int Left,
                                          int Top, int Width, int Height)
{
    Panel = new QWidget(pnlContext);
    Panel->setObjectName(QString::fromLatin1(PanelName));
    Panel->setGeometry(Left, Top, Width, Height);
    Label = new QLabel(Caption, Panel);
    Label->setObjectName(QString::fromLatin1(LabelName));
    Label->setGeometry(0, 3, 56, 16);
    Picker = new TKwDateTimePicker(Panel);
    Picker->setObjectName(QString::fromLatin1(PickerName));
    Picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Picker->setCalendarPopup(true);
    Picker->setGeometry(56, 0, Width - 56, Height);
}

QString TfrmSearchFormBase::LoadFundsAndUnits(TBcFund* Funds, TBcAsset* Units)
{
    Funds->RefreshItems();
    QStringList keys;
    // The key is the part before the first bar: "101|A" and "102|B" give "101,102". An item
    // without a bar is taken whole, and no funds give an empty list.
    for (const QString& item : Funds->Items())
        keys << item.section(QLatin1Char('|'), 0, 0).trimmed();
    const QString all = keys.join(QLatin1Char(','));
    // The ids have to be in place before the refresh, which fills the unit list for them.
    Units->FundIds = all;
    Units->RefreshItems();
    return all;
}

// AllFunds is the list LoadFundsAndUnits returned. An empty choice stands for all funds, so
// clearing the fund picker brings back the units of the full list.
void TfrmSearchFormBase::FollowChosenFunds(TBcFund* Funds, TBcAsset* Units, const QString& AllFunds)
{
    const QString chosen = Funds->GetValue().trimmed();
    Units->FundIds = chosen.isEmpty() ? AllFunds : chosen;
    Units->RefreshItems();
}

}  // namespace orders
