/*
 * Builds a fixed frame of title band, working area and button bar, and places the three by
 * arithmetic on the client size, with no Qt layout of its own. The constructor creates the widgets
 * and then ties the buttons to their modal results. Each resize recomputes the geometry, and each
 * show may enlarge the window so that a layout installed in the working area fits.
 */
#include "framework/ui/forms/ubasedialogform.h"

#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

TBaseDialogFrm::TBaseDialogFrm(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    connectSignals();
}

void TBaseDialogFrm::setupUi()
{
    setObjectName(QStringLiteral("BaseDialogFrm"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption(QStringLiteral("BaseDialogFrm"));
    setFont(SkinFont(QStringLiteral("宋体"), 12));

    pnlTitleArea = new QWidget(Client());
    pnlTitleArea->setObjectName(QStringLiteral("pnlTitleArea"));
    // Created first among the band's children, so the icon, title and line stack above the
    // picture.
    Image2 = new QLabel(pnlTitleArea);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    AssignPngToImage(Image2, GetSkinGraphic("png.common.secondtitle.bkgrd"));
    imgListClient = new QLabel(pnlTitleArea);
    imgListClient->setObjectName(QStringLiteral("imgListClient"));
    imgListClient->setGeometry(24, 4, 32, 32);
    imgListClient->setAttribute(Qt::WA_TranslucentBackground);
    lblTitleName = new QLabel(QStringLiteral("请输入相关提示信息"), pnlTitleArea);
    lblTitleName->setObjectName(QStringLiteral("lblTitleName"));
    lblTitleName->setFont(SkinFont(QStringLiteral("宋体"), 16));
    lblTitleName->move(81, 13);
    // LayoutAreas leaves this label alone, so a longer title set later needs adjustSize again or
    // it is cut off.
    lblTitleName->adjustSize();
    bevHeadLine = new QFrame(pnlTitleArea);
    bevHeadLine->setObjectName(QStringLiteral("bevHeadLine"));
    bevHeadLine->setFrameShape(QFrame::HLine);
    bevHeadLine->setFrameShadow(QFrame::Sunken);

    pnlMainArea = new QWidget(Client());
    pnlMainArea->setObjectName(QStringLiteral("pnlMainArea"));
    pnlRootArea = new QWidget(Client());
    pnlRootArea->setObjectName(QStringLiteral("pnlRootArea"));
    bevBtomLine = new QFrame(pnlRootArea);
    bevBtomLine->setObjectName(QStringLiteral("bevBtomLine"));
    bevBtomLine->setFrameShape(QFrame::HLine);
    bevBtomLine->setFrameShadow(QFrame::Sunken);
    btnEnter = new QPushButton(QStringLiteral("确定"), pnlRootArea);
    btnEnter->setObjectName(QStringLiteral("btnEnter"));
    btnEnter->resize(75, 25);
    SetBitmapButton(btnEnter);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlRootArea);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->resize(75, 25);
    SetBitmapButton(btnCancel);
    SetClientSize(446, 350);
    // Qt defers the resize event of a hidden widget until it is shown, so the areas are placed
    // here once directly.
    LayoutAreas();
}

void TBaseDialogFrm::connectSignals()
{
    SetModalResult(btnEnter, mrOk);
    SetModalResult(btnCancel, mrCancel);
}

void TBaseDialogFrm::resizeEvent(QResizeEvent* event)
{
    TKwForm::resizeEvent(event);
    LayoutAreas();
}

void TBaseDialogFrm::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Measured at show because descendants fill pnlMainArea after this constructor; a repeated
    // show adds nothing once the layout fits.
    FitMainArea();
}

// A working area laid out by its descendant holds that layout's least size, its controls skinned:
// the dialog grows by what its designed size leaves short, within the screen.
void TBaseDialogFrm::FitMainArea()
{
    const QLayout* layout = pnlMainArea->layout();
    if (!isWindow() || !layout)
        return;
    // At 446 x 350 the working area is 442 x 269, so a layout needing 460 x 300 gives a growth of
    // 18 x 31.
    QSize grow = (layout->minimumSize() - pnlMainArea->size()).expandedTo(QSize(0, 0));
    // Room is floored at zero: a dialog already taller than the screen would otherwise shrink
    // while its width grows.
    if (const QScreen* s = screen())
        grow = grow.boundedTo((s->availableGeometry().size() - size()).expandedTo(QSize(0, 0)));
    if (grow.width() > 0 || grow.height() > 0)
        SetClientSize(ClientWidth() + grow.width(), ClientHeight() + grow.height());
}

void TBaseDialogFrm::LayoutAreas()
{
    const int w = ClientWidth();
    const int h = ClientHeight();
    pnlTitleArea->setGeometry(0, 0, w, 44);
    Image2->setGeometry(0, 0, w, 44);
    bevHeadLine->setGeometry(0, 42, w, 2);
    // The working area keeps an inner border of 2 pixels; the button bar stays at the bottom right.
    pnlMainArea->setGeometry(2, 46, w - 4, h - 44 - 33 - 4);
    pnlRootArea->setGeometry(0, h - 33, w, 33);
    bevBtomLine->setGeometry(0, 0, w, 2);
    // With w = 446, Cancel spans 365 to 440 and OK 285 to 360.
    btnCancel->move(w - 81, 6);
    btnEnter->move(w - 161, 6);
}
