#pragma once
// TfrmLogin "用户登录": the modal window in which an operator logs in, at start-up (mode 0),
// to switch user (mode 1) and to unlock the locked screen (mode 2, the user fixed). Behind
// its login button it chooses the access station, refreshes the station list, joins the
// middleware, asks for the operator number, logs in, applies the back office's update
// decision and fills the session values of the configuration manager.

#include "client/keypadform.h"
#include "framework/ui/forms/kwforms.h"

#include <QPointer>

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLoginPictureButton;

// A button drawn with the skin's normal, pressed and hover pictures.
class TLoginPictureButton : public QWidget {
    Q_OBJECT
public:
    explicit TLoginPictureButton(QWidget* parent = nullptr);
    void SetPictures(const QImage& normal, const QImage& down, const QImage& hover);
    void SetCaption(const QString& caption, const QFont& font, const QColor& colour);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage normal_, down_, hover_;
    QString caption_;
    QFont font_;
    QColor colour_;
    bool hovered_ = false, pressed_ = false;
};

// One access station of server.ini.
struct TLoginStation {
    QString HostIP, HostPort, Name;
};

// Four characters of 2-9, A-H, J-N, P-Y drawn on Picture (71 x 26); Random(n) gives 0..n-1.
QString DrawVerificationCode(QImage& Picture, const std::function<int(int)>& Random);

class TBiz2Unpacker;
class TInterfaceRecord;
// One packed-record call: 0 with the reply opened, else the call's code with its text.
int CallRecord(const QString& service, const TInterfaceRecord& record, int timeOut, TBiz2Unpacker& reply, QString& error);
class TConfigManager;
// The session values of a "svc_rc_login" reply, for the login and the reconnect alike.
void TakeLoginReply(TBiz2Unpacker& reply, TConfigManager& cfg);

class TfrmLogin : public TKwForm {
    Q_OBJECT
public:
    TfrmLogin(QWidget* parent, int mode);
    ~TfrmLogin() override;

    QLabel* imgBack;
    QComboBox* cboUserID;
    QLabel* img3;
    QLineEdit* edtPass;
    QLineEdit* edtVertiCode;
    QLabel* imgVertiCode;
    QLabel* lblCapsLock;
    QLabel* lblUkInfo;
    QLabel* lblVersion;
    QLabel* lblRememberAccount;
    QCheckBox* chkRememberUserID;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnNet;
    TLoginPictureButton* btnLoginPicture = nullptr;
    TLoginPictureButton* btnExitPicture = nullptr;
    TLoginPictureButton* btnNetPicture = nullptr;
    TLoginPictureButton* btnKeyPadPicture = nullptr;

    int Mode() const { return mode_; }
    QString VerificationCode() const { return code_; }
    int FailedLogins() const { return failCount_; }
    QString CheckVersion() const { return checkVersion_; }
    const std::vector<TLoginStation>& GroupA() const { return groupA_; }
    const std::vector<TLoginStation>& GroupB() const { return groupB_; }

    // Where the verification code's characters come from (tests pin it).
    static void SetRandomSource(std::function<int(int)> random);
    // Messages and questions of the login; tests answer them without a modal box.
    std::function<void(const QString& text, bool error)> MessageHook;
    std::function<bool(const QString& text)> QuestionHook;

    void btnOKClick();
    void btnNetClick();
    void NewVerificationCode();
    void LoadServerIni();
    // "A" or "B" of the user text; raises KwError "请输入正确的操作员编号".
    QString GroupOfUser(const QString& user) const;
    void ChooseStation(const QString& group);
    bool ConnectionSettingsValid() const;
    // The key messages of the USB-key notice.
    void UKeyInserted();
    void UKeyRemoved();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The USB key's operator information ("OpetatorInfo"); false and the library's text without one.
    virtual bool ReadUKeyOperatorInfo(QString& info, QString& error);
    // The on-screen keypad's button: shows the keypad below the password box, or frees it.
    virtual void ToggleKeyPad();

public:
    TfrmKeyPad* KeyPad() const { return keyPad_; }

protected:
private:
    void setupUi();
    void CreatePictureButtons();
    void FormCreate();
    void LoadUserHistory();
    void SaveUserHistory(const QString& user);
    void ClearUserHistory();
    void RefreshStationList(int companyNo);
    bool Connect();
    void Login();
    // False when the login stops (updater started, or the operator chose not to go on).
    bool ApplyUpdateDecision();
    void SetUKeyControlsEnabled(bool on);
    void Inform(const QString& text, bool error = false);
    bool Ask(const QString& text);

    int mode_;
    int failCount_ = 0;
    bool userChanged_ = true;
    bool loadingHistory_ = false;
    bool forcedUpdateStarted_ = false;
    QString code_;
    QString historyName_ = QStringLiteral("userid");
    bool backgroundUpdates_ = true;
    std::vector<TLoginStation> groupA_, groupB_;
    QString companyIds_, companyMin_, companyMax_;
    QString checkVersion_;
    QPoint dragStart_;
    bool dragging_ = false;
    QPointer<TfrmKeyPad> keyPad_;
};

// Mode 1 and mode 2 windows, shown modally; their modal result.
int ShowLoginForUserChange();
int ShowLoginForUnlock();
