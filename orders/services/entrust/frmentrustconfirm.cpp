/*
 * Builds and runs a modal message dialog whose height follows its text. ShowEntrustConfirm creates
 * the dialog on the stack, has Prepare fill and size it, centres it on the primary screen and
 * turns the exec result into a bool. Prepare must run before centring and exec, since it sets the
 * size and creates the line labels. LayoutOwnAreas places the panels and buttons, and runs after
 * setup, on resize and at the end of Prepare.
 */
#include "orders/services/entrust/frmentrustconfirm.h"

#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace orders {

namespace {
constexpr int kButtonRow = 35;

int DesktopWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the wrap limit in Prepare becomes 1024 * 3 / 4 = 768 pixels.
    return screen ? screen->geometry().width() : 1024;
}
}  // namespace

void SplitTextByChar(const QString& Text, QChar Separator, QStringList& List)
{
    // Replaces whatever List held. Empty parts are kept, so two separators in a row still give a
    // blank line in the dialog.
    List = Text.split(Separator, Qt::KeepEmptyParts);
}

TFrmEntrustConfirm::TFrmEntrustConfirm(QWidget* parent) : TBaseDialogFrm(parent)
{
    setupUi();
}

void TFrmEntrustConfirm::setupUi()
{
    setObjectName(QStringLiteral("FrmEntrustConfirm"));
    SetCaption(QStringLiteral("委托确认"));
    SetBorderIcons(0);
    pnlTitleArea->hide();

    QFont mainFont = SkinFont(QStringLiteral("宋体"), 13);
    pnlMainArea->setFont(mainFont);

    imgMsg = new QLabel(pnlMainArea);
    imgMsg->setObjectName(QStringLiteral("imgMsg"));
    imgMsg->setGeometry(32, 15, 32, 32);
    imgMsg->setScaledContents(true);
    AssignPngToImage(imgMsg, GetSkinGraphic("png.MsgBox.Action"));

    imgWar = new QLabel(pnlMainArea);
    imgWar->setObjectName(QStringLiteral("imgWar"));
    imgWar->setGeometry(32, 55, 32, 32);
    imgWar->setScaledContents(true);
    AssignPngToImage(imgWar, GetSkinGraphic("png.risk.warn"));
    imgWar->hide();

    lblCaption = new QLabel(QStringLiteral("标题内容"), pnlMainArea);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = mainFont;
    bold.setBold(true);
    lblCaption->setFont(bold);
    lblCaption->move(85, 22);
    lblCaption->adjustSize();

    LblConfirm = new QLabel(pnlMainArea);
    LblConfirm->setObjectName(QStringLiteral("LblConfirm"));
    LblConfirm->move(85, 57);
    LblConfirm->hide();

    btnEnter->setDefault(true);
    SetClientSize(designWidth_, designHeight_);
    LayoutOwnAreas();
}

void TFrmEntrustConfirm::resizeEvent(QResizeEvent* event)
{
    TBaseDialogFrm::resizeEvent(event);
    LayoutOwnAreas();
}

void TFrmEntrustConfirm::LayoutOwnAreas()
{
    // No title band: the working area fills the dialog, the button row sits on its bottom.
    const int w = ClientWidth();
    const int h = ClientHeight();
    pnlTitleArea->setGeometry(0, 0, w, 0);
    pnlMainArea->setGeometry(0, 0, w, h);
    pnlRootArea->setGeometry(0, h - kButtonRow, w, kButtonRow);
    // The button row overlaps the bottom of the main area, so it has to be raised to stay visible
    // and clickable.
    pnlRootArea->raise();
    bevBtomLine->setGeometry(0, 0, w, 2);
    btnCancel->move(270, 6);
    // isHidden reports an explicit hide even before the dialog is shown, when isVisible would be
    // false for both buttons. Without Cancel, OK moves right from 180 to 260.
    btnEnter->move(btnCancel->isHidden() ? 260 : 180, 6);
}

void TFrmEntrustConfirm::Prepare(const QString& Text, int Kind, const QString& Title, bool CancelDefault,
                                 const QString& Caption, bool ShowCancel)
{
    SetCaption(Caption);
    if (Kind == 3) {
        imgMsg->hide();
        imgWar->move(imgMsg->pos());
        imgWar->show();
    } else {
        imgWar->hide();
        imgMsg->show();
    }

    int top = 0;
    if (Title.isEmpty()) {
        lblCaption->hide();
        // With no title the text starts at the caption's own height, leaving no gap.
        top = lblCaption->y();
    } else {
        lblCaption->setText(Title);
        lblCaption->adjustSize();
        lblCaption->show();
        // QRect::bottom() is one less than the real edge, hence the + 1; 15 is the gap below the
        // title.
        top = lblCaption->geometry().bottom() + 1 + 15;
    }

    // Labels of an earlier Prepare are children of the panel and would stay on it; qDeleteAll
    // leaves dangling pointers, so the list is cleared too.
    qDeleteAll(lines_);
    lines_.clear();
    QStringList pieces;
    SplitTextByChar(Text, QChar(13), pieces);
    const int wrapWidth = DesktopWidth() * 3 / 4;
    int widest = 0;
    QFont lineFont = pnlMainArea->font();
    lineFont.setPointSize(9);
    for (const QString& piece : pieces) {
        auto* label = new QLabel(piece, pnlMainArea);
        label->setFont(lineFont);
        label->move(LblConfirm->x(), top);
        label->adjustSize();
        if (label->width() > wrapWidth) {
            const int height = label->height();
            label->setWordWrap(true);
            // Reserves at least 2.5 times the one-line height: a 12 pixel line gets 30 pixels, or
            // more if the wrapped text needs it.
            label->resize(wrapWidth, qMax(int(height * 2.5), label->heightForWidth(wrapWidth)));
        }
        widest = qMax(widest, label->width());
        label->show();
        lines_ << label;
        top = label->geometry().bottom() + 1 + 8;
    }

    // The width only grows: a widest line of 400 gives 85 + 400 + 40 = 525, while short texts keep
    // the current width.
    const int width = qMax(ClientWidth(), LblConfirm->x() + widest + 40);
    SetClientSize(width, top + kButtonRow + 20);

    btnCancel->setVisible(ShowCancel);
    LayoutOwnAreas();
    if (CancelDefault && ShowCancel) {
        btnEnter->setDefault(false);
        btnCancel->setDefault(true);
        btnCancel->setFocus();
    } else {
        btnEnter->setFocus();
    }
}

bool ShowEntrustConfirm(const QString& Text, int Kind, const QString& Title, bool CancelDefault, const QString& Caption,
                        bool ShowCancel)
{
    if (Text.isEmpty())
        return false;
    TFrmEntrustConfirm dialog;
    dialog.Prepare(Text, Kind, Title, CancelDefault, Caption, ShowCancel);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
    return dialog.exec() == mrOk;
}

}  // namespace orders
