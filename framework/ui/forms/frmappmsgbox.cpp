/*
 * Builds and runs the modal message boxes: a plain notice with a link to its full text, a
 * two-button question and a three-button question. Each Show function creates its box, hands it
 * the message, sets the caption and default button, then blocks in exec() and turns the modal
 * result into its return value. SetMessage does the layout: it shortens or breaks the text, sizes
 * the client area around it and moves the buttons to match. The notice and the three-button box
 * share FitMessage and PlaceFitted, while TfrmAppMsgYesNo limits each line by its GBK byte length
 * instead.
 */
#include "framework/ui/forms/frmappmsgbox.h"

#include "framework/data/common/gbktext.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>

#include <limits>
#include <memory>

namespace {

// Used only to decide where a message is cut. The labels do not wrap at this width, so a long line
// may be shown wider than 500 pixels.
constexpr int kMeasureWidth = 500;
constexpr int kMinWidth = 280;

// Plain text format keeps a message holding something like "<b>" from being rendered as markup.
// Word wrap stays off, so line breaks must already be in the text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(SkinFont(QStringLiteral("宋体"), 12));
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    return label;
}

// A button made with mrNone gets no modal result; btnCopy uses this and acts through its own slot
// instead.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry, int result)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    if (result != mrNone)
        SetModalResult(button, result);
    return button;
}

QLabel* MakeImage(QWidget* parent, const char* key)
{
    auto* img = new QLabel(parent);
    img->setObjectName(QStringLiteral("img1"));
    img->setGeometry(28, 28, 32, 32);
    AssignPngToImage(img, GetSkinGraphic(key));
    return img;
}

// Clicks arrive on release, over the label, like any link.
class ClickFilter : public QObject {
public:
    // The filter is a child of the object passed as parent, so it is destroyed with it. The
    // callback must not outlive what it captures.
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) { }
    // Must be installed on widgets only, because watched is cast without a check. A release
    // reaches the widget that was pressed even when the pointer has left it, hence the rectangle
    // test. Returning false lets the label handle the event as well.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            auto* w = static_cast<QWidget*>(watched);
            if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()))
                onClick_();
        }
        return false;
    }

private:
    std::function<void()> onClick_;
};

int MeasureHeight(const QFontMetrics& fm, const QString& text)
{
    // The rectangle is only a wrapping width; its large height leaves room for any realistic
    // message.
    return fm.boundingRect(QRect(0, 0, kMeasureWidth, 1 << 20), Qt::TextWordWrap, text).height();
}

// One line measured the way the wrapped text is, so the two compare.
int OneLineHeight(const QFontMetrics& fm)
{
    return MeasureHeight(fm, QStringLiteral("Ag"));
}

// Result of FitMessage: the text to show and what the layout needs to know about it.
struct Fitted {
    QString text;
    // True when text was shortened. The notice then offers its detail link; the three-button box
    // has no link and ignores this.
    bool cut = false;
    // Height in pixels measured with wrapping at kMeasureWidth, not the height of the label.
    // PlaceFitted compares it with one line to choose between centred and left-aligned text.
    int lastHeight = 0;
};

// The first prefix whose text plus "..." takes more than four lines at 500 pixels decides the
// cut; prefixes end on whole characters, so a double-byte character is never split.
Fitted FitMessage(const QString& msg, const QFont& font)
{
    const QFontMetrics fm(font);
    const int line = OneLineHeight(fm);
    const QString ellipsis = QStringLiteral("...");
    Fitted fit;
    fit.text = msg;
    if (msg.isEmpty()) {
        fit.lastHeight = line;
        return fit;
    }
    // Lengths count UTF-16 units. A length that falls between the two halves of a pair is reduced
    // by one, dropping the whole character.
    const auto prefix = [&msg](int chars) {
        // Never end inside a surrogate pair either.
        if (chars < msg.size() && msg.at(chars).isLowSurrogate())
            --chars;
        return msg.left(chars);
    };
    // The dots are measured even though a message that fits is returned without them, so text that
    // fills a line almost completely can already count as two lines.
    const int whole = MeasureHeight(fm, msg + ellipsis);
    if (whole <= 4 * line) {
        fit.lastHeight = whole;
        return fit;
    }
    // Binary search for the shortest prefix that overflows. The whole message is known to
    // overflow, so hi is always a valid answer, and the search relies on height not shrinking as
    // text is added. With 8 characters and the first overflow at 6, mid goes 4 (fits, lo 5), 6
    // (overflows, hi 6), 5 (fits, lo 6) and the loop ends at 6.
    int lo = 1, hi = int(msg.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (MeasureHeight(fm, prefix(mid) + ellipsis) > 4 * line)
            hi = mid;
        else
            lo = mid + 1;
    }
    // This keeps the first prefix that overflows, not the last that fits, so the measured height
    // ends up above four lines and the text is placed as a multi-line one.
    fit.text = prefix(lo) + ellipsis;
    fit.cut = true;
    fit.lastHeight = MeasureHeight(fm, fit.text);
    return fit;
}

// The widest label a box can hold at labelLeft and still fit the screen it opens on.
int MaxLabelWidth(const TKwForm* form, int labelLeft)
{
    // Without a screen there is nothing to fit, so the width is unlimited. Otherwise the window
    // frame, the label's left edge and the 50 pixel right margin used by the callers are
    // subtracted: 1920 available, a frame of 10 and a left edge of 65 leave 1795. The result is at
    // least 1.
    const QScreen* screen = form->screen();
    if (!screen)
        return std::numeric_limits<int>::max();
    const int frame = form->width() - form->ClientWidth();
    return qMax(1, screen->availableGeometry().width() - frame - labelLeft - 50);
}

// Lines wider than maxWidth are broken, at a word where there is one, so the box never
// outgrows the screen; narrower lines and their own breaks stay as they are.
QString WrapToWidth(const QString& text, const QFont& font, int maxWidth)
{
    const QFontMetrics fm(font);
    QStringList out;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        // An empty paragraph has no width and passes through here, which keeps blank lines.
        if (fm.horizontalAdvance(para) <= maxWidth) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(maxWidth);
            const QString piece = para.mid(line.textStart(), line.textLength());
            // Blanks around a break made here are dropped, so continuation lines do not start
            // indented. The last piece of a paragraph keeps its own trailing blanks.
            out << (line.textStart() + line.textLength() < para.size() ? piece.trimmed() : piece);
        }
        layout.endLayout();
    }
    return out.join(QLatin1Char('\n'));
}

// What the caller needs to move its buttons after the box has been resized.
struct Placed {
    int width = 0;
    int grow = 0;  // extra client height, for the buttons to move down by
};

// Label placement and box size shared by the information and the three-way box.
Placed PlaceFitted(TKwForm* form, QLabel* label, const Fitted& fit, int buttonsTop)
{
    label->setText(fit.text);
    label->adjustSize();
    const int line = OneLineHeight(QFontMetrics(label->font()));
    bool severalLines = fit.lastHeight > line;
    // The label does not wrap by itself, so a text too wide for the screen gets real line breaks
    // here and is placed as several lines even if it measured as one.
    if (label->width() > MaxLabelWidth(form, 65)) {
        label->setText(WrapToWidth(fit.text, label->font(), MaxLabelWidth(form, 65)));
        label->adjustSize();
        severalLines = true;
    }
    // Several lines are centred on y 44, the middle of the 32 pixel icon at y 28, but start no
    // higher than 8. A single line is centred across the client area and kept right of the icon.
    if (severalLines)
        label->move(65, qMax(8, 44 - label->height() / 2));
    else
        label->move(qMax(65, (form->ClientWidth() - label->width()) / 2), 37);
    Placed placed;
    placed.width = qMax(kMinWidth, label->x() + label->width() + 50);
    placed.grow = qMax(0, label->y() + label->height() + 8 - buttonsTop);
    form->SetClientSize(placed.width, form->ClientHeight() + placed.grow);
    return placed;
}

}  // namespace

TfrmAppMsgBox::TfrmAppMsgBox(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmAppMsgBox"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption(QStringLiteral("提示"));
    SetClientSize(272, 116);
    img1 = MakeImage(Client(), "png.MsgBox.Action");
    lblcaption = MakeLabel(Client(), "lblcaption", QStringLiteral("提示信息"), {110, 37});
    lblDetail = MakeLabel(Client(), "lblDetail", QStringLiteral("显示所有..."), {192, 84});
    lblDetail->setStyleSheet(QStringLiteral("color: black;"));
    lblDetail->setCursor(Qt::PointingHandCursor);
    lblDetail->hide();
    // The filter belongs to the label and the label to this box, so the captured pointer stays
    // valid for as long as clicks can arrive.
    lblDetail->installEventFilter(new ClickFilter(lblDetail, [this] { lblDetailClick(); }));
    btnOK = MakeButton(Client(), "btnOK", QStringLiteral("确定"), QRect(99, 78, 75, 25), mrOk);
    btnOK->setDefault(true);
}

// Keeps the full text for the detail box before showing the fitted one. PlaceFitted reads the old
// button position, then the button and the link move down by the same amount.
void TfrmAppMsgBox::SetMessage(const QString& msg)
{
    message_ = msg;
    const Fitted fit = FitMessage(msg, lblcaption->font());
    if (fit.cut)
        lblDetail->show();
    const Placed placed = PlaceFitted(this, lblcaption, fit, btnOK->y());
    btnOK->move((placed.width - btnOK->width()) / 2, btnOK->y() + placed.grow);
    lblDetail->move(placed.width - lblDetail->width() - 20, lblDetail->y() + placed.grow);
}

// Runs a second modal box, so the notice stays open behind it and the click handler returns only
// when the detail box is closed.
void TfrmAppMsgBox::lblDetailClick()
{
    ShowMessageDetail(message_);
}

TfrmMsgBoxDetail::TfrmMsgBoxDetail(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmMsgBoxDetail"));
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetBorderIcons(biSystemMenu | biMaximize);
    SetCaption(QStringLiteral("提示信息"));
    resize(415, 308);
    mmoMsg = new QPlainTextEdit(Client());
    mmoMsg->setObjectName(QStringLiteral("mmoMsg"));
    mmoMsg->setReadOnly(true);
    mmoMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnCopy = MakeButton(Client(), "btnCopy", QStringLiteral("复制"), QRect(0, 0, 75, 25), mrNone);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmMsgBoxDetail::btnCopyClick);
    btnOK = MakeButton(Client(), "btnOK", QStringLiteral("关闭"), QRect(0, 0, 75, 25), mrOk);
    btnOK->setDefault(true);
}

// The buttons are 75 by 25 with 8 pixel gaps: btnOK ends 8 from the right edge, btnCopy ends 8
// before btnOK, and the memo ends at h - 41, 8 above both. Qt holds back the resize event of a
// hidden widget until it is shown, so the resize() in the constructor does not get here before the
// memo and buttons exist.
void TfrmMsgBoxDetail::resizeEvent(QResizeEvent* event)
{
    TKwForm::resizeEvent(event);
    // Memo on all four sides, buttons kept at the bottom right.
    const int w = ClientWidth();
    const int h = ClientHeight();
    mmoMsg->setGeometry(8, 8, w - 16, h - 49);
    btnOK->move(w - 8 - 75, h - 33);
    btnCopy->move(w - 16 - 150, h - 33);
}

// Takes the whole text, whatever is selected in the memo.
void TfrmMsgBoxDetail::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(mmoMsg->toPlainText());
}

TfrmAppMsgYesNo::TfrmAppMsgYesNo(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmAppMsgYesNo"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption(QStringLiteral("提示"));
    SetClientSize(400, 123);
    pnlMain = new QWidget(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setGeometry(0, 0, 400, 83);
    img1 = MakeImage(pnlMain, "png.MsgBox.Action");
    lblcaption = MakeLabel(pnlMain, "lblcaption", QString(), {80, 37});
    pnlFooter = new QWidget(Client());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setGeometry(0, 83, 400, 40);
    btnYes = MakeButton(pnlFooter, "btnYes", QStringLiteral("确定"), QRect(79, 6, 75, 25), mrOk);
    btnNo = MakeButton(pnlFooter, "btnNo", QStringLiteral("取消"), QRect(166, 6, 75, 25), mrCancel);
    btnYes->setDefault(true);
}

// Clears the caption too, so a caption has to be set after this call, as ShowYesNoBox does.
void TfrmAppMsgYesNo::SetMessage(const QString& msg)
{
    SetCaption(QString());
    lblcaption->clear();
    // Lines break at CR LF; a bare LF from our own callers counts the same.
    QStringList lines;
    if (!msg.isEmpty())
        lines = msg.split(QRegularExpression(QStringLiteral("\r?\n")));
    // The limit applies to each line and counts GBK bytes: 150 bytes are 75 Chinese characters or
    // 150 ASCII letters.
    for (QString& line : lines)
        if (GbkByteLength(line) >= 150)
            line = GbkLeft(line, 150) + QStringLiteral("...");
    lblcaption->setText(lines.join(QStringLiteral("\r\n")));
    lblcaption->adjustSize();
    if (lblcaption->width() > MaxLabelWidth(this, lblcaption->x())) {
        lblcaption->setText(WrapToWidth(lblcaption->text(), lblcaption->font(), MaxLabelWidth(this, lblcaption->x())));
        lblcaption->adjustSize();
        // The line count has to be taken again, because wrapping may have turned one line into
        // several.
        lines = lblcaption->text().split(QLatin1Char('\n'));
    }
    // Several lines start 12 pixels higher, at 25 instead of 37 on a fresh box.
    if (lines.size() > 1)
        lblcaption->move(lblcaption->x(), lblcaption->y() - 12);
    // The button pair is centred with a gap of 8: at width 300 btnYes goes to (300 - 75 - 75 - 8)
    // / 2 = 71 and btnNo to 154. The height is the label's bottom plus the footer and 25 spare
    // pixels; the footer is then pinned to the bottom and the main panel fills the rest.
    const int width = qMax(kMinWidth, lblcaption->x() + lblcaption->width() + 50);
    const int yesLeft = (width - btnYes->width() - btnNo->width() - 8) / 2;
    btnYes->move(yesLeft, btnYes->y());
    btnNo->move(yesLeft + btnYes->width() + 8, btnNo->y());
    const int height = lblcaption->y() + lblcaption->height() + pnlFooter->height() + 25;
    SetClientSize(width, height);
    pnlMain->setGeometry(0, 0, width, height - pnlFooter->height());
    pnlFooter->setGeometry(0, height - pnlFooter->height(), width, pnlFooter->height());
}

// Changes the captions only. btnYes still ends the box with mrOk, which is what ShowYesNoBox
// tests.
void TfrmAppMsgYesNo::SetYesNoTexts()
{
    btnYes->setText(QStringLiteral("是"));
    btnNo->setText(QStringLiteral("否"));
}

// Reads the DefaultButton field: 2 selects btnNo, any other value btnYes.
void TfrmAppMsgYesNo::SetDefaultButton()
{
    QPushButton* active = DefaultButton == 2 ? btnNo : btnYes;
    (active == btnNo ? btnYes : btnNo)->setDefault(false);
    active->setDefault(true);
    active->setFocus(Qt::OtherFocusReason);
}

// Applies the default at show time, so DefaultButton may be set at any point before exec().
void TfrmAppMsgYesNo::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    SetDefaultButton();
}

TfrmAppYesNoCancel::TfrmAppYesNoCancel(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmAppYesNoCancel"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption(QStringLiteral("询问"));
    SetClientSize(296, 117);
    img1 = MakeImage(Client(), "png.MsgBox.Action");
    lblcaption = MakeLabel(Client(), "lblcaption", QStringLiteral("提示信息"), {110, 37});
    btnYes = MakeButton(Client(), "btnYes", QStringLiteral("是(&Y)"), QRect(25, 78, 75, 25), mrYes);
    btnNo = MakeButton(Client(), "btnNo", QStringLiteral("否(&N)"), QRect(108, 78, 75, 25), mrNo);
    btnCancel = MakeButton(Client(), "btnCancel", QStringLiteral("取消"), QRect(191, 78, 75, 25), mrCancel);
    btnYes->setDefault(true);
}

// The row of three is centred with gaps of 8: at width 280 the buttons start at 19, 102 and 185.
// The arithmetic relies on all three having the same width.
void TfrmAppYesNoCancel::SetMessage(const QString& msg)
{
    const Placed placed = PlaceFitted(this, lblcaption, FitMessage(msg, lblcaption->font()), btnYes->y());
    const int top = btnYes->y() + placed.grow;
    btnYes->move((placed.width - 3 * btnYes->width() - 16) / 2, top);
    btnNo->move(btnYes->x() + btnNo->width() + 8, top);
    btnCancel->move(btnNo->x() + btnCancel->width() + 8, top);
}

// 2 selects btnNo, 3 btnCancel and any other value btnYes. Focus moves along with the default
// mark.
void TfrmAppYesNoCancel::SetDefaultButton(int defaultButton)
{
    QPushButton* active = defaultButton == 2 ? btnNo : defaultButton == 3 ? btnCancel : btnYes;
    for (QPushButton* b : {btnYes, btnNo, btnCancel})
        b->setDefault(b == active);
    active->setFocus(Qt::OtherFocusReason);
}

// The caption also chooses the icon: "错误" brings the error picture, whichever function passed it.
// ShowErrorBox relies on this literal, so both places must change together.
void ShowMessageBox(const QString& msg, const QString& caption)
{
    auto box = std::make_unique<TfrmAppMsgBox>();
    box->SetMessage(msg);
    box->SetCaption(caption);
    AssignPngToImage(box->img1, GetSkinGraphic(caption == QStringLiteral("错误") ? "png.MsgBox.Erro" : "png.MsgBox.Action"));
    box->exec();
}

void ShowInfoBox(const QString& msg, const QString& caption)
{
    ShowMessageBox(msg, caption);
}

void ShowErrorBox(const QString& msg)
{
    ShowMessageBox(msg, QStringLiteral("错误"));
}

// Compares with mrOk in both wordings, since the button texts do not affect the modal result.
bool ShowYesNoBox(int defaultButton, const QString& msg, const QString& caption, bool yesNoTexts)
{
    auto box = std::make_unique<TfrmAppMsgYesNo>();
    box->SetMessage(msg);
    box->DefaultButton = defaultButton;
    box->SetCaption(caption);
    if (yesNoTexts)
        box->SetYesNoTexts();
    return box->exec() == mrOk;
}

int ShowYesNoCancelBox(const QString& msg, const QString& caption, int defaultButton)
{
    auto box = std::make_unique<TfrmAppYesNoCancel>();
    box->SetMessage(msg);
    box->SetDefaultButton(defaultButton);
    box->SetCaption(caption);
    switch (box->exec()) {
    case mrYes:
        return 1;
    case mrNo:
        return 2;
    default:
        return 3;
    }
}

// The caption from the constructor is replaced by the application's display name.
void ShowMessageDetail(const QString& msg)
{
    auto box = std::make_unique<TfrmMsgBoxDetail>();
    box->mmoMsg->setPlainText(msg);
    box->SetCaption(QGuiApplication::applicationDisplayName());
    box->exec();
}
