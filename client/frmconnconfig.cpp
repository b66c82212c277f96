/*
 * Lets the user choose an access station, a quote station for each of three markets and a proxy,
 * and writes the choice to the configuration document and hqserver.ini. FillSettings loads the
 * lists from the two ini files; after that the check boxes act like radio buttons through
 * SelectOnly, and checking an access station brings its default quote stations along.
 * SaveNetworkSettings reads the widgets back, saves and reloads the configuration. While updating_
 * is set, check changes made by the code are not taken for the user's. AutoConfigureFirstStation
 * goes the same way without showing the dialog.
 */
#include "client/frmconnconfig.h"

#include "client/configmanager.h"
#include "client/middlewarelink.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role for a station's full value list, kept on column 0 because part of it has no
// visible column.
constexpr int kValuesRole = Qt::UserRole + 1;

// The last section is not stretched here because the access list hides its last columns and
// stretches the port instead; setupUi turns stretching on again for the quote lists.
QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels(columns);
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, 150);
    list->setColumnWidth(1, 150);
    list->setColumnWidth(2, 70);
    return list;
}

// The item joins the list in its constructor, so setting its check state already fires
// itemChanged; callers keep updating_ set meanwhile.
QTreeWidgetItem* AddItem(QTreeWidget* list, const QString& name, const QStringList& columns, const QStringList& values,
                         bool checked)
{
    auto* item = new QTreeWidgetItem(list, QStringList{name} + columns);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kValuesRole, values);
    return item;
}

// Empty without a configuration; callers test QFile::exists, which is then false, and skip the
// file. HqServerIni works the same way.
QString ServerIni()
{
    const TConfigManager* cfg = ConfigManager();
    return cfg ? cfg->ConfigPath() + QStringLiteral("server.ini") : QString();
}

QString HqServerIni()
{
    const TConfigManager* cfg = ConfigManager();
    return cfg ? cfg->ConfigPath() + QStringLiteral("hqserver.ini") : QString();
}

}  // namespace

TfrmConnConfig::TfrmConnConfig(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmConnConfig::setupUi()
{
    setObjectName(QStringLiteral("frmConnConfig"));
    SetCaption(QStringLiteral("网络设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(480, 330);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(8, 8, 8, 8);

    // The access page has to stay the first tab: SaveNetworkSettings builds its message from
    // tabText(0), giving 请选择接入站点。
    pgcConfig = new QTabWidget(Client());
    pgcConfig->setObjectName(QStringLiteral("pgcConfig"));
    outer->addWidget(pgcConfig, 1);

    tsConn = new QWidget;
    tsConn->setObjectName(QStringLiteral("tsConn"));
    auto* connLayout = new QVBoxLayout(tsConn);
    lvConn = MakeList(tsConn, "lvConn",
                      {QStringLiteral("站点"), QStringLiteral("服务器地址"), QStringLiteral("端口"),
                       QStringLiteral("测速(ms)"), QStringLiteral("加密模式")});
    lvConn->setColumnHidden(3, true);
    lvConn->setColumnHidden(4, true);
    lvConn->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    connLayout->addWidget(lvConn);
    pgcConfig->addTab(tsConn, QStringLiteral("接入站点"));

    tsHq = new QWidget;
    tsHq->setObjectName(QStringLiteral("tsHq"));
    auto* hqLayout = new QVBoxLayout(tsHq);
    pnlHqLists = new QStackedWidget(tsHq);
    const QStringList hqColumns = {QStringLiteral("站点"), QStringLiteral("服务器地址"), QStringLiteral("端口"),
                                   QStringLiteral("通道")};
    lvHq = MakeList(pnlHqLists, "lvHq", hqColumns);
    lvHKhq = MakeList(pnlHqLists, "lvHKhq", hqColumns);
    lvfuturehq = MakeList(pnlHqLists, "lvfuturehq", hqColumns);
    // The pages go in the order of the tabs added below, since the tab index is used directly as
    // the page index: 0 lvHq, 1 lvHKhq, 2 lvfuturehq.
    for (QTreeWidget* l : {lvHq, lvHKhq, lvfuturehq}) {
        l->header()->setStretchLastSection(true);
        pnlHqLists->addWidget(l);
    }
    hqLayout->addWidget(pnlHqLists, 1);
    tbsHq = new QTabBar(tsHq);
    tbsHq->setObjectName(QStringLiteral("tbsHq"));
    tbsHq->setShape(QTabBar::RoundedSouth);
    for (const char* t : {" 沪深行情站点 ", " 港股行情站点 ", " 期货行情站点 "})
        tbsHq->addTab(QString::fromUtf8(t));
    hqLayout->addWidget(tbsHq);
    pgcConfig->addTab(tsHq, QStringLiteral("行情站点"));

    tsProxy = new QWidget;
    tsProxy->setObjectName(QStringLiteral("tsProxy"));
    auto* proxyLayout = new QFormLayout(tsProxy);
    cbbConn = new QComboBox(tsProxy);
    cbbConn->setObjectName(QStringLiteral("cbbConn"));
    // Each entry is code|label: "3|SOCKS5代理" shows SOCKS5代理 and keeps "3" as item data, the value
    // that is written as proxytype. The codes have a gap, so they must not be taken for combo
    // indexes.
    for (const char* item : {"0|不使用代理", "1|HTTP代理", "3|SOCKS5代理"}) {
        const QString text = QString::fromUtf8(item);
        cbbConn->addItem(text.section(QLatin1Char('|'), 1), text.section(QLatin1Char('|'), 0, 0));
    }
    edtIp = new QLineEdit(tsProxy);
    edtIp->setObjectName(QStringLiteral("edtIp"));
    edtPort = new QLineEdit(tsProxy);
    edtPort->setObjectName(QStringLiteral("edtPort"));
    edtUser = new QLineEdit(tsProxy);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtPasswd = new QLineEdit(tsProxy);
    edtPasswd->setObjectName(QStringLiteral("edtPasswd"));
    edtPasswd->setEchoMode(QLineEdit::Password);
    proxyLayout->addRow(QStringLiteral("代理类型"), cbbConn);
    proxyLayout->addRow(QStringLiteral("代理地址"), edtIp);
    proxyLayout->addRow(QStringLiteral("代理端口"), edtPort);
    proxyLayout->addRow(QStringLiteral("用户名"), edtUser);
    proxyLayout->addRow(QStringLiteral("密码"), edtPasswd);
    pgcConfig->addTab(tsProxy, QStringLiteral("代理设置"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确认"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    connect(tbsHq, &QTabBar::currentChanged, pnlHqLists, &QStackedWidget::setCurrentIndex);
    connect(cbbConn, &QComboBox::currentIndexChanged, this, [this] { UpdateProxyFields(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Only column 0 carries the check box. Without the updating_ test, the changes SelectOnly
    // makes would call back into this handler.
    connect(lvConn, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && !updating_)
            StationChecked(item);
    });
    for (QTreeWidget* l : {lvConn, lvHq, lvHKhq, lvfuturehq}) {
        // Clicking a row that is already checked changes no check state and fires no itemChanged,
        // so this handler makes that row the current and only choice.
        connect(l, &QTreeWidget::itemClicked, this, [this, l](QTreeWidgetItem* item, int) {
            if (!updating_ && item && item->checkState(0) == Qt::Checked)
                SelectOnly(l, item);
        });
        if (l != lvConn)
            connect(l, &QTreeWidget::itemChanged, this, [this, l](QTreeWidgetItem* item, int column) {
                if (column == 0 && !updating_)
                    QuoteChecked(l, item);
            });
    }
}

void TfrmConnConfig::showEvent(QShowEvent* event)
{
    // Filled at the first showing only: a second run would append the quote stations again and
    // drop what the user had entered. Group must be set before that.
    if (!filled_)
        FillSettings();
    TKwForm::showEvent(event);
}

QString TfrmConnConfig::ProxyKind() const
{
    return cbbConn->currentData().toString();
}

// A code the combo does not know, such as "2", falls back to the first entry, no proxy. The
// explicit update is needed because currentIndexChanged does not fire when the index stays the
// same.
void TfrmConnConfig::SetProxyKind(const QString& code)
{
    const int i = cbbConn->findData(code);
    cbbConn->setCurrentIndex(i < 0 ? 0 : i);
    UpdateProxyFields();
}

// Without a proxy the four fields are emptied as well as locked, so switching to 不使用代理 and back
// loses what was typed.
void TfrmConnConfig::UpdateProxyFields()
{
    const bool on = ProxyKind() != QLatin1String("0");
    for (QLineEdit* e : {edtIp, edtPort, edtUser, edtPasswd}) {
        e->setReadOnly(!on);
        e->setEnabled(on);
        if (!on)
            e->clear();
    }
}

void TfrmConnConfig::FillSettings()
{
    filled_ = true;
    // Set for the whole fill, as AddItem and the check calls below fire itemChanged for each
    // checked row.
    updating_ = true;
    const QString server = ServerIni();
    if (QFile::exists(server)) {
        lvConn->clear();
        const IniFile ini(server);
        for (const QString& s : ini.sections()) {
            // The section GROUPB, in any letter case, is not listed as a station.
            if (s.compare(QLatin1String("GROUPB"), Qt::CaseInsensitive) == 0)
                continue;
            // With a Group set, only sections whose DEFAULTGP equals it exactly are listed; a
            // section without that key drops out.
            if (!Group.isEmpty() && ini.readString(s, QStringLiteral("DEFAULTGP")) != Group)
                continue;
            const QString ip = ini.readString(s, QStringLiteral("HOSTIP")),
                          port = ini.readString(s, QStringLiteral("HOSTPORT"));
            // The first list fills the visible and hidden columns, the second goes into
            // kValuesRole and is read back by the sv... indexes, so its order must match those
            // constants. The empty third entry keeps the place of the speed column. A section
            // without an SSL key gets "ssl".
            AddItem(lvConn, s, {ip, port, QString(), ini.readString(s, QStringLiteral("SSL"), QStringLiteral("ssl"))},
                    {ip, port, QString(), ini.readString(s, QStringLiteral("SSL"), QStringLiteral("ssl")),
                     ini.readString(s, QStringLiteral("DEFAULTHQ")), ini.readString(s, QStringLiteral("DEFAULTUP")),
                     ini.readString(s, QStringLiteral("DEFAULTHKHQ")), ini.readString(s, QStringLiteral("DEFAULTFUTUREHQ"))},
                    false);
        }
    }
    const QString hq = HqServerIni();
    if (QFile::exists(hq)) {
        const IniFile ini(hq);
        for (const QString& s : ini.sections()) {
            // Chooses the list by exact text: hs, hk or future; sections with another sort are
            // left out.
            const QString sort = ini.readString(s, QStringLiteral("sort"));
            QTreeWidget* list = sort == QLatin1String("hs")       ? lvHq
                                : sort == QLatin1String("hk")     ? lvHKhq
                                : sort == QLatin1String("future") ? lvfuturehq
                                                                  : nullptr;
            if (!list)
                continue;
            AddItem(list, s,
                    {ini.readString(s, QStringLiteral("ip")), ini.readString(s, QStringLiteral("port")),
                     ini.readString(s, QStringLiteral("level"))},
                    {}, ini.readBool(s, QStringLiteral("default"), false));
        }
    }
    cbbConn->setCurrentIndex(0);
    pgcConfig->setCurrentIndex(0);
    TConfigManager* cfg = ConfigManager();
    if (cfg && QFile::exists(cfg->ConfigFileName)) {
        TConfigDocument doc = cfg->LoadDocument();
        // FindOrAddChild may add missing nodes, but only to this local document, which is not
        // saved here.
        const TConfigNode* tuxedo =
            doc.Root().FindOrAddChild(QStringLiteral("connection"))->FindOrAddChild(QStringLiteral("tuxedo"));
        const QString station = tuxedo->Attribute(QStringLiteral("station"));
        // Stations are matched by section name. As updating_ is still set, StationChecked does not
        // run, and the quote rows keep the checks read from hqserver.ini.
        for (int i = 0; i < lvConn->topLevelItemCount(); ++i)
            if (lvConn->topLevelItem(i)->text(0) == station)
                lvConn->topLevelItem(i)->setCheckState(0, Qt::Checked);
        const QString kind = tuxedo->Attribute(QStringLiteral("proxytype"));
        if (!kind.isEmpty() && kind != QLatin1String("0")) {
            SetProxyKind(kind);
            // Asked again because SetProxyKind may have fallen back to no proxy for an unknown
            // code; the fields then stay empty.
            if (ProxyKind() != QLatin1String("0")) {
                edtIp->setText(tuxedo->Attribute(QStringLiteral("proxyip")));
                edtPort->setText(tuxedo->Attribute(QStringLiteral("proxyport")));
                edtUser->setText(tuxedo->Attribute(QStringLiteral("proxyusername")));
                // Taken from the configuration object, because the document's attribute holds the
                // enciphered form that SaveNetworkSettings writes.
                edtPasswd->setText(cfg->proxypasswd);
            }
        }
    }
    UpdateProxyFields();
    updating_ = false;
}

// Checks the item and unchecks the other rows of its list. It leaves updating_ false instead of
// restoring it, so calling it inside a stretch that needs the flag would end that protection
// early.
void TfrmConnConfig::SelectOnly(QTreeWidget* list, QTreeWidgetItem* item)
{
    updating_ = true;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = list->topLevelItem(i);
        other->setCheckState(0, other == item ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentItem(item);
    updating_ = false;
}

void TfrmConnConfig::StationChecked(QTreeWidgetItem* item)
{
    // Unchecking only drops the row's highlight; the quote stations picked with it stay.
    if (item->checkState(0) != Qt::Checked) {
        item->setSelected(false);
        return;
    }
    SelectOnly(lvConn, item);
    const QStringList values = item->data(0, kValuesRole).toStringList();
    // Looks up the station's default quote station by index and checks the row of that name. An
    // index past the end gives an empty name, and a name not in the list leaves all rows
    // unchecked, yet chosen keeps it. updating_ holds QuoteChecked off during the loop.
    auto pick = [this, &values](QTreeWidget* list, int value, QString& chosen) {
        chosen = values.value(value);
        updating_ = true;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* q = list->topLevelItem(i);
            const bool match = q->text(0) == chosen;
            q->setCheckState(0, match ? Qt::Checked : Qt::Unchecked);
            if (match)
                list->setCurrentItem(q);
        }
        updating_ = false;
    };
    pick(lvHq, svDefaultHq, HqStation);
    pick(lvHKhq, svDefaultHkHq, HkHqStation);
    pick(lvfuturehq, svDefaultFutureHq, FutureHqStation);
}

// Overrides the quote station that came with the access station, for this one market; the other
// two keep theirs.
void TfrmConnConfig::QuoteChecked(QTreeWidget* list, QTreeWidgetItem* item)
{
    if (item->checkState(0) != Qt::Checked)
        return;
    SelectOnly(list, item);
    (list == lvHq ? HqStation : list == lvHKhq ? HkHqStation : FutureHqStation) = item->text(0);
}

bool TfrmConnConfig::SaveNetworkSettings()
{
    TConfigManager* cfg = ConfigManager();
    if (!cfg)
        return false;
    TConfigDocument doc = cfg->LoadDocument();
    TConfigNode* connection = doc.Root().FindOrAddChild(QStringLiteral("connection"));
    connection->SetAttribute(QStringLiteral("type"), cfg->DBConnType());
    TConfigNode* tuxedo = connection->FindOrAddChild(QStringLiteral("tuxedo"));
    QTreeWidgetItem* station = nullptr;
    // Stops at the first checked row; SelectOnly sees to it that a choice by the user leaves just
    // one.
    for (int i = 0; i < lvConn->topLevelItemCount() && !station; ++i)
        if (lvConn->topLevelItem(i)->checkState(0) == Qt::Checked)
            station = lvConn->topLevelItem(i);
    bool result = true;
    QString message;
    QWidget* failTab = nullptr;
    if (station) {
        const QStringList v = station->data(0, kValuesRole).toStringList();
        tuxedo->SetAttribute(QStringLiteral("station"), station->text(0));
        tuxedo->SetAttribute(QStringLiteral("ip"), v.value(svHostIP));
        tuxedo->SetAttribute(QStringLiteral("port"), v.value(svHostPort));
        tuxedo->SetAttribute(QStringLiteral("hq"), HqStation);
        tuxedo->SetAttribute(QStringLiteral("update"), v.value(svDefaultUp));
        tuxedo->SetAttribute(QStringLiteral("hkhq"), HkHqStation);
        tuxedo->SetAttribute(QStringLiteral("futurehq"), FutureHqStation);
        // The checks report the first gap only: type, then address, then port. User name and
        // password may be empty.
        if (ProxyKind() != QLatin1String("0")) {
            if (ProxyKind().isEmpty())
                message = QStringLiteral("请选择代理类型!");
            else if (edtIp->text().trimmed().isEmpty())
                message = QStringLiteral("输入IP地址!");
            else if (edtPort->text().trimmed().isEmpty())
                message = QStringLiteral("请输入端口号!");
            // A refused proxy leaves the proxy attributes of the loaded document as they were;
            // they are replaced only when type, address and port are all there.
            if (!message.isEmpty()) {
                result = false;
                failTab = tsProxy;
            } else {
                tuxedo->SetAttribute(QStringLiteral("proxytype"), ProxyKind());
                tuxedo->SetAttribute(QStringLiteral("proxyip"), edtIp->text().trimmed());
                tuxedo->SetAttribute(QStringLiteral("proxyport"), edtPort->text().trimmed());
                tuxedo->SetAttribute(QStringLiteral("proxyusername"), edtUser->text());
                tuxedo->SetAttribute(QStringLiteral("proxypasswd"),
                                     TConfigManager::EncipherStoredPassword(edtPasswd->text()));
            }
        } else {
            // Only the type is reset; an older address or user may stay in the document, but
            // FillSettings ignores them while the type is "0".
            tuxedo->SetAttribute(QStringLiteral("proxytype"), QStringLiteral("0"));
        }
        connection->FindOrAddChild(QStringLiteral("ssl"))->SetAttribute(QStringLiteral("ssl_level"), v.value(svSSL));
    } else {
        result = false;
        message = QStringLiteral("请选择") + pgcConfig->tabText(0) + QStringLiteral("。");
        failTab = tsConn;
    }
    // result is not looked at until both files are written; it decides only the tab shown, the
    // message and the return value.
    cfg->SaveDocument(doc);

    const QString hq = HqServerIni();
    if (QFile::exists(hq)) {
        IniFile ini(hq);
        for (QTreeWidget* list : {lvHq, lvHKhq, lvfuturehq})
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = list->topLevelItem(i);
                // Just the checked rows carry the key default; it is erased from the others, so a
                // former default does not come back at the next fill.
                if (item->checkState(0) == Qt::Checked)
                    ini.writeString(item->text(0), QStringLiteral("default"), QStringLiteral("true"));
                else
                    ini.eraseKey(item->text(0), QStringLiteral("default"));
            }
        ini.save();
    }
    // Comes after both saves, so the configuration in memory is loaded from the new state.
    cfg->LoadConfig();
    if (!result) {
        pgcConfig->setCurrentWidget(failTab);
        // Keeps the box away when the dialog was never shown, as in AutoConfigureFirstStation.
        if (isVisible())
            ShowMessageBox(message, QStringLiteral("提示"));
    }
    return result;
}

// With a refusal or an exception the dialog stays open and the connection is left alone; it is
// ended only after a successful save.
void TfrmConnConfig::btnOKClick()
{
    try {
        if (!SaveNetworkSettings())
            return;
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    done(mrOk);
    EndMiddlewareConnection();
}

int ShowNetworkSettings(const QString& group)
{
    TfrmConnConfig dlg;
    // Has to be set before exec, whose first show event fills the lists by it.
    dlg.Group = group;
    return dlg.exec();
}

// Takes the first station of server.ini without asking the user; an empty list, a refused save or
// a KwError all give false, and the connection is then not ended.
bool AutoConfigureFirstStation()
{
    TfrmConnConfig dlg;
    // Called directly because no show event comes for a dialog that is not shown. It also clears
    // updating_, so the check set below is handled like a user's.
    dlg.FillSettings();
    if (dlg.lvConn->topLevelItemCount() == 0)
        return false;
    // When this changes the row's state, itemChanged runs StationChecked, which unchecks the other
    // stations and picks the default quote stations that the save then writes.
    dlg.lvConn->topLevelItem(0)->setCheckState(0, Qt::Checked);
    try {
        if (!dlg.SaveNetworkSettings())
            return false;
    } catch (const KwError&) {
        return false;
    }
    EndMiddlewareConnection();
    return true;
}
