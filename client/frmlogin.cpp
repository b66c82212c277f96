/*
 * Runs the login window in three modes: first login (0), change of user (1) and unlocking a locked
 * desk (2). A login checks the input and the verification code, picks a station from server.ini by
 * the user's group, refreshes that file through the middleware, joins, asks for the operator
 * number and sends the password enciphered under it. The reply may call for an update before its
 * session values go into the shared TConfigManager. The window also keeps the list of remembered
 * users, follows a USB key being inserted or removed, and draws its buttons from skin pictures.
 * Closing passes through done, which saves the configuration.
 */
#include "client/frmlogin.h"
#include "client/keypadform.h"
#include "client/mykeypad.h"

#include "client/configmanager.h"
#include "client/faceinterface.h"
#include "client/frmconnconfig.h"
#include "client/frmupdateinfo.h"
#include "client/kwencrypt/kwencrypt.h"
#include "client/middlewarelink.h"
#include "client/shelllog.h"
#include "client/tokenapibinding.h"
#include "client/updatecheck.h"
#include "framework/data/common/envtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/shellinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <cstdlib>
#include <mutex>

namespace {

using shell::TIN_GETOPNO;
using shell::TIN_GETSERVICES;
using shell::TIN_LOGIN;
using shell::TOUT_GETOPNO;
using shell::TOUT_GETSERVICES;
using shell::TOUT_LOGIN;

// Guards g_random, which SetRandomSource replaces and RandomBelow reads.
std::mutex g_randomMutex;
std::function<int(int)> g_random;

// Qt's generator gives 0 to n - 1; an injected source has to keep that range, since
// DrawVerificationCode indexes its characters with the result. The function is copied under the
// lock and called after it is released, so a source may itself call SetRandomSource without a
// deadlock.
int RandomBelow(int n)
{
    std::function<int(int)> r;
    {
        std::lock_guard lock(g_randomMutex);
        r = g_random;
    }
    return r ? r(n) : int(QRandomGenerator::global()->bounded(n));
}

// The name is appended without a separator, so ConfigPath has to end in one.
QString ServerIniPath()
{
    return ConfigManager()->ConfigPath() + QStringLiteral("server.ini");
}

// Reads four consecutive face strings as left, top, width and height: a firstString of 11 uses
// strings 11 to 14. A string that is not a whole number keeps the default for that value alone, so
// a skin may move a button without giving its size.
QRect SkinRect(int firstString, const QRect& def)
{
    int v[4] = {def.left(), def.top(), def.width(), def.height()};
    for (int i = 0; i < 4; ++i) {
        QString text;
        LoadFaceString(firstString + i, QString(), text);
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (ok)
            v[i] = n;
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

}  // namespace

// Packs the record, calls the service and leaves the answer in reply. A std::exception from the
// call becomes -1 with its text in error, so callers handle it like a refused call and need to
// look at the return value alone.
int CallRecord(const QString& service, const TInterfaceRecord& record, int timeOut, TBiz2Unpacker& reply, QString& error)
{
    TBiz2Packer packer;
    PackObject(&record, &packer);
    // the shell's replies answer in their own fields, which each caller reads
    try {
        return CallRowsService(service, packer, reply, error, timeOut);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return -1;
    }
}

// Copies the session values from the reply's row into the configuration. The numbers are stored as
// text, so Login converts LoginID back with toInt for the next request.
void TakeLoginReply(TBiz2Unpacker& reply, TConfigManager& cfg)
{
    TOUT_LOGIN r;
    ReadRowToObject(&reply, &r);
    cfg.CompanyNo = QString::number(r.l_company_no);
    cfg.UserID = QString::number(r.l_operator_no);
    cfg.UserName = r.vc_operator_name.trimmed();
    cfg.LoginID = QString::number(r.l_login_id);
    // Log-out, refresh and password change name the login by it.
    cfg.SessionID = r.vc_session_id.trimmed();
    cfg.MaxNoticeID = QString::number(r.l_maxnotice_id);
    cfg.PassWdState = r.l_passwd_state.trimmed();
    cfg.ExpireDay = r.l_expire_day;
}

// ---- picture button --------------------------------------------------------------------

TLoginPictureButton::TLoginPictureButton(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TLoginPictureButton::SetPictures(const QImage& normal, const QImage& down, const QImage& hover)
{
    normal_ = normal, down_ = down, hover_ = hover;
    update();
}

void TLoginPictureButton::SetCaption(const QString& caption, const QFont& font, const QColor& colour)
{
    caption_ = caption, font_ = font, colour_ = colour;
    update();
}

// Pressed wins over hovered, and hovered over normal; a null picture is simply not drawn. Without
// a caption the picture starts at the top left corner and a side longer than the widget is
// squeezed to fit. With a caption it keeps its size, centred vertically, and the text begins 2 px
// to its right.
void TLoginPictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage& img = pressed_ ? down_ : hovered_ ? hover_ : normal_;
    if (!img.isNull()) {
        if (caption_.isEmpty())
            p.drawImage(QRect(QPoint(0, 0), img.size().boundedTo(size())), img);
        else
            p.drawImage(QPoint(0, (height() - img.height()) / 2), img);
    }
    if (!caption_.isEmpty()) {
        p.setFont(font_);
        p.setPen(colour_);
        p.drawText(rect().adjusted(img.isNull() ? 0 : img.width() + 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    }
}

void TLoginPictureButton::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    update();
}

void TLoginPictureButton::leaveEvent(QEvent*)
{
    // Leaving clears the pressed state too, so the button does not stay drawn as held down once
    // the pointer is gone.
    hovered_ = pressed_ = false;
    update();
}

void TLoginPictureButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

// A click needs the press and the release of the left button on this widget, so sliding off before
// letting go cancels it. The state is reset before clicked is emitted, because a slot may close
// the whole window.
void TLoginPictureButton::mouseReleaseEvent(QMouseEvent* e)
{
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    update();
    if (click && isEnabled())
        emit clicked();
}

// ---- verification code -----------------------------------------------------------------

QString DrawVerificationCode(QImage& Picture, const std::function<int(int)>& Random)
{
    // The 31 characters leave out 0, 1, I, O and Z, and with them pairs that are easily mistaken,
    // such as 0 and O.
    static const QString chars = QStringLiteral("23456789ABCDEFGHJKLMNPQRSTUVWXY");
    Picture = QImage(71, 26, QImage::Format_RGB32);
    // 15790334 is a BGR colour value: red 0xFE, green and blue 0xF0.
    Picture.fill(QColor(0xFE, 0xF0, 0xF0));
    QPainter p(&Picture);
    const QStringList families = QFontDatabase::families();
    // Takes the eleventh installed family, or the first where there are fewer than eleven; with no
    // families at all the name is empty and Qt picks a font.
    const QString family = families.value(10, families.value(0));
    QString code;
    // With a fixed random source the result depends on the number and order of the draws: one
    // here, then seven for each letter (character, size, weight, three colour parts, gap), 29 in
    // all. Adding or moving a draw changes the codes that such a source yields.
    int x = 5 + Random(3);
    for (int i = 0; i < 4; ++i) {
        const QChar c = chars.at(Random(int(chars.size())));
        code += c;
        QFont f(family);
        // Sizes run from 9 to 14 points, and each colour part below from 60 to 209, which stays
        // darker than the background.
        f.setPointSize(9 + Random(6));
        f.setBold(Random(2) == 1);
        p.setFont(f);
        p.setPen(QColor(60 + Random(150), 60 + Random(150), 60 + Random(150)));
        const QFontMetrics m(f);
        // The ascent as baseline puts the top of the letter's line at y = 0, so letters of
        // different sizes hang from the same upper edge.
        p.drawText(x, m.ascent(), QString(c));
        x += m.horizontalAdvance(c) + Random(3);
    }
    return code;
}

// The source is shared by the whole process, not kept per window. An empty function brings back
// Qt's generator, since RandomBelow tests for it.
void TfrmLogin::SetRandomSource(std::function<int(int)> random)
{
    std::lock_guard lock(g_randomMutex);
    g_random = std::move(random);
}

// ---- window ----------------------------------------------------------------------------

TfrmLogin::TfrmLogin(QWidget* parent, int mode) : TKwForm(parent), mode_(mode)
{
    TConfigManager* cfg = ConfigManager();
    // Login puts LoginID into its request, so a change of user starts from 0 and not from the
    // number of the login being replaced.
    if (mode_ == 1 && cfg)
        cfg->LoginID = QStringLiteral("0");
    const QIcon icon = LoadShellFaceIcon(QString(), QStringLiteral("tarnclient"));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    // FormCreate fills the controls that setupUi creates, so this order is fixed.
    setupUi();
    FormCreate();
}

TfrmLogin::~TfrmLogin()
{
    // Withdraws the window as the receiver of key notices before it is destroyed.
    SetTokenLoginWindow(nullptr);
}

// Two custom event types bring the key's insertion and removal into the window. They are consumed
// here and do not reach TKwForm.
bool TfrmLogin::event(QEvent* event)
{
    if (event->type() == kUKeyInsertedEvent) {
        UKeyInserted();
        return true;
    }
    if (event->type() == kUKeyRemovedEvent) {
        UKeyRemoved();
        return true;
    }
    return TKwForm::event(event);
}

// Places the controls at fixed positions in a 520 by 350 area. The background label is created
// first, so that the siblings made after it lie above it.
void TfrmLogin::setupUi()
{
    setObjectName(QStringLiteral("frmLogin"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetCaption(mode_ == 2 ? QStringLiteral("已锁定") : QStringLiteral("用户登录"));
    SetClientSize(520, 350);
    QWidget* c = Client();

    imgBack = new QLabel(c);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->setGeometry(0, 0, 520, 350);
    // The window has no border and so no title bar to drag; eventFilter turns presses on the
    // background into window moves.
    imgBack->installEventFilter(this);

    cboUserID = new QComboBox(c);
    cboUserID->setObjectName(QStringLiteral("cboUserID"));
    cboUserID->setEditable(true);
    cboUserID->setInsertPolicy(QComboBox::NoInsert);
    cboUserID->lineEdit()->setMaxLength(8);
    // Typing is limited to eight digits. The first four are the company number that GroupOfUser
    // and Login cut out.
    cboUserID->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), cboUserID));
    cboUserID->lineEdit()->setPlaceholderText(QStringLiteral("用户编号"));
    cboUserID->setGeometry(105, 124, 298, 28);
    cboUserID->lineEdit()->installEventFilter(this);

    img3 = new QLabel(c);
    img3->setObjectName(QStringLiteral("img3"));
    img3->setGeometry(383, 128, 18, 20);
    img3->setCursor(Qt::PointingHandCursor);
    img3->installEventFilter(this);

    edtPass = new QLineEdit(c);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    edtPass->setMaxLength(16);
    edtPass->setEchoMode(QLineEdit::Password);
    edtPass->setPlaceholderText(QStringLiteral("密码"));
    edtPass->setGeometry(105, 166, 298, 28);
    edtPass->installEventFilter(this);

    edtVertiCode = new QLineEdit(c);
    edtVertiCode->setObjectName(QStringLiteral("edtVertiCode"));
    edtVertiCode->setMaxLength(4);
    edtVertiCode->setPlaceholderText(QStringLiteral("验证码"));
    edtVertiCode->setGeometry(105, 198, 218, 28);  // as high as the password box: its text needs 28 px
    edtVertiCode->installEventFilter(this);

    imgVertiCode = new QLabel(c);
    imgVertiCode->setObjectName(QStringLiteral("imgVertiCode"));
    imgVertiCode->setGeometry(332, 199, 71, 26);
    imgVertiCode->setCursor(Qt::PointingHandCursor);
    imgVertiCode->setToolTip(QStringLiteral("看不清，换一张"));
    imgVertiCode->installEventFilter(this);

    lblCapsLock = new QLabel(QStringLiteral("大写锁定已打开"), c);
    lblCapsLock->setObjectName(QStringLiteral("lblCapsLock"));
    lblCapsLock->setGeometry(300, 150, 103, 15);
    lblCapsLock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCapsLock->setStyleSheet(QStringLiteral("color: #c0392b; font-size: 11px;"));
    lblCapsLock->hide();

    lblUkInfo = new QLabel(c);
    lblUkInfo->setObjectName(QStringLiteral("lblUkInfo"));
    lblUkInfo->setGeometry(cboUserID->geometry());
    lblUkInfo->hide();

    lblVersion = new QLabel(c);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(10, 326, 160, 16);
    lblVersion->setStyleSheet(QStringLiteral("color: #8a96a3; font-size: 11px;"));

    QString remember;
    LoadFaceString(4, QString(), remember);
    lblRememberAccount = new QLabel(remember, c);
    lblRememberAccount->setObjectName(QStringLiteral("lblRememberAccount"));
    lblRememberAccount->hide();
    chkRememberUserID = new QCheckBox(c);
    chkRememberUserID->setObjectName(QStringLiteral("chkRememberUserID"));
    chkRememberUserID->setChecked(true);
    chkRememberUserID->hide();

    // The three push buttons stay hidden; the picture buttons from CreatePictureButtons run the
    // same functions for the user.
    btnOK = new QPushButton(QStringLiteral("登录"), c);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->hide();
    btnCancel = new QPushButton(QStringLiteral("退出"), c);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    btnNet = new QPushButton(QStringLiteral("网络设置"), c);
    btnNet->setObjectName(QStringLiteral("btnNet"));
    btnNet->hide();

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnNet, &QPushButton::clicked, this, [this] { btnNetClick(); });
    // The signal also comes when code changes the text, so filling the box at show time raises the
    // flag as well. Login clears it after connecting.
    connect(cboUserID, &QComboBox::editTextChanged, this, [this] { userChanged_ = true; });
    // The last entry of the list is a command, not a user. Both its position and its text are
    // compared before the history is cleared.
    connect(cboUserID, &QComboBox::activated, this, [this](int index) {
        if (!loadingHistory_ && index == cboUserID->count() - 1 &&
            cboUserID->itemText(index) == QStringLiteral("清除历史记录..."))
            ClearUserHistory();
    });
}

// Creates the visible buttons, raises them above the controls made by setupUi and connects them to
// their actions.
void TfrmLogin::CreatePictureButtons()
{
    auto make = [this](const char* name, const char* normal, const char* down, const char* hover, const QRect& where) {
        auto* b = new TLoginPictureButton(Client());
        b->setObjectName(QLatin1String(name));
        QImage n, d, h;
        // The three loads share one try: a failure at the second also skips the third. The button
        // is still created with the pictures it got, because it has to stay clickable without a
        // skin.
        try {
            LoadFacePngObject(n, QLatin1String(normal));
            LoadFacePngObject(d, QLatin1String(down));
            LoadFacePngObject(h, QLatin1String(hover));
        } catch (const KwError& e) {
            WriteShellLog(3, e.message());
        }
        b->SetPictures(n, d, h);
        b->setGeometry(where);
        b->raise();
        return b;
    };
    // The picture's own height where the skin gives none smaller.
    QRect login = SkinRect(11, QRect(105, 228, 298, 142));
    btnLoginPicture = make("btnLoginPicture", "LoginNormal", "LoginDown", "LoginHover", login);
    // Keeps the clickable area from reaching below the picture. With the default 298 by 142, a
    // picture 40 px high makes the button 298 by 40; a picture taller than the rectangle changes
    // nothing here and is squeezed by paintEvent.
    QImage probe;
    try {
        LoadFacePngObject(probe, QStringLiteral("LoginNormal"));
        if (!probe.isNull() && probe.height() < login.height())
            btnLoginPicture->resize(login.width(), probe.height());
    } catch (const KwError&) {
        // No skin picture: the button keeps its size.
    }
    btnExitPicture = make("btnExitPicture", "ExitNormal", "ExitDown", "ExitHover", SkinRect(15, QRect(463, 3, 81, 32)));
    btnNetPicture = make("btnNetPicture", "NetNormal", "NetDown", "NetHover", QRect(410, 221, 68, 25));
    QFont netFont(QStringLiteral("微软雅黑"));
    netFont.setPixelSize(12);
    netFont.setUnderline(true);
    btnNetPicture->SetCaption(QStringLiteral("网络设置"), netFont, QColor(128, 128, 128));
    // The same picture serves all three states, so this button looks alike when pressed or
    // hovered.
    btnKeyPadPicture = make("btnKeyPadPicture", "JianPan", "JianPan", "JianPan", QRect(374, 174, 19, 12));
    connect(btnLoginPicture, &TLoginPictureButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExitPicture, &TLoginPictureButton::clicked, this, [this] { done(mrCancel); });
    connect(btnNetPicture, &TLoginPictureButton::clicked, this, [this] { btnNetClick(); });
    connect(btnKeyPadPicture, &TLoginPictureButton::clicked, this, [this] { ToggleKeyPad(); });
}

// Prepares the window before it is shown. LoadConfig has to precede the uses of Debug, VersionNo
// and SecurityLevel below, and the verification code is drawn first because the Debug setting
// copies it into its box.
void TfrmLogin::FormCreate()
{
    EventLog().LogEvent(QStringLiteral("==========系统启动=========="));
    NewVerificationCode();
    TConfigManager* cfg = ConfigManager();
    cfg->LoadConfig();
    EventLog().Restart();
    if (cfg->Debug)
        edtVertiCode->setText(code_);
    failCount_ = 0;
    const QImage back = LoadFaceJpg(QStringLiteral("login"));
    if (!back.isNull())
        imgBack->setPixmap(QPixmap::fromImage(back));
    else
        imgBack->setStyleSheet(QStringLiteral("background: #f4f7fa;"));
    // Centres the window in the part of the primary screen that is free of taskbars; without a
    // screen it is not moved.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    CreatePictureButtons();
    lblVersion->setText(cfg->VersionNo);
    LoadServerIni();
    backgroundUpdates_ = BackgroundUpdatesAllowed();
    // In key mode a label takes the place of the user box. The box is hidden but still filled,
    // because Login reads the user number from it.
    if (cfg->SecurityLevel == QLatin1String("ukey")) {
        lblUkInfo->setGeometry(cboUserID->geometry());
        lblUkInfo->show();
        cboUserID->hide();
        // The window is registered before the key context is loaded, so that a receiver is in
        // place when notices begin.
        SetTokenLoginWindow(this);
        if (mode_ == 0) {
            try {
                TokenLoadPKCSContext(TokenNoticeHandler);
            } catch (const KwError& e) {
                WriteShellLog(0, e.message());
            }
        }
        QString info, error;
        // The key's context lives from the first login; unlock and switch read the key in it.
        if (ReadUKeyOperatorInfo(info, error)) {
            // The text has the form number, dash, description. From "10010001-A-B" the label shows
            // "A-B", everything after the first dash, and the user box gets "10010001".
            lblUkInfo->setText(info.section(QLatin1Char('-'), 1));
            cboUserID->setEditText(info.section(QLatin1Char('-'), 0, 0));
            SetUKeyControlsEnabled(true);
        } else {
            lblUkInfo->setText(QStringLiteral("请插入Ukey"));
            SetUKeyControlsEnabled(false);
        }
    }
}

// Both kinds of failure, a nonzero result and a KwError, end as false with the reason in error. On
// success info holds the GBK bytes from the key decoded to text.
bool TfrmLogin::ReadUKeyOperatorInfo(QString& info, QString& error)
{
    try {
        QByteArray data;
        if (TokenGetUkeyInfo(QStringLiteral("OpetatorInfo"), data) != 0) {
            error = TokenGetErrMsg();
            return false;
        }
        info = GbkDecode(data);
        return true;
    } catch (const KwError& e) {
        error = e.message();
        return false;
    }
}

// A click while the keypad is visible removes it. Otherwise it is created if needed, placed just
// under the password box, shuffled again and shown.
void TfrmLogin::ToggleKeyPad()
{
    if (keyPad_ && keyPad_->isVisible()) {
        delete keyPad_;
        return;
    }
    if (!keyPad_) {
        keyPad_ = new TfrmKeyPad(this);
        keyPad_->setAttribute(Qt::WA_DeleteOnClose);
        keyPad_->MyKeypad1->OnKeyPadClick = [this](QChar& ch) {
            // As if typed into the password box.
            QCoreApplication::postEvent(edtPass, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch)));
        };
    }
    const QPoint below = mapToGlobal(QPoint(edtPass->x() - 2, edtPass->y() + edtPass->height() + 5));
    keyPad_->move(below);
    keyPad_->MyKeypad1->Shuffle();
    keyPad_->show();
}

// Switches the password, code and login controls together, while exit and network settings remain
// usable without a key. Pointers that are still null are skipped.
void TfrmLogin::SetUKeyControlsEnabled(bool on)
{
    for (QWidget* w :
         {static_cast<QWidget*>(edtPass), static_cast<QWidget*>(edtVertiCode), static_cast<QWidget*>(imgVertiCode),
          static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btnLoginPicture), static_cast<QWidget*>(btnKeyPadPicture)})
        if (w)
            w->setEnabled(on);
}

// If the new key cannot be read, the reason is shown and the controls keep their present state.
// Otherwise the user number and label are replaced before the input is enabled.
void TfrmLogin::UKeyInserted()
{
    QString info, error;
    if (!ReadUKeyOperatorInfo(info, error)) {
        Inform(error);
        return;
    }
    cboUserID->setEditText(info.section(QLatin1Char('-'), 0, 0));
    lblUkInfo->setText(info.section(QLatin1Char('-'), 1));
    SetUKeyControlsEnabled(true);
    edtPass->setFocus();
}

// The number in the hidden user box stays; the next key that can be read overwrites it.
void TfrmLogin::UKeyRemoved()
{
    lblUkInfo->setText(QStringLiteral("请插入Ukey"));
    SetUKeyControlsEnabled(false);
}

// Picture and code_ are replaced together, because Login compares the typed text with code_.
void TfrmLogin::NewVerificationCode()
{
    QImage picture;
    code_ = DrawVerificationCode(picture, RandomBelow);
    imgVertiCode->setPixmap(QPixmap::fromImage(picture));
}

// A set MessageHook receives the text in place of a box, so that no modal dialog waits for a user.
// Ask works the same way with QuestionHook, whose result is the answer.
void TfrmLogin::Inform(const QString& text, bool error)
{
    if (MessageHook)
        MessageHook(text, error);
    else if (error)
        ShowErrorBox(text);
    else
        ShowMessageBox(text, QStringLiteral("提示"));
}

bool TfrmLogin::Ask(const QString& text)
{
    return QuestionHook ? QuestionHook(text) : ShowYesNoBox(1, text, QStringLiteral("提示"), true);
}

// Sorts the stations into groups A and B by an exact match of DEFAULTGP; a station with another
// value joins neither. The GROUPB section is no station but holds the rule by which GroupOfUser
// assigns companies. A missing file leaves the lists as they were, and a file without GROUPB
// leaves the earlier rule in force.
void TfrmLogin::LoadServerIni()
{
    const QString path = ServerIniPath();
    if (!QFile::exists(path))
        return;
    groupA_.clear();
    groupB_.clear();
    const IniFile ini(path);
    for (const QString& s : ini.sections()) {
        if (s.compare(QLatin1String("GROUPB"), Qt::CaseInsensitive) == 0) {
            companyIds_ = ini.readString(s, QStringLiteral("COMPANYID"));
            companyMin_ = ini.readString(s, QStringLiteral("COMPANYMIN"));
            companyMax_ = ini.readString(s, QStringLiteral("COMPANYMAX"));
            continue;
        }
        const TLoginStation st{ini.readString(s, QStringLiteral("HOSTIP")), ini.readString(s, QStringLiteral("HOSTPORT")),
                               s};
        const QString group = ini.readString(s, QStringLiteral("DEFAULTGP"));
        if (group == QLatin1String("A"))
            groupA_.push_back(st);
        else if (group == QLatin1String("B"))
            groupB_.push_back(st);
    }
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    raise();
    activateWindow();
    TConfigManager* cfg = ConfigManager();
    // The history has to be loaded first, since it refills the user box and would otherwise
    // overwrite the names set below.
    LoadUserHistory();
    if (mode_ == 2) {
        cboUserID->setEditText(cfg->LoginUser);
        cboUserID->setEnabled(false);
        SetCaption(QStringLiteral("已锁定"));
        lblRememberAccount->hide();
        chkRememberUserID->hide();
    }
    // After a restart with saved credentials the window fills itself in and logs in without input.
    if (cfg->ReadCommandLineValue(QStringLiteral("RESTART")) == QLatin1String("1") && !cfg->TmpLoginUser.isEmpty() &&
        !cfg->TmpLoginPass.isEmpty()) {
        cboUserID->setEditText(cfg->TmpLoginUser);
        // The password was enciphered under the operator number, so that is its key.
        QString pass;
        // The arguments 3 and 2 mirror the kwEncryptEx call in Login, which produced TmpLoginPass;
        // a change on one side needs the same change on the other.
        try {
            kwDecryptEx(3, cfg->UserID, cfg->TmpLoginPass, pass, 2);
        } catch (const KwError& e) {
            Inform(e.message());
        }
        edtPass->setText(pass);
        edtVertiCode->setText(code_);
        // Queued, so that the login begins after this handler has returned: Login may open message
        // boxes or close the window, which should not happen in the middle of showing it.
        QMetaObject::invokeMethod(
            this, [this] { btnOKClick(); }, Qt::QueuedConnection);
    }
    EventLog().LogEvent(QStringLiteral("登录窗口加载完成"));
}

// Fills the user box from the stored list and preselects the last user. Nodes that FindOrAddChild
// adds on the way are not written, because this function does not save the document. In key mode
// the number comes from the key and the list is left alone.
void TfrmLogin::LoadUserHistory()
{
    TConfigManager* cfg = ConfigManager();
    if (cfg->SecurityLevel == QLatin1String("ukey"))
        return;
    loadingHistory_ = true;
    TConfigDocument doc = cfg->LoadDocument();
    const TConfigNode* history = doc.Root().FindOrAddChild(QStringLiteral("history"))->FindOrAddChild(historyName_);
    cboUserID->clear();
    for (const auto& c : history->Children)
        if (c->Name == QLatin1String("user") && !c->Text.trimmed().isEmpty())
            cboUserID->addItem(c->Text.trimmed());
    // The clear command must stay the last entry: the activated handler and the selection below
    // both rely on that position.
    cboUserID->addItem(QStringLiteral("清除历史记录..."));
    const TConfigNode* param = doc.Root().Child(QStringLiteral("loginparam"));
    if (param && param->Attribute(QStringLiteral("rememberuser")) == QLatin1String("0"))
        chkRememberUserID->setChecked(false);
    // While the desk is locked, LoginUser names the user who may unlock it, and showEvent puts
    // that name into the box next. It must therefore not be replaced by the stored last user.
    const bool hasLast = history->HasAttribute(QStringLiteral("lastuser"));
    if (mode_ != 2 && hasLast)
        cfg->LoginUser = history->Attribute(QStringLiteral("lastuser"));
    int selected = -1;
    if (chkRememberUserID->isChecked() && hasLast)
        selected = cboUserID->findText(history->Attribute(QStringLiteral("lastuser")));
    // The bound keeps the clear command from being selected as a user. With two users and the
    // command the count is 3, so 0 and 1 are accepted. In the other cases the box starts empty.
    if (selected >= 0 && selected < cboUserID->count() - 1)
        cboUserID->setCurrentIndex(selected);
    else
        cboUserID->setEditText(QString());
    // With a known user the password is the next input. A change of user is left out, as another
    // number is likely to be typed there.
    if (selected >= 0 && mode_ != 1)
        edtPass->setFocus();
    loadingHistory_ = false;
}

// Empties the box down to the clear command, then removes the stored entries and saves the
// document. The flag is raised while the box is rebuilt, so that the activated handler does not
// start this function again.
void TfrmLogin::ClearUserHistory()
{
    loadingHistory_ = true;
    cboUserID->clear();
    cboUserID->addItem(QStringLiteral("清除历史记录..."));
    cboUserID->setEditText(QString());
    loadingHistory_ = false;
    TConfigManager* cfg = ConfigManager();
    TConfigDocument doc = cfg->LoadDocument();
    doc.Root().FindOrAddChild(QStringLiteral("history"))->FindOrAddChild(historyName_)->ClearChildren();
    cfg->SaveDocument(doc);
}

// Called after a successful login. With the box ticked the user becomes the last user and is added
// to the list unless the box or the stored entries already hold it. Unticked, the history stays
// unchanged. The tick itself is saved in both cases, as "-1" or "0", and LoadUserHistory looks for
// "0".
void TfrmLogin::SaveUserHistory(const QString& user)
{
    TConfigManager* cfg = ConfigManager();
    TConfigDocument doc = cfg->LoadDocument();
    TConfigNode* history = doc.Root().FindOrAddChild(QStringLiteral("history"))->FindOrAddChild(historyName_);
    if (chkRememberUserID->isChecked()) {
        history->SetAttribute(QStringLiteral("lastuser"), user);
        if (cboUserID->findText(user) < 0) {
            bool known = false;
            for (const auto& c : history->Children)
                known = known || c->Text.trimmed() == user;
            if (!known)
                history->AddChild(QStringLiteral("user"))->Text = user;
        }
    }
    doc.Root()
        .FindOrAddChild(QStringLiteral("loginparam"))
        ->SetAttribute(QStringLiteral("rememberuser"),
                       chkRememberUserID->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    cfg->SaveDocument(doc);
}

// Tells the station group from the first four digits of the user number, and throws KwError if
// there are fewer or they form no number. With bounds 2000 and 2999, user "21000005" gives 2100
// and so group B, while "10000005" gives 1000 and group A, unless COMPANYIDS text lists it.
QString TfrmLogin::GroupOfUser(const QString& user) const
{
    const QString head = user.left(4);
    bool ok = false;
    const int company = head.toInt(&ok);
    if (!ok || head.size() < 4)
        throw KwError(QStringLiteral("请输入正确的操作员编号"));
    // A plain text search, so the listed numbers need separators between them: in "10012002" the
    // head "0120" would be found as well.
    if (!companyIds_.isEmpty() && companyIds_.contains(head))
        return QStringLiteral("B");
    bool okMin = false, okMax = false;
    int lo = companyMin_.trimmed().toInt(&okMin), hi = companyMax_.trimmed().toInt(&okMax);
    // If either bound is missing or unreadable both become 0, which leaves just company 0000
    // inside the range.
    if (!okMin || !okMax)
        lo = hi = 0;
    return lo <= company && company <= hi ? QStringLiteral("B") : QStringLiteral("A");
}

void TfrmLogin::ChooseStation(const QString& group)
{
    const std::vector<TLoginStation>& list = group == QLatin1String("B") ? groupB_ : groupA_;
    // Without a station of the group the current settings stay.
    if (list.empty())
        return;
    TConfigManager* cfg = ConfigManager();
    // The last station of the group is the default. The loop replaces it with the station already
    // configured if that one belongs to the group, so an earlier choice survives a new login.
    const TLoginStation* chosen = &list.back();
    for (const TLoginStation& s : list)
        if (s.HostIP == cfg->TuxedoIP() && s.HostPort == cfg->TuxedoPort()) {
            chosen = &s;
            break;
        }
    cfg->SetTuxedoIP(chosen->HostIP);
    cfg->Station = chosen->Name;
    cfg->SetTuxedoPort(chosen->HostPort);
}

// Tests the stored settings in order: both files exist, address and port are set, server.ini lists
// them, and the proxy is either off (type "0") or has an address and a port. The values come from
// the configuration document, not from TuxedoIP and TuxedoPort.
bool TfrmLogin::ConnectionSettingsValid() const
{
    const TConfigManager* cfg = ConfigManager();
    if (!QFile::exists(cfg->ConfigFileName) || !QFile::exists(ServerIniPath()))
        return false;
    TConfigDocument doc = cfg->LoadDocument();
    const TConfigNode* tuxedo =
        doc.Root().FindOrAddChild(QStringLiteral("connection"))->FindOrAddChild(QStringLiteral("tuxedo"));
    const QString ip = tuxedo->Attribute(QStringLiteral("ip")), port = tuxedo->Attribute(QStringLiteral("port"));
    if (ip.isEmpty() || port.isEmpty())
        return false;
    const IniFile ini(ServerIniPath());
    // Address and port must match within one section; an address from one station with the port of
    // another does not count.
    bool listed = false;
    for (const QString& s : ini.sections())
        listed = listed || (ini.readString(s, QStringLiteral("HOSTIP")) == ip &&
                            ini.readString(s, QStringLiteral("HOSTPORT")) == port);
    if (!listed)
        return false;
    return tuxedo->Attribute(QStringLiteral("proxytype")) == QLatin1String("0") ||
           (!tuxedo->Attribute(QStringLiteral("proxyip")).isEmpty() &&
            !tuxedo->Attribute(QStringLiteral("proxyport")).isEmpty());
}

// Asks the middleware for the company's stations and rewrites server.ini from the answer. A failed
// join or call is logged and not shown, because the login can still go on with the file as it
// stands.
void TfrmLogin::RefreshStationList(int companyNo)
{
    TConfigManager* cfg = ConfigManager();
    // Unlocking or switching over a live link asks on it: the main window's subscriptions ride on it.
    const bool borrowed = mode_ != 0 && MiddlewareLinked();
    // Without a borrowed link this function joins for itself and leaves again at each of its ends,
    // so that Connect later makes the join that lasts. A borrowed link is neither closed nor
    // joined a second time.
    if (!borrowed)
        EndMiddlewareConnection();
    PutTuxEnv(cfg->WSNADDR());
    const bool ukey = cfg->SecurityLevel == QLatin1String("ukey");
    SetSafeConfig(cfg->SecurityLevel, ukey ? cfg->LoginUser : ProgramDir() + QLatin1Char('/') + cfg->CertFile,
                  cfg->CertPass);
    if (!cfg->TuxedoPass().isEmpty())
        SetEnvText("TUXEDO_PASS", cfg->TuxedoPass());
    QString error;
    if (!borrowed && JoinMiddleware(error) != 0) {
        WriteDebugLog(QStringLiteral("刷新服务列表错误: ") + error);
        EndMiddlewareConnection();
        return;
    }
    TIN_GETSERVICES req;
    req.l_company_no = companyNo;
    req.vc_serviceip = cfg->TuxedoIP();
    req.vc_serviceport = cfg->TuxedoPort();
    TBiz2Unpacker reply;
    if (CallRecord(QStringLiteral("svc_rc_getservices"), req, 30000, reply, error) != 0) {
        WriteDebugLog(QStringLiteral("刷新服务列表错误: ") + error);
    } else if (reply.GetRowCount() > 0 && QFile::exists(ServerIniPath())) {
        // The file is written anew from the reply; the group-B rule is not the reply's, so it stays.
        IniFile old(ServerIniPath());
        // Two objects read the same file: fresh is emptied and refilled, while old keeps the
        // former content from which the GROUPB section is copied back.
        IniFile fresh(ServerIniPath());
        for (const QString& s : fresh.sections())
            fresh.eraseSection(s);
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            TOUT_GETSERVICES row;
            ReadRowToObject(&reply, &row);
            // The service name becomes the section name, so a row without one is skipped.
            const QString name = row.vc_servicename.trimmed();
            if (name.isEmpty())
                continue;
            const std::pair<const char*, const QString*> keys[] = {{"HOSTIP", &row.vc_serviceip},
                                                                   {"HOSTPORT", &row.vc_serviceport},
                                                                   {"SSL", &row.vc_ssl},
                                                                   {"DEFAULTHQ", &row.vc_defaulthq},
                                                                   {"DEFAULTUP", &row.vc_defaultup},
                                                                   {"DEFAULTHKHQ", &row.vc_defaulthkhq},
                                                                   {"DEFAULTFUTUREHQ", &row.vc_defaultfuturehq},
                                                                   {"DEFAULTGP", &row.c_defaultgp}};
            for (const auto& [key, value] : keys)
                fresh.writeString(name, QLatin1String(key), value->trimmed());
        }
        for (const QString& s : old.sections())
            if (s.compare(QLatin1String("GROUPB"), Qt::CaseInsensitive) == 0)
                for (const QString& key : old.keys(s))
                    fresh.writeString(s, key, old.readString(s, key));
        // LoadServerIni reads the file from disk, so saving comes first. The station is then
        // chosen again, as the former one may no longer be listed.
        fresh.save();
        LoadServerIni();
        try {
            ChooseStation(GroupOfUser(cboUserID->currentText().trimmed()));
        } catch (const KwError&) {
            // No station for the user's group: the list keeps its choice.
        }
    }
    if (!borrowed)
        EndMiddlewareConnection();
}

// Applies address, proxy and security settings and then joins. They all come before
// JoinMiddleware, so that the join works with the values of this login. A failure is shown to the
// user and returned as false.
bool TfrmLogin::Connect()
{
    TConfigManager* cfg = ConfigManager();
    SetEnvText("TUXEDO_CONNECTION_TYPE", QStringLiteral("1"));
    try {
        BindTuxedoClient();
    } catch (const KwError& e) {
        Inform(e.message());
        return false;
    }
    PutTuxEnv(cfg->WSNADDR());
    // WSNADDR() yields the whole "WSNADDR=value" text, which PutTuxEnv takes as it is. SetEnvText
    // wants name and value apart, so the eight characters of the prefix are cut off.
    SetEnvText("WSNADDR", cfg->WSNADDR().mid(int(qstrlen("WSNADDR="))));
    SetProxyConfig(cfg->proxytype, cfg->proxyip, cfg->proxyport, cfg->proxyusername, cfg->proxypasswd);
    // In key mode the user number and the typed password are passed on; otherwise the path of the
    // certificate file in the program directory and its password.
    if (cfg->SecurityLevel == QLatin1String("ukey"))
        SetSafeConfig(cfg->SecurityLevel, cboUserID->currentText().trimmed(), edtPass->text());
    else
        SetSafeConfig(cfg->SecurityLevel, ProgramDir() + QLatin1Char('/') + cfg->CertFile, cfg->CertPass);
    if (!cfg->TuxedoPass().isEmpty())
        SetEnvText("TUXEDO_PASS", cfg->TuxedoPass());
    if (mode_ != 0 && MiddlewareLinked())
        return true;  // the live link stays; a second join would strand its subscriptions
    QString error;
    if (JoinMiddleware(error) != 0) {
        Inform(error);
        return false;
    }
    return true;
}

// Catches a KwError that Login lets through, such as one from enciphering, and shows it. An
// exception must not travel on into Qt's event handling.
void TfrmLogin::btnOKClick()
{
    try {
        Login();
    } catch (const KwError& e) {
        Inform(e.message());
    }
}

// Runs the login from the local checks to the stored session. A failed step returns with the
// window still open, so the user can correct the input and try again; the result -10 and a forced
// update close it with mrCancel instead.
void TfrmLogin::Login()
{
    TConfigManager* cfg = ConfigManager();
    const QString user = cboUserID->currentText().trimmed();
    if (user.isEmpty()) {
        Inform(QStringLiteral("账户不能为空!"));
        cboUserID->setFocus();
        return;
    }
    if (edtPass->text().isEmpty()) {
        Inform(QStringLiteral("密码不能为空!"));
        edtPass->setFocus();
        return;
    }
    // Upper and lower case count as equal. A wrong entry draws a new code, so the old picture
    // cannot be tried again.
    if (edtVertiCode->text().trimmed().toUpper() != code_.trimmed().toUpper()) {
        Inform(QStringLiteral("请输入正确的验证码!"));
        NewVerificationCode();
        edtVertiCode->clear();
        edtVertiCode->setFocus();
        return;
    }
    QString group;
    try {
        group = GroupOfUser(user);
    } catch (const KwError& e) {
        Inform(e.message(), true);
        return;
    }
    // GroupOfUser has already thrown unless the first four characters form a number, so "10010023"
    // gives 1001 here and the conversion does not fail.
    const int companyNo = user.left(4).toInt();
    // An empty address means that no station has been set yet, and the user is asked to pick one
    // by hand. The dialog may change server.ini, so the lists are read again before choosing.
    if (!cfg->TuxedoIP().isEmpty()) {
        ChooseStation(group);
    } else {
        if (!Ask(QStringLiteral("首次登录，需手工选择接入站点，是否马上选择？")))
            return;
        if (ShowNetworkSettings(group) != mrOk)
            return;
        LoadServerIni();
        ChooseStation(group);
    }
    if (userChanged_ && mode_ != 2)  // the locked desk's user is fixed; its link stays
        EndMiddlewareConnection();
    RefreshStationList(companyNo);
    // If the stored settings do not pass, the first station is configured automatically and the
    // choice is repeated. The check that follows decides whether this was enough.
    if (!ConnectionSettingsValid() && AutoConfigureFirstStation()) {
        LoadServerIni();
        ChooseStation(group);
    }
    EventLog().LogEvent(QStringLiteral("登录验证开始"));
    if (!ConnectionSettingsValid()) {
        Inform(QStringLiteral("未设置网络连接,请设置网络连接!"));
        return;
    }
    EventLog().LogEvent(QStringLiteral("登录验证初始化连接开始"));
    if (!Connect())
        return;
    EventLog().LogEvent(QStringLiteral("登录验证服务调用开始"));
    // From here on the link belongs to this user. The next edit of the user box raises the flag
    // again, and then the next login drops the link first.
    userChanged_ = false;

    TIN_GETOPNO opReq;
    opReq.vc_operator_no = user;
    TBiz2Unpacker opReply;
    QString error;
    if (CallRecord(QStringLiteral("svc_rc_getopno"), opReq, 3600000, opReply, error) != 0) {
        Inform(error);
        cboUserID->setFocus();
        return;
    }
    TOUT_GETOPNO opRow;
    ReadRowToObject(&opReply, &opRow);
    // The operator number is needed before the login request can be built, because the password is
    // enciphered under it. After a restart showEvent deciphers with UserID, which TakeLoginReply
    // fills from the login reply, so the two numbers have to agree.
    const QString operatorNo = QString::number(opRow.l_operator_no);

    TIN_LOGIN req;
    req.l_login_id = cfg->LoginID.toInt();
    req.vc_user = user;
    kwEncryptEx(3, operatorNo, edtPass->text(), req.vc_pass, 2);
    req.vc_station = cfg->BiosInfo;
    req.vc_computer_name = cfg->ComputerName;
    req.vc_vol = cfg->VolInfo;
    req.vc_mac = cfg->MAC;
    // Unlocking is sent as 'k'; first login and change of user are both sent as 'i'.
    req.c_execute_type = mode_ == 2 ? QLatin1Char('k') : QLatin1Char('i');
    // Counts the refused logins so far: after two refusals the third request carries 2. A success
    // sets it back to 0.
    req.l_try_login = failCount_;
    req.vc_session_id = GetEnvText("vc_session_id");
    // The version is enclosed in semicolons, so "1.2" is sent as ";1.2;".
    req.vc_version = QLatin1Char(';') + ReadVersionIni() + QLatin1Char(';');
    req.vc_ip = cfg->IP;
    req.c_login_type = cfg->SecurityLevel == QLatin1String("ukey") ? QLatin1Char('1') : QLatin1Char('0');
    req.c_client_type = QLatin1Char('1');
    TBiz2Unpacker reply;
    const int rc = CallRecord(QStringLiteral("svc_rc_login"), req, 3600000, reply, error);
    // This result ends the window after its message, while other errors count as a failed attempt
    // and return the user to the password.
    if (rc == -10) {
        Inform(error);
        done(mrCancel);
        return;
    }
    if (rc != 0) {
        Inform(error);
        ++failCount_;
        edtPass->selectAll();
        edtPass->setFocus();
        return;
    }
    // The version field is read ahead of the rest. If ApplyUpdateDecision returns false,
    // TakeLoginReply does not run and the configuration keeps its former session values.
    TOUT_LOGIN loginRow;
    ReadRowToObject(&reply, &loginRow);
    checkVersion_ = loginRow.l_checkversion.trimmed();
    if (!ApplyUpdateDecision())
        return;
    TakeLoginReply(reply, *cfg);
    cfg->LoginUser = user;
    failCount_ = 0;
    EventLog().LogEvent(QStringLiteral("登录验证完成"));
    // LoginPass holds the enciphered form, not the typed text. The Tmp copies are the ones that
    // showEvent uses after a restart.
    cfg->LoginPass = req.vc_pass;
    cfg->TmpLoginUser = cfg->LoginUser;
    cfg->TmpLoginPass = cfg->LoginPass;
    SaveUserHistory(user);
    // Login reads this variable into its request, so a later login in the same process sends "aa"
    // in place of the value found at the start.
    SetEnvText("vc_session_id", QStringLiteral("aa"));
    if (isMinimized())
        showNormal();
    // Comes last because done saves the configuration, which must hold the new session by then.
    done(mrOk);
}

// Returns true if the login may go on. "2" starts the updater alongside the login if background
// updates are allowed, "3" forces an update, and "4" leaves the decision to the client's own
// check. Other values go on without an update.
bool TfrmLogin::ApplyUpdateDecision()
{
    auto forced = [this] {
        WriteUpdateInfoLog();
        StartUpdater(TUpdateCommand::ForceUpdate);
        // Set before done is called, because done would otherwise ask the user of a locked desk to
        // confirm the exit and could keep the window open while the updater runs.
        forcedUpdateStarted_ = true;
        done(mrCancel);
        return false;
    };
    if (checkVersion_ == QLatin1String("2")) {
        if (backgroundUpdates_) {
            WriteUpdateInfoLog();
            StartUpdater(TUpdateCommand::TipUpdate);
        }
        return true;
    }
    if (checkVersion_ == QLatin1String("3"))
        return forced();
    if (checkVersion_ != QLatin1String("4"))
        return true;
    QString message;
    // Result 2 lets the user decide whether to go on, 0 leads to the version comparison below, and
    // other results let the login continue.
    const int result = CheckClientUpdate(message);
    if (result == 2)
        return Ask(message + QStringLiteral(",是否继续登录？"));
    if (result != 0)
        return true;
    // IsForcedUpdate fills state, from which the reminder below takes its versions and change
    // list.
    TUpdateState state;
    if (IsForcedUpdate(state))
        return forced();
    if (IsVersionReminderSuppressed(state.LatestVersion))
        return true;
    TFrmUpdateInfo info(this);
    info.SetVersions(state.InstalledVersion, state.LatestVersion, state.ChangeList);
    // OK updates now and stops this login. No switches off the reminder for this version and goes
    // on. Another way of closing the box also goes on, and the reminder is not suppressed.
    const int answer = info.exec();
    if (answer == mrOk)
        return forced();
    if (answer == mrNo)
        SuppressVersionReminder(state.LatestVersion);
    return true;
}

// With no user typed the group stays empty and the settings open all the same; a malformed number
// is reported and stops here.
void TfrmLogin::btnNetClick()
{
    QString group;
    const QString user = cboUserID->currentText().trimmed();
    if (!user.isEmpty()) {
        try {
            group = GroupOfUser(user);
        } catch (const KwError& e) {
            Inform(e.message(), true);
            return;
        }
    }
    if (ShowNetworkSettings(group) == mrOk) {
        // The link was made with the old settings, so it is closed before the station lists and
        // the configuration are read again.
        EndMiddlewareConnection();
        LoadServerIni();
        ConfigManager()->LoadConfig();
    }
}

// Saves the configuration whatever the result. A cancel in locked mode has to be confirmed, and a
// no leaves the window open. A failed save is logged and does not stop the closing.
void TfrmLogin::done(int result)
{
    if (mode_ == 2 && result == mrCancel && !forcedUpdateStarted_ && !Ask(QStringLiteral("系统处于锁定状态,确认要退出吗?")))
        return;
    try {
        ConfigManager()->SaveConfig();
    } catch (const KwError& e) {
        WriteShellLog(3, e.message());
    }
    TKwForm::done(result);
}

// Handles the mouse on the picture labels and the keys of the input boxes. Returning true consumes
// the event; the rest goes on to TKwForm.
bool TfrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (watched == imgVertiCode) {
            NewVerificationCode();
            return true;
        }
        if (watched == img3) {
            cboUserID->showPopup();
            return true;
        }
        if (watched == imgBack && m->button() == Qt::LeftButton) {
            dragging_ = true;
            // Keeps the pointer's distance from the window's corner. With the pointer at (500,
            // 400) and the corner at (300, 250) it is (200, 150), so a move to (510, 400) puts the
            // corner at (310, 250).
            dragStart_ = m->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && watched == imgBack && dragging_) {
        move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragStart_);
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == imgBack) {
        dragging_ = false;
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter leads from user to password to code and then starts the login. The key is consumed
        // at each step so that the dialog does not act on it as well.
        if (watched == cboUserID->lineEdit() && enter) {
            edtPass->setFocus();
            return true;
        }
        if (watched == edtVertiCode && enter) {
            btnOKClick();
            return true;
        }
        if (watched == edtPass) {
            if (k->key() == Qt::Key_CapsLock) {
                // The key press does not tell the new state of Caps Lock, so the hint is just
                // flipped; the next letter typed sets it by the rule below.
                lblCapsLock->setVisible(!lblCapsLock->isVisible());
            } else if (k->text().size() == 1 && k->text().at(0).isLetter()) {
                // A capital without Shift (or a small letter with it) means Caps Lock is on.
                const bool shift = k->modifiers().testFlag(Qt::ShiftModifier);
                // "A" without Shift and "a" with Shift both show the hint; "A" with Shift hides
                // it.
                lblCapsLock->setVisible(k->text().at(0).isUpper() != shift);
            }
            if (enter) {
                if (keyPad_)
                    keyPad_->close();
                edtVertiCode->setFocus();
                return true;
            }
        }
    }
    return TKwForm::eventFilter(watched, event);
}

// Runs the window modally in mode 1 and returns when it closes: mrOk after a completed login,
// mrCancel when it was left.
int ShowLoginForUserChange()
{
    TfrmLogin w(nullptr, 1);
    return w.exec();
}

// Mode 2 fixes the user to the one logged in and makes a cancel subject to confirmation in done.
int ShowLoginForUnlock()
{
    TfrmLogin w(nullptr, 2);
    return w.exec();
}
