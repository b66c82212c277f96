#pragma once
// The shell's service records: the login, its operator number, the access stations, the
// password change, the menu refresh and the log-out, each request and each reply row written
// once for the client and the back office.

#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/returninterface.h"

#include <QChar>
#include <QString>

namespace shell {

// "svc_rc_getopno": the operator number of a login number.
class TIN_GETOPNO : public TInterfaceRecord {
public:
    QString vc_operator_no;
    KW_RECORD(TIN_GETOPNO, KW_PROP_TYPE(vc_operator_no, "String16"))
};

class TOUT_GETOPNO : public TInterfaceRecord {
public:
    int l_operator_no = 0;
    KW_RECORD(TOUT_GETOPNO, KW_PROP(l_operator_no))
};

// "svc_rc_login", from the login window and from the reconnect.
class TIN_LOGIN : public TInterfaceRecord {
public:
    int l_login_id = 0;
    QString vc_user, vc_pass, vc_station, vc_computer_name, vc_vol, vc_mac;
    QChar c_execute_type = QLatin1Char('i');
    int l_try_login = 0;
    QString vc_session_id, vc_version, vc_ip;
    QChar c_login_type = QLatin1Char('0');
    QChar c_client_type = QLatin1Char('1');
    KW_RECORD(TIN_LOGIN, KW_PROP(l_login_id), KW_PROP_TYPE(vc_user, "String32"), KW_PROP_TYPE(vc_pass, "String32"),
              KW_PROP_TYPE(vc_station, "String32"), KW_PROP_TYPE(vc_computer_name, "String32"),
              KW_PROP_TYPE(vc_vol, "String32"), KW_PROP_TYPE(vc_mac, "String32"), KW_PROP(c_execute_type),
              KW_PROP(l_try_login), KW_PROP_TYPE(vc_session_id, "String20"), KW_PROP_TYPE(vc_version, "String32"),
              KW_PROP_TYPE(vc_ip, "String32"), KW_PROP(c_login_type), KW_PROP(c_client_type))
};

class TOUT_LOGIN : public TInterfaceRecord {
public:
    int l_operator_no = 0;
    QString vc_operator_name;
    int l_login_id = 0;
    QString vc_session_id;
    int l_expire_day = 0;
    int l_maxnotice_id = 0;
    QString l_passwd_state;
    int l_company_no = 0;
    QString l_checkversion;
    KW_RECORD(TOUT_LOGIN, KW_PROP(l_operator_no), KW_PROP_TYPE(vc_operator_name, "String32"), KW_PROP(l_login_id),
              KW_PROP_TYPE(vc_session_id, "String20"), KW_PROP(l_expire_day), KW_PROP(l_maxnotice_id),
              KW_PROP_TYPE(l_passwd_state, "String1"), KW_PROP(l_company_no), KW_PROP_TYPE(l_checkversion, "String1"))
};

// "svc_rc_getservices": the company's access stations, one reply row each.
class TIN_GETSERVICES : public TInterfaceRecord {
public:
    int l_company_no = 0;
    QString vc_serviceip, vc_serviceport;
    KW_RECORD(TIN_GETSERVICES, KW_PROP(l_company_no), KW_PROP_TYPE(vc_serviceip, "String21"),
              KW_PROP_TYPE(vc_serviceport, "String11"))
};

class TOUT_GETSERVICES : public TInterfaceRecord {
public:
    QString vc_servicename, vc_serviceip, vc_serviceport, vc_ssl, vc_defaulthq, vc_defaultup, vc_defaulthkhq,
        vc_defaultfuturehq, c_defaultgp;
    KW_RECORD(TOUT_GETSERVICES, KW_PROP_TYPE(vc_servicename, "String32"), KW_PROP_TYPE(vc_serviceip, "String21"),
              KW_PROP_TYPE(vc_serviceport, "String11"), KW_PROP_TYPE(vc_ssl, "String16"),
              KW_PROP_TYPE(vc_defaulthq, "String32"), KW_PROP_TYPE(vc_defaultup, "String32"),
              KW_PROP_TYPE(vc_defaulthkhq, "String32"), KW_PROP_TYPE(vc_defaultfuturehq, "String32"),
              KW_PROP_TYPE(c_defaultgp, "String1"))
};

// "svc_rc_editpwd": c_execute_type '1' changes, '2' puts the old password back.
class TIN_EDITPWD : public TInterfaceRecord {
public:
    QString vc_session_id, vc_old_pass, vc_new_pass;
    int i_pass_length = 0;
    QChar c_execute_type = QLatin1Char('1');
    KW_RECORD(TIN_EDITPWD, KW_PROP_TYPE(vc_session_id, "String20"), KW_PROP_TYPE(vc_old_pass, "String32"),
              KW_PROP_TYPE(vc_new_pass, "String32"), KW_PROP(i_pass_length), KW_PROP(c_execute_type))
};

// "svc_rc_refresh": the session's menu rows are read again.
class TIN_REFRESH : public TInterfaceRecord {
public:
    QString vc_session_id, vc_menu_no;
    int l_login_id = 0;
    KW_RECORD(TIN_REFRESH, KW_PROP_TYPE(vc_session_id, "String20"), KW_PROP_TYPE(vc_menu_no, "String4"), KW_PROP(l_login_id))
};

// "svc_rc_logout".
class TIN_LOGOUT : public TInterfaceRecord {
public:
    QString vc_session_id;
    KW_RECORD(TIN_LOGOUT, KW_PROP_TYPE(vc_session_id, "String20"))
};

}  // namespace shell
