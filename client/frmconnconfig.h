#pragma once
// TfrmConnConfig "网络设置": the access station of the middleware (from config/server.ini),
// the default quote stations of the three quote markets (config/hqserver.ini) and a proxy.
// Confirming writes the choice into the configuration file and the default marks into
// hqserver.ini, reloads the configuration and ends the middleware connection.

#include "framework/ui/forms/kwforms.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmConnConfig : public TKwForm {
    Q_OBJECT
public:
    // Values an access-station item holds besides its caption, in this order.
    enum StationValue { svHostIP, svHostPort, svSpeed, svSSL, svDefaultHq, svDefaultUp, svDefaultHkHq, svDefaultFutureHq };

    explicit TfrmConnConfig(QWidget* parent = nullptr);

    QTabWidget* pgcConfig;
    QWidget* tsConn;
    QTreeWidget* lvConn;
    QWidget* tsHq;
    QStackedWidget* pnlHqLists;
    QTreeWidget* lvHq;
    QTreeWidget* lvHKhq;
    QTreeWidget* lvfuturehq;
    QTabBar* tbsHq;
    QWidget* tsProxy;
    QComboBox* cbbConn;
    QLineEdit* edtIp;
    QLineEdit* edtPort;
    QLineEdit* edtUser;
    QLineEdit* edtPasswd;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The station group ("A", "B"; empty: every group).
    QString Group;
    QString HqStation, HkHqStation, FutureHqStation;

    // Fills the lists from server.ini, hqserver.ini and the configuration file.
    void FillSettings();
    // The work of "确认"; true when the settings are complete.
    bool SaveNetworkSettings();
    // The value part of the chosen proxy kind.
    QString ProxyKind() const;
    void SetProxyKind(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void StationChecked(QTreeWidgetItem* item);
    void QuoteChecked(QTreeWidget* list, QTreeWidgetItem* item);
    void SelectOnly(QTreeWidget* list, QTreeWidgetItem* item);
    void UpdateProxyFields();
    void btnOKClick();
    bool filled_ = false;
    bool updating_ = false;
};

// Opens the dialog for the group, modally; mrOk when the settings were saved.
int ShowNetworkSettings(const QString& group);
// Marks the first listed station of every group and saves as "确认" does; false when
// server.ini lists no station.
bool AutoConfigureFirstStation();
